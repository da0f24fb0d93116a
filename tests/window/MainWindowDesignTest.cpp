#include "QuorixUnit1.h"
#include "TForm1.h"
#include "application/DesignReader.h"
#include "application/ProgramIcon.h"
#include "controls/ComponentWidgets.h"
#include "controls/TButton.h"
#include "controls/TCheckBox.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TGroupBox.h"
#include "controls/TImage.h"
#include "controls/TLabel.h"
#include "controls/TPanel.h"
#include "controls/TRadioGroup.h"
#include "controls/TTabbedNotebook.h"
#include "dialogs/TOpenDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

// The window exactly as the design builds it, before its creation handler runs.
class MainWindowDesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitQuorixUnit1();
        RegisterFormDesign(TForm1::StaticClassName, ":/design/TForm1.json");
        ReadFormDesign(form_);
    }

    TForm1 form_;
};

std::string TextOf(TComponent* component)
{
    if (auto* button = dynamic_cast<TButton*>(component)) return button->Caption();
    if (auto* label = dynamic_cast<TLabel*>(component)) return label->Caption();
    if (auto* edit = dynamic_cast<TEdit*>(component)) return edit->Text();
    if (auto* box = dynamic_cast<TGroupBox*>(component)) return box->Caption();
    if (auto* check = dynamic_cast<TCheckBox*>(component)) return check->Caption();
    if (auto* combo = dynamic_cast<TComboBox*>(component)) return combo->Text();
    return {};
}

// Where the widget really is, back in the program's convention (y up from the
// parent's lower-left corner).
struct Placement {
    int left, bottom, width, height;
    bool operator==(const Placement& o) const
    {
        return left == o.left && bottom == o.bottom && width == o.width && height == o.height;
    }
};

Placement PlacementOf(const TControl* control)
{
    const QRect geometry = WidgetOf(*control)->geometry();
    const int parentHeight = WidgetOf(*control)->parentWidget()->height();
    return {geometry.x(), parentHeight - geometry.y() - geometry.height(), geometry.width(), geometry.height()};
}

std::ostream& operator<<(std::ostream& out, const Placement& p)
{
    return out << p.left << "," << p.bottom << " " << p.width << "x" << p.height;
}

}

