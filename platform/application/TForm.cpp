#include "application/TForm.h"

#include "base/ExceptionReport.h"
#include "base/Exceptions.h"
#include "controls/ComponentWidgets.h"
#include "system/Screen.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

// The form's top-level window; it hands the close request to its form.
class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm& form) : form_(form)
    {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    }

protected:
    void closeEvent(QCloseEvent* event) override { event->setAccepted(form_.CloseRequested()); }
    // The window system's window exists from here on; its exposure tells when
    // the window manager has mapped it in its frame.
    void showEvent(QShowEvent*) override { windowHandle()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && windowHandle()->isExposed())
            form_.FrameMapped();
        return false;
    }

private:
    TForm& form_;
};

namespace {

// Qt keeps a widget's coordinates within the range of its sizes, so that a
// corner plus a size never overflows.
int WidgetCoordinate(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

}

TForm::TForm() : TControl({new FormWidget(*this)})
{
    window_.reset(static_cast<FormWidget*>(WidgetOf(*this)));
}

TForm::~TForm()
{
    // The widgets go first, so that nothing they report on the way out reaches
    // a component that is already gone.
    window_.reset();
    components_.clear();
}

TComponent* TForm::Adopt(std::unique_ptr<TComponent> component)
{
    components_.push_back(std::move(component));
    return components_.back().get();
}

void TForm::SetCaption(const std::string& caption)
{
    window_->setWindowTitle(QString::fromStdString(caption));
}

std::string TForm::Caption() const
{
    return window_->windowTitle().toStdString();
}

std::int32_t TForm::Left() const
{
    return HasScreenWindow() ? PositionOfFrame().left : TControl::Left();
}

std::int32_t TForm::Bottom() const
{
    return HasScreenWindow() ? PositionOfFrame().bottom : TControl::Bottom();
}

FramePlacement TForm::Placement() const
{
    return FramePlacement({ScreenWidth(), ScreenHeight()}, {Width(), Height()});
}

// Until the window manager has mapped the window, its frame's size is unknown
// and the design's stands in for it.
TExtent TForm::FrameSize() const
{
    if (!frameMapped_)
        return {Width(), Height()};
    const QSize size = window_->frameGeometry().size();
    return {size.width(), size.height()};
}

TWindowPosition TForm::PositionOfFrame() const
{
    const QPoint topLeft = window_->frameGeometry().topLeft();
    return Placement().PositionOf({topLeft.x(), topLeft.y()}, FrameSize());
}

void TForm::PlaceFrame()
{
    const TFrameCorner corner = Placement().TopLeftFor({TControl::Left(), TControl::Bottom()}, FrameSize());
    window_->move(WidgetCoordinate(corner.x), WidgetCoordinate(corner.y));
}

void TForm::FrameMapped()
{
    if (frameMapped_)
        return;
    frameMapped_ = true;
    PlaceFrame();
}

void TForm::ApplyGeometry()
{
    window_->setFixedSize(clientWidth_, clientHeight_);
    PlaceFrame();
    for (TControl* child : Children())
        child->ApplyGeometry();
}

void TForm::Loaded()
{
    ApplyGeometry();
    TFocusChain chain;
    for (TControl* child : ChildrenInTabOrder())
        child->CollectFocusChain(chain);
    for (std::size_t i = 1; i < chain.widgets.size(); ++i)
        QWidget::setTabOrder(chain.widgets[i - 1], chain.widgets[i]);
}

bool TForm::HasScreenWindow() const
{
    return window_->testAttribute(Qt::WA_WState_Created);
}

void TForm::CreateScreenWindow()
{
    ApplyGeometry();
    window_->winId();
    if (OnSetupShow)
        DispatchEvent([this] { OnSetupShow(this); });
}

void TForm::Show()
{
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TForm::BringToFront()
{
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    Show();
}

void TForm::Close()
{
    window_->close();
}

void TForm::HelpCommand()
{
    if (owner_.showHelp)
        owner_.showHelp(helpContext_);
}

void TForm::FireCreate()
{
    // Creation errors are the caller's to report: they end the form's creation.
    if (OnCreate)
        OnCreate(this);
}

bool TForm::CloseRequested()
{
    TCloseAction action = TCloseAction::caFree;
    const bool completed = !OnClose || DispatchEvent([&] { OnClose(this, action); });
    if (!completed || action == TCloseAction::caNone)
        return false;
    closed_ = true;
    if (owner_.closed)
        owner_.closed();
    return true;
}

void TForm::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Caption") {
        SetCaption(value.ToString());
    } else if (property == "ClientWidth" || property == "ClientHeight") {
        if (!value.IsNumber())
            RaiseWrongValue(property);
        (property == "ClientWidth" ? clientWidth_ : clientHeight_) = value.ToInt();
        ApplyGeometry();
    } else if (property == "BorderStyle") {
        // Only the fixed dialog frame (3) is built: movable, never resizable.
        if (value.ToInt(-1) != 3)
            RaiseWrongValue(property);
    } else if (property == "BorderIcons") {
        for (const TDesignValue& icon : value.Items()) {
            if (icon.ToString() != "biSystemMenu" && icon.ToString() != "biMinimize")
                RaiseWrongValue(property);
        }
    } else if (property == "HelpContext") {
        helpContext_ = value.ToInt();
    } else {
        TControl::ReadProperty(property, value);
    }
}

void TForm::BindEvent(const std::string& event, const TPublishedMethod& method)
{
    if (event == "OnCreate")
        OnCreate = HandlerOf<TNotifyEvent>(method, event, *this);
    else if (event == "OnSetupShow")
        OnSetupShow = HandlerOf<TNotifyEvent>(method, event, *this);
    else if (event == "OnClose")
        OnClose = HandlerOf<TCloseEvent>(method, event, *this);
    else
        TComponent::BindEvent(event, method);
}
