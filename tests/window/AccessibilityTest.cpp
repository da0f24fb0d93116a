/*
 * Checks that the settings page of the real main window gives assistive technology the right role
 * and name for each control, and that the mode radio group runs its click handler once for each
 * choice of the user but never when the program sets the index. Each test gets a fresh window from
 * the fixture, shown and switched to page index 1 before any check. HeardOf reads role and name
 * through Qt's accessibility interface, and ModeButton and ModesChecked read the group's three
 * buttons. The handler test wraps the form's own OnClick, so it can count runs while
 * Quorix.scanMode still follows each choice.
 */
#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "TForm1.h"
#include "controls/ComponentWidgets.h"
#include "controls/TEdit.h"
#include "controls/TRadioGroup.h"
#include "controls/TTabbedNotebook.h"

#include <QAccessible>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What assistive technology hears of a widget: its role and its name.
struct THeard {
    QAccessible::Role role;
    std::string name;
};

// Gives NoRole and the name "(nothing)" when Qt has no accessible interface for the widget, so a
// test fails on a readable value rather than on a null pointer.
THeard HeardOf(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return {QAccessible::NoRole, "(nothing)"};
    return {accessible->role(), accessible->text(QAccessible::Name).toStdString()};
}

// The real window from the real design, on its settings page, where the
// controls below are shown.
class AccessibilityTest : public ::testing::Test {
protected:
    // The form must exist before the window is shown. Page index 1 is the page that holds the
    // controls under test, and processEvents lets Qt handle the pending show and page switch
    // before a test reads any widget.
    void SetUp() override
    {
        ASSERT_NE(window_.Form(), nullptr);
        window_.Show();
        Form().TabbedNotebook1->SetPageIndex(1);
        QCoreApplication::processEvents();
    }

    TForm1& Form() const { return *window_.Form(); }
    QRadioButton* ModeButton(int index) const { return RadioButtonOf(*Form().ModeRadioGroup, index); }
    // Checked states of the three items in item order, e.g. {false, true, false} when item 1 is
    // checked.
    std::vector<bool> ModesChecked() const
    {
        return {ModeButton(0)->isChecked(), ModeButton(1)->isChecked(), ModeButton(2)->isChecked()};
    }

    QuorixWindow window_;
};

}

TEST_F(AccessibilityTest, TheModeItemsAreRadioButtonsNamedByTheirCaptions)
{
    // Captions in item order, index 0 to 2.
    const std::vector<std::string> captions = {"Color", "Grey", "Line Art"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(captions[i]);
        ASSERT_NE(ModeButton(i), nullptr);
        const THeard heard = HeardOf(ModeButton(i));
        EXPECT_EQ(heard.role, QAccessible::RadioButton);
        EXPECT_EQ(heard.name, captions[i]);
    }
}

TEST_F(AccessibilityTest, TheModeGroupIsNamedMode)
{
    // The group's own widget, not one of its buttons, is what should be a Grouping named "Mode".
    const THeard heard = HeardOf(WidgetOf(*Form().ModeRadioGroup));
    EXPECT_EQ(heard.role, QAccessible::Grouping);
    EXPECT_EQ(heard.name, "Mode");
}

TEST_F(AccessibilityTest, EachPathBoxIsNamedByItsLabel)
{
    struct Case {
        TEdit* box;
        std::string label;
    };
    // The expected names are the full label texts, "1]" numbering included.
    const std::vector<Case> cases = {
        {Form().sanePath, "1] scanimage.exe"},
        {Form().nconvertPath, "2] nconvert.exe"},
        {Form().ViewerPath, "3] Viewer Application"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const THeard heard = HeardOf(WidgetOf(*c.box));
        EXPECT_EQ(heard.role, QAccessible::EditableText);
        EXPECT_EQ(heard.name, c.label);
    }
}

// Radio buttons as assistive technology announces them: a click or an arrow
// key chooses, one handler run for each choice; what the program sets, down
// to no item at all, raises none.
TEST_F(AccessibilityTest, TheModeHandlerRunsOnceForEachChoiceOfTheUser)
{
    int runs = 0;
    // The handler is saved before OnClick is replaced, so the wrapper can still call it; the
    // ASSERT makes sure the design bound one, or the wrapper would have nothing to call.
    const TNotifyEvent handler = Form().ModeRadioGroup->OnClick;
    ASSERT_TRUE(handler);
    // The wrapper counts first and then runs the saved handler, so the form's state still changes
    // as it would without the count.
    Form().ModeRadioGroup->OnClick = [&runs, handler](TObject* sender) {
        ++runs;
        handler(sender);
    };

    QTest::mouseClick(ModeButton(1), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Quorix.scanMode, 1);
    EXPECT_EQ(ModesChecked(), (std::vector<bool>{false, true, false}));

    // Choosing the already checked item again still counts as a user choice, and the checked
    // states do not change.
    QTest::mouseClick(ModeButton(1), Qt::LeftButton);
    EXPECT_EQ(runs, 2) << "the chosen item, chosen again";
    EXPECT_EQ(ModesChecked(), (std::vector<bool>{false, true, false}));

    // The window must be active and the button focused for the key to reach it; Down moves the
    // choice from item 1 to item 2, checking it and running the handler a third time.
    QApplication::setActiveWindow(WidgetOf(Form()));
    ModeButton(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ModeButton(1), Qt::Key_Down);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(Quorix.scanMode, 2);
    EXPECT_EQ(Form().ModeRadioGroup->ItemIndex(), 2);
    EXPECT_EQ(ModesChecked(), (std::vector<bool>{false, false, true}));

    // Program-set indices, including -1 for no item, change the checked states but must not run
    // the handler; processEvents makes sure no queued run slips in, so runs stays 3 and scanMode
    // stays 2.
    Form().ModeRadioGroup->SetItemIndex(-1);
    EXPECT_EQ(ModesChecked(), (std::vector<bool>{false, false, false}));
    Form().ModeRadioGroup->SetItemIndex(0);
    EXPECT_EQ(ModesChecked(), (std::vector<bool>{true, false, false}));
    Form().ModeRadioGroup->SetItemIndex(-1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(Quorix.scanMode, 2);

    // After the group was cleared to no item, a user click works again as usual, and every button
    // still reports the RadioButton role.
    QTest::mouseClick(ModeButton(2), Qt::LeftButton);
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(ModesChecked(), (std::vector<bool>{false, false, true}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(HeardOf(ModeButton(i)).role, QAccessible::RadioButton) << "button " << i;
}