TEST_F(MainWindowDesignTest, EveryControlSitsWhereTheDesignPutsIt)
{
    struct Row {
        TControl* control;
        const char* className;
        TControl* parent;
        Placement placement;
        std::string text;
        int fontSize;
        bool enabled;
    };
    TControl* scanPage = form_.TabbedNotebook1->Page(0);
    TControl* settingsPage = form_.TabbedNotebook1->Page(1);
    const std::string instruction =
        "Click in the required entrybox then click the \"Browse\" button to locate the below required applications";
    const Row rows[] = {
        {form_.TabbedNotebook1, "TTabbedNotebook", &form_, {0, 60, 474, 693}, "", 9, true},
        {form_.PreViewButton, "TButton", &form_, {40, 10, 100, 40}, "~Preview", 10, false},
        {form_.HelpButton, "TButton", &form_, {187, 10, 100, 40}, "~Help", 10, true},
        {form_.ScanButton, "TButton", &form_, {334, 10, 100, 40}, "~Scan", 10, false},
        {form_.Panel1, "TPanel", scanPage, {1, 1, 442, 604}, "", 9, true},
        {form_.Image1, "TImage", form_.Panel1, {6, 5, 430, 594}, "", 9, true},
        {form_.URIGroupBox, "TGroupBox", settingsPage, {20, 518, 404, 70}, " Enter Scanner URI ", 9, true},
        {form_.ScannerURI, "TEdit", form_.URIGroupBox, {20, 20, 364, 22}, "", 9, true},
        {form_.saneGroupBox, "TGroupBox", settingsPage, {20, 198, 404, 300}, " Paths ", 9, true},
        {form_.saneDetailsLabel, "TLabel", form_.saneGroupBox, {20, 220, 244, 50}, instruction, 9, true},
        {form_.BrowseButton, "TButton", form_.saneGroupBox, {284, 230, 100, 40}, "~Browse", 9, true},
        {form_.Label1, "TLabel", form_.saneGroupBox, {20, 178, 140, 20}, "1] scanimage.exe", 9, true},
        {form_.sanePath, "TEdit", form_.saneGroupBox, {20, 152, 364, 22}, "", 9, true},
        {form_.Label2, "TLabel", form_.saneGroupBox, {20, 112, 140, 20}, "2] nconvert.exe", 9, true},
        {form_.nconvertPath, "TEdit", form_.saneGroupBox, {20, 86, 364, 22}, "", 9, true},
        {form_.ViewerLabel, "TLabel", form_.saneGroupBox, {20, 46, 140, 20}, "3] Viewer Application", 9, true},
        {form_.ViewerPath, "TEdit", form_.saneGroupBox, {20, 20, 364, 22}, "", 9, true},
        {form_.ScanOptionsGroupBox, "TGroupBox", settingsPage, {20, 40, 404, 140}, " Options ", 9, true},
        {form_.ModeRadioGroup, "TRadioGroup", form_.ScanOptionsGroupBox, {20, 20, 100, 100}, "", 9, true},
        {form_.ResLabel, "TLabel", form_.ScanOptionsGroupBox, {230, 80, 100, 20}, "Resolution in dpi", 9, true},
        {form_.ViewerCheckBox, "TCheckBox", form_.ScanOptionsGroupBox, {160, 20, 200, 22},
         " Scan to Viewer Application", 9, true},
        {form_.ScanResComboBox, "TComboBox", form_.ScanOptionsGroupBox, {160, 80, 60, 22}, "", 9, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->Name());
        EXPECT_STREQ(row.control->ClassName(), row.className);
        EXPECT_EQ(row.control->Parent(), row.parent);
        EXPECT_EQ(PlacementOf(row.control), row.placement);
        EXPECT_EQ(TextOf(row.control), row.text);
        EXPECT_EQ(WidgetOf(*row.control)->font().pointSize(), row.fontSize);
        EXPECT_EQ(row.control->Enabled(), row.enabled);
    }
}

TEST_F(MainWindowDesignTest, StatesOfEntryFieldsOptionsAndDialogs)
{
    for (TEdit* path : {form_.sanePath, form_.nconvertPath, form_.ViewerPath}) {
        SCOPED_TRACE(path->Name());
        EXPECT_TRUE(path->ReadOnly());
    }
    EXPECT_FALSE(form_.ScannerURI->ReadOnly());
    EXPECT_EQ(form_.ModeRadioGroup->Items(), (std::vector<std::string>{"Color", "Grey", "Line Art"}));
    EXPECT_EQ(form_.ModeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(form_.ScanResComboBox->Items(),
              (std::vector<std::string>{"75", "100", "150", "300", "400", "600", "1200"}));
    EXPECT_EQ(form_.ScanResComboBox->DropDownCount(), 8);
    EXPECT_FALSE(form_.ViewerCheckBox->Checked());
    EXPECT_TRUE(form_.saneDetailsLabel->WordWrap());
    EXPECT_TRUE(form_.HelpButton->HelpCommand());
    EXPECT_EQ(form_.OpenDialog1->Filter, "executable|*.exe");
    EXPECT_EQ(form_.SaveDialog1->Filter, "PNM|*.pnm|JPG|*.jpg");
    EXPECT_TRUE(form_.Image1->Bitmap().Empty());
}

TEST_F(MainWindowDesignTest, WindowFrameIsAFixedDialogFrame)
{
    EXPECT_EQ(form_.Caption(), "Quorix V1.0");
    EXPECT_EQ(form_.Left(), 414);
    EXPECT_EQ(form_.Bottom(), 31);
    EXPECT_EQ(form_.Width(), 482);
    EXPECT_EQ(form_.Height(), 787);
    QWidget* window = WidgetOf(form_);
    EXPECT_EQ(window->minimumSize(), QSize(474, 755));
    EXPECT_EQ(window->maximumSize(), QSize(474, 755));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowTitleHint);
    window->resize(600, 900);
    EXPECT_EQ(window->size(), QSize(474, 755));
}

