/*
 * Builds a notebook from a tab bar, a status line and a framed stack of page widgets, all placed
 * by hand in NotebookWidget::Layout. TTabbedNotebook owns the page controls, and their hints sit
 * in a parallel vector indexed like the tabs. Tab changes from the user or from SetPageIndex reach
 * PageSelected, which switches the stack and shows that page's hint. Loaded checks that both page
 * area sizes were read and then selects the design's PageIndex.
 */
#include "controls/TTabbedNotebook.h"

#include "controls/ComponentWidgets.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>

namespace {

constexpr int kTabRowHeight = 25;
constexpr int kStatusLineHeight = 20;

// A page of the notebook: an unnamed control whose area is the page area.
class TNotebookPage : public TControl {
public:
    TNotebookPage() : TControl({new QWidget}) {}
    const char* ClassName() const override { return "TTabPage"; }
};

}

class NotebookWidget : public QFrame {
public:
    NotebookWidget()
        : tabs_(new QTabBar(this)), status_(new QLabel(this)), frame_(new QFrame(this)),
          stack_(new QStackedWidget(frame_))
    {
        tabs_->setDrawBase(false);
        tabs_->setExpanding(false);
        tabs_->setFocusPolicy(Qt::StrongFocus);
        status_->setFrameShape(QFrame::Panel);
        status_->setFrameShadow(QFrame::Sunken);
        status_->setIndent(4);
        frame_->setFrameShape(QFrame::StyledPanel);
        frame_->setFrameShadow(QFrame::Raised);
        setFrameShape(QFrame::NoFrame);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        Layout();
    }

    // The page area keeps its designed size, centred below the status line.
    void Layout()
    {
        tabs_->setGeometry(0, 0, width(), kTabRowHeight);
        status_->setGeometry(0, kTabRowHeight, width(), kStatusLineHeight);
        const int spareWidth = width() - pageArea_.width();
        const int spareHeight = height() - kTabRowHeight - kStatusLineHeight - pageArea_.height();
        // Worked example: width 300, height 260 and page area 280×200 give spareWidth 20 and
        // spareHeight 260-25-20-200 = 15, so the area's top-left is (10, 52).
        const QRect area(QPoint(spareWidth / 2, kTabRowHeight + kStatusLineHeight + spareHeight / 2), pageArea_);
        // The frame reaches 2 pixels past the area on every side to hold its border. The stack
        // sits at (2,2) in the frame's coordinates, so it covers exactly the area.
        frame_->setGeometry(area.adjusted(-2, -2, 2, 2));
        stack_->setGeometry(2, 2, area.width(), area.height());
    }

    QTabBar* tabs_;
    QLabel* status_;
    QFrame* frame_;
    QStackedWidget* stack_;
    QSize pageArea_{0, 0};
};

TTabbedNotebook::TTabbedNotebook() : TControl({new NotebookWidget})
{
    QObject::connect(Notebook().tabs_, &QTabBar::currentChanged, WidgetOf(*this),
                     [this](int index) { PageSelected(index); });
}

TTabbedNotebook::~TTabbedNotebook() = default;

NotebookWidget& TTabbedNotebook::Notebook() const
{
    return *static_cast<NotebookWidget*>(WidgetOf(*this));
}

void TTabbedNotebook::AddPage(const std::string& caption, const std::string& hint)
{
    auto page = std::make_unique<TNotebookPage>();
    // A page read before the size properties gets the current size here and is resized again by
    // ApplyPageArea.
    WidgetOf(*page)->setFixedSize(Notebook().pageArea_);
    Notebook().stack_->addWidget(WidgetOf(*page));
    hints_.push_back(hint);
    pages_.push_back(std::move(page));
    // The tab is added last. Adding the first tab makes the bar emit currentChanged(0), and
    // PageSelected then needs the page and its hint already stored.
    Notebook().tabs_->addTab(QString::fromStdString(caption));
}

TControl* TTabbedNotebook::Page(int index) const
{
    return index >= 0 && index < PageCount() ? pages_[index].get() : nullptr;
}

std::int32_t TTabbedNotebook::PageIndex() const
{
    return Notebook().tabs_->currentIndex();
}

void TTabbedNotebook::SetPageIndex(std::int32_t index)
{
    if (index < 0 || index >= PageCount())
        return;
    Notebook().tabs_->setCurrentIndex(index);
    // setCurrentIndex emits nothing when the index is already current, so PageSelected is called
    // directly to keep the stack and status line in step.
    PageSelected(index);
}

void TTabbedNotebook::PageSelected(int index)
{
    // This also absorbs the -1 that the tab bar reports while it has no tabs.
    if (index < 0 || index >= PageCount())
        return;
    Notebook().stack_->setCurrentIndex(index);
    Notebook().status_->setText(QString::fromStdString(hints_[index]));
}

std::string TTabbedNotebook::PageCaption(int index) const
{
    return Notebook().tabs_->tabText(index).toStdString();
}

std::string TTabbedNotebook::StatusText() const
{
    return Notebook().status_->text().toStdString();
}

void TTabbedNotebook::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Pages") {
        for (const TDesignValue& page : value.Items()) {
            for (const TDesignValue::TMember& member : page.MemberList()) {
                // Only Caption and Hint may appear in a page entry.
                if (member.first != "Caption" && member.first != "Hint")
                    RaiseUnknownProperty("Pages." + member.first);
            }
            AddPage(page.Member("Caption").ToString(), page.Member("Hint").ToString());
        }
    } else if (property == "PageAreaWidth" || property == "PageAreaHeight") {
        if (value.ToInt(-1) < 0)
            RaiseWrongValue(property);
        (property == "PageAreaWidth" ? pageAreaWidth_ : pageAreaHeight_) = value.ToInt();
        ApplyPageArea();
    } else if (property == "PageIndex") {
        if (!value.IsNumber())
            RaiseWrongValue(property);
        designPageIndex_ = value.ToInt();   // selected once the pages are read
    } else {
        TControl::ReadProperty(property, value);
    }
}

// The pages read so far take the size too, whichever the design gives first.
void TTabbedNotebook::ApplyPageArea()
{
    // A side not yet read counts as 0 until its property arrives.
    Notebook().pageArea_ = QSize(pageAreaWidth_.value_or(0), pageAreaHeight_.value_or(0));
    for (const auto& page : pages_)
        WidgetOf(*page)->setFixedSize(Notebook().pageArea_);
    Notebook().Layout();
}

void TTabbedNotebook::Loaded()
{
    if (!pageAreaWidth_)
        RaiseMissingProperty("PageAreaWidth");
    if (!pageAreaHeight_)
        RaiseMissingProperty("PageAreaHeight");
    // An out-of-range PageIndex from the design is ignored by SetPageIndex, and the tab bar keeps
    // its current tab.
    SetPageIndex(designPageIndex_);
}

void TTabbedNotebook::CollectFocusChain(TFocusChain& chain) const
{
    // The tab bar comes first in the focus order, followed by each page's controls in page order.
    chain.widgets.push_back(Notebook().tabs_);
    for (const auto& page : pages_)
        page->CollectFocusChain(chain);
}