TEST_F(MainWindowDesignTest, StatusLineShowsTheSelectedPagesHint)
{
    TTabbedNotebook* notebook = form_.TabbedNotebook1;
    EXPECT_EQ(notebook->PageCaption(0), "Scan");
    EXPECT_EQ(notebook->PageCaption(1), "Settings");
    EXPECT_EQ(notebook->PageIndex(), 1);
    EXPECT_EQ(notebook->StatusText(), "Settings and Options");

    auto* tabs = WidgetOf(*notebook)->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    form_.Show();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(notebook->PageIndex(), 0);
    EXPECT_EQ(notebook->StatusText(), "Preview and Scan");
    EXPECT_TRUE(WidgetOf(*form_.Image1)->isVisible());
    EXPECT_FALSE(WidgetOf(*form_.ScannerURI)->isVisible());

    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(notebook->StatusText(), "Settings and Options");
}

TEST_F(MainWindowDesignTest, TabKeyFollowsTheDesignsOrder)
{
    form_.Show();
    QApplication::setActiveWindow(WidgetOf(form_));
    auto focusAfterTab = [](QWidget* from) {
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    auto owns = [](TControl* control, QWidget* focus) {
        return focus && (focus == WidgetOf(*control) || WidgetOf(*control)->isAncestorOf(focus));
    };
    QWidget* afterMode = focusAfterTab(WidgetOf(*form_.ModeRadioGroup)->findChild<QRadioButton*>());
    EXPECT_TRUE(owns(form_.ScanResComboBox, afterMode));
    QWidget* afterSanePath = focusAfterTab(WidgetOf(*form_.sanePath));
    EXPECT_TRUE(owns(form_.BrowseButton, afterSanePath));
    QWidget* afterBrowse = focusAfterTab(WidgetOf(*form_.BrowseButton));
    EXPECT_TRUE(owns(form_.nconvertPath, afterBrowse));
    QWidget* afterUri = focusAfterTab(WidgetOf(*form_.ScannerURI));
    EXPECT_TRUE(owns(form_.PreViewButton, afterUri) || owns(form_.HelpButton, afterUri))
        << "the disabled Preview button is passed over";
    EXPECT_TRUE(owns(form_.HelpButton, afterUri));
}

TEST_F(MainWindowDesignTest, PanelFramesTheImageWithABevelAndBlack)
{
    form_.TabbedNotebook1->SetPageIndex(0);
    form_.Show();
    const QImage panel = WidgetOf(*form_.Panel1)->grab().toImage();
    const QPalette palette = WidgetOf(*form_.Panel1)->palette();
    const QRgb shadow = palette.color(QPalette::Dark).rgb();
    const QRgb light = palette.color(QPalette::Light).rgb();
    const QRgb black = qRgb(0, 0, 0);
    struct Pixel {
        int x, y;
        QRgb colour;
    };
    const Pixel pixels[] = {
        {0, 0, shadow}, {2, 300, shadow}, {200, 2, shadow},     // top and left edges lowered
        {441, 300, light}, {200, 603, light}, {439, 601, light}, // bottom and right edges lit
        {3, 300, black}, {5, 300, black}, {436, 300, black}, {438, 300, black},  // 3 px of black beside the image
        {200, 3, black}, {200, 4, black}, {200, 599, black}, {200, 600, black},  // 2 px above and below
        {6, 5, black}, {435, 598, black},                       // the image, holding no picture, shows black
    };
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(panel.pixel(p.x, p.y) & 0xFFFFFF, p.colour & 0xFFFFFF);
    }
}

TEST(ProgramIconTest, IsTheScannerIn16ColoursWithATransparentMask)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});

    const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    std::set<QRgb> colours;
    int transparent = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                ++transparent;
            else
                colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_LE(colours.size(), 16u);
    EXPECT_GT(transparent, 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // The raised lid's edge along the top, in dark cyan.
    EXPECT_EQ(image.pixel(8, 1), qRgb(0x00, 0x80, 0x80));
}
