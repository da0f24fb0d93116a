/*
 * Tests the reader that builds a form from a JSON design text: it creates components through the
 * class registry, binds the design's event names to the form's published methods, hands created
 * components to published fields and checks the kind of each property value. The test forms
 * declare their published methods and fields, and the design helpers build JSON around the part
 * each test varies. The fixture clears the registry and registers only the classes a test may use,
 * so every other class name in a design is unknown; TearDown clears it again so nothing leaks into
 * the next test. ErrorOf reads a design into a fresh form and returns the EDesignError message, or
 * an empty string when reading succeeds.
 */
#include "application/ClassRegistry.h"
#include "application/DesignReader.h"
#include "application/TForm.h"
#include "base/Exceptions.h"
#include "controls/ComponentWidgets.h"
#include "controls/TButton.h"
#include "controls/TEdit.h"
#include "controls/TLabel.h"
#include "controls/TTabbedNotebook.h"
#include "dialogs/TOpenDialog.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSize>

#include <gtest/gtest.h>

namespace {

// A small form of the test's own: one button, one edit, a few published methods.
class TTestForm : public TForm {
public:
    // The design's top "class" must match this name; a design that names TOtherForm is an error.
    static constexpr const char* StaticClassName = "TTestForm";
    const char* ClassName() const override { return StaticClassName; }

    // Method names are upper case here, while designs use any case; "HELPER" has an empty event,
    // and a design that binds to it is an error naming "Helper".
    std::vector<TPublishedMethod> PublishedMethods() override
    {
        return {
            {"BUTTONCLICKED", TNotifyEvent([this](TObject*) { ++clicks; })},
            {"FORMCREATED", TNotifyEvent([this](TObject*) { ++created; })},
            {"HELPER", {}},
        };
    }
    // The setter stores the component and reports whether it really is a TButton, so a component
    // of another class is not taken as OkButton.
    std::vector<TPublishedField> PublishedFields() override
    {
        return {{"OkButton", [this](TComponent* c) { return (OkButton = dynamic_cast<TButton*>(c)) != nullptr; }}};
    }

    TButton* OkButton = nullptr;
    int clicks = 0;
    int created = 0;
};

// extraProperty lands right after "Caption" inside the button's properties, so it must start with
// a comma, e.g. R"(, "Flavour": 3)", or be empty.
std::string Design(const std::string& buttonClass, const std::string& handler, const std::string& extraProperty = "")
{
    return R"({"class": "TTestForm", "name": "TestForm",
               "properties": {"Caption": "Test", "Width": 200, "Height": 100, "ClientWidth": 190, "ClientHeight": 80},
               "events": {"OnCreate": "FormCreated"},
               "components": [{"class": ")" + buttonClass + R"(", "name": "OkButton",
                               "properties": {"Left": 10, "Bottom": 10, "Width": 80, "Height": 30, "Caption": "~Ok")" +
           extraProperty + R"(},
                               "events": {"OnClick": ")" + handler + R"("}}]})";
}

// A form that holds a notebook and nothing else.
class TNotebookForm : public TForm {
public:
    static constexpr const char* StaticClassName = "TNotebookForm";
    const char* ClassName() const override { return StaticClassName; }

    std::vector<TPublishedField> PublishedFields() override { return {PublishedField("Notebook", Notebook)}; }

    TTabbedNotebook* Notebook = nullptr;
};

// pageArea lands after "Pages" in the notebook's properties, so it must start with a comma or be
// empty.
std::string NotebookDesign(const std::string& pageArea)
{
    return R"({"class": "TNotebookForm", "name": "NotebookForm", "components": [
               {"class": "TTabbedNotebook", "name": "Notebook",
                "properties": {"Width": 300, "Height": 300,
                               "Pages": [{"Caption": "One", "Hint": "first"}, {"Caption": "Two", "Hint": "second"}])" +
           pageArea + R"(}}]})";
}

// A form with a label, a box for it to name, and a component that is no control.
class TLabelForm : public TForm {
public:
    static constexpr const char* StaticClassName = "TLabelForm";
    const char* ClassName() const override { return StaticClassName; }

    std::vector<TPublishedField> PublishedFields() override
    {
        // Dialog is a component but not a control, which lets a test point FocusControl at
        // something that is not a control.
        return {PublishedField("BoxLabel", BoxLabel), PublishedField("Box", Box), PublishedField("Dialog", Dialog)};
    }

    TLabel* BoxLabel = nullptr;
    TEdit* Box = nullptr;
    TOpenDialog* Dialog = nullptr;
};

// The label comes first: it names a control that the design has not created yet.
std::string LabelDesign(const std::string& focusControl)
{
    // focusControl lands after "Caption" in the label's properties: a leading comma, or empty for
    // no FocusControl.
    return R"({"class": "TLabelForm", "name": "LabelForm", "components": [
               {"class": "TLabel", "name": "BoxLabel", "properties": {"Caption": "1] the box")" +
           focusControl + R"(}},
               {"class": "TEdit", "name": "Box"},
               {"class": "TOpenDialog", "name": "Dialog"}]})";
}

class DesignReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first drops registrations made by earlier tests, so the list below is exactly
        // what is known.
        ClearClassRegistry();
        RegisterClasses({ClassOf<TTestForm>(), ClassOf<TButton>(), ClassOf<TEdit>()});
    }
    void TearDown() override { ClearClassRegistry(); }

    // The form type defaults to TTestForm; tests of other designs pass their own form so the top
    // "class" matches.
    template <class Form = TTestForm>
    std::string ErrorOf(const std::string& design)
    {
        Form form;
        try {
            ReadFormDesignText(form, design);
        } catch (const EDesignError& error) {
            return error.what();
        }
        // An empty result means the design was read without error, and the tests' find for a name
        // then fails.
        return {};
    }
};

}

TEST_F(DesignReaderTest, HandlerNamesBindWithoutRegardToCase)
{
    // Each spelling gets a new form, so clicks starts at zero and exactly one click is expected.
    for (const std::string handler : {"ButtonClicked", "BUTTONCLICKED", "buttonclicked", "bUtToNcLiCkEd"}) {
        SCOPED_TRACE(handler);
        TTestForm form;
        ReadFormDesignText(form, Design("TButton", handler));
        ASSERT_NE(form.OkButton, nullptr);
        // Clicking the Qt push button fires OnClick the way a user's click would.
        static_cast<QPushButton*>(WidgetOf(*form.OkButton))->click();
        EXPECT_EQ(form.clicks, 1);
        // The caption is kept exactly as the design gives it, tilde included.
        EXPECT_EQ(form.OkButton->Caption(), "~Ok");
    }
}

TEST_F(DesignReaderTest, EveryUnknownNameIsAnErrorThatNamesIt)
{
    struct Case {
        std::string design;
        std::string named;
    };
    // In order: an unknown class, a handler with no method, a method with an empty event, an
    // unknown property, a component with no field, a field with no component, an unknown top-level
    // key and a top class that is not the form's.
    const Case cases[] = {
        {Design("TFancyButton", "ButtonClicked"), "TFancyButton"},
        {Design("TButton", "ButtonPressed"), "ButtonPressed"},
        {Design("TButton", "Helper"), "Helper"},
        {Design("TButton", "ButtonClicked", R"(, "Flavour": 3)"), "Flavour"},
        {R"({"class": "TTestForm", "name": "TestForm", "components": [
             {"class": "TButton", "name": "OkButton"}, {"class": "TEdit", "name": "Stray"}]})",
         "Stray"},
        {R"({"class": "TTestForm", "name": "TestForm"})", "OkButton"},
        {R"({"class": "TTestForm", "name": "TestForm", "colour": 1})", "colour"},
        {R"({"class": "TOtherForm", "name": "TestForm"})", "TOtherForm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const std::string error = ErrorOf(c.design);
        // Only the presence of the name is checked; the rest of the message may say anything.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST_F(DesignReaderTest, ASecondRegistrationOfANameIsPassedOver)
{
    // A second "TButton" whose factory makes a TEdit: if it were used, the OkButton setter would
    // fail, so a non-null OkButton shows the first one stays, and the name list holds each name
    // once in first registration order.
    RegisterClasses({{"TButton", [] { return std::unique_ptr<TComponent>(std::make_unique<TEdit>()); }}});
    TTestForm form;
    ReadFormDesignText(form, Design("TButton", "ButtonClicked"));
    EXPECT_NE(form.OkButton, nullptr);
    EXPECT_EQ(RegisteredClassNames(), (std::vector<std::string>{"TTestForm", "TButton", "TEdit"}));
}

// Every value that the design gives is checked for its kind as it is read.
TEST_F(DesignReaderTest, AValueOfTheWrongKindIsAnErrorThatNamesTheProperty)
{
    // In order: a fraction, a string and 2147483648 (one over the largest 32-bit int) for
    // integers, 1 for a bool, a string and a number for Color, an empty font name, a string size,
    // a font given as a string and a string Command.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(, "Left": 1.5)", "Left"},
        {R"(, "TabOrder": "1")", "TabOrder"},
        {R"(, "TabOrder": 2147483648)", "TabOrder"},
        {R"(, "Enabled": 1)", "Enabled"},
        {R"(, "Color": "clPurple")", "Color"},
        {R"(, "Color": 0)", "Color"},
        {R"(, "Font": {"Name": "", "Size": 9})", "Font"},
        {R"(, "Font": {"Name": "WarpSans", "Size": "9"})", "Font"},
        {R"(, "Font": "WarpSans")", "Font"},
        {R"(, "Command": "cmClose")", "Command"},
    };
    for (const auto& [property, named] : cases) {
        SCOPED_TRACE(property);
        const std::string error = ErrorOf(Design("TButton", "ButtonClicked", property));
        // The quotes make the match exact, so 'Left' is not found inside some longer word, and the
        // message must also name the component.
        EXPECT_NE(error.find("'" + named + "'"), std::string::npos) << error;
        EXPECT_NE(error.find("OkButton"), std::string::npos) << error;
    }
}

TEST_F(DesignReaderTest, ValuesOfTheRightKindReachTheComponent)
{
    TTestForm form;
    ReadFormDesignText(form, Design("TButton", "ButtonClicked",
                                    R"(, "Enabled": false, "TabOrder": 3, "Font": {"Name": "WarpSans", "Size": 12})"));
    ASSERT_NE(form.OkButton, nullptr);
    EXPECT_FALSE(form.OkButton->Enabled());
    EXPECT_EQ(form.OkButton->TabOrder(), 3);
    EXPECT_EQ(WidgetOf(*form.OkButton)->font().pointSize(), 12);
    // Width still comes from the base design, so the added properties did not disturb the others.
    EXPECT_EQ(form.OkButton->Width(), 80);
}

// The pages of a notebook take the size of the page area that the design gives.
TEST_F(DesignReaderTest, TheNotebooksPageAreaComesFromTheDesign)
{
    // Added on top of the fixture's classes, for this test only.
    RegisterClasses({ClassOf<TNotebookForm>(), ClassOf<TTabbedNotebook>()});
    TNotebookForm form;
    ReadFormDesignText(form, NotebookDesign(R"(, "PageAreaWidth": 120, "PageAreaHeight": 80)"));
    ASSERT_NE(form.Notebook, nullptr);
    ASSERT_EQ(form.Notebook->PageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        // Each page widget takes exactly the design's 120 by 80, not the notebook's 300 by 300.
        EXPECT_EQ(WidgetOf(*form.Notebook->Page(page))->size(), QSize(120, 80));
    }
}

TEST_F(DesignReaderTest, APageAreaThatIsMissingOrNoSizeIsAnErrorThatNamesIt)
{
    RegisterClasses({ClassOf<TNotebookForm>(), ClassOf<TTabbedNotebook>()});
    // In order: width missing, height missing, both missing (width is the one named), negative,
    // fraction, string and bool.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(, "PageAreaHeight": 80)", "PageAreaWidth"},
        {R"(, "PageAreaWidth": 120)", "PageAreaHeight"},
        {"", "PageAreaWidth"},
        {R"(, "PageAreaWidth": -1, "PageAreaHeight": 80)", "PageAreaWidth"},
        {R"(, "PageAreaWidth": 120.5, "PageAreaHeight": 80)", "PageAreaWidth"},
        {R"(, "PageAreaWidth": 120, "PageAreaHeight": "80")", "PageAreaHeight"},
        {R"(, "PageAreaWidth": 120, "PageAreaHeight": true)", "PageAreaHeight"},
    };
    for (const auto& [pageArea, named] : cases) {
        SCOPED_TRACE(pageArea);
        const std::string error = ErrorOf<TNotebookForm>(NotebookDesign(pageArea));
        EXPECT_NE(error.find("'" + named + "'"), std::string::npos) << error;
        // The error also names the notebook component, so the faulty component can be found.
        EXPECT_NE(error.find("Notebook"), std::string::npos) << error;
    }
}

TEST_F(DesignReaderTest, ALabelNamesTheControlThatItsFocusControlNames)
{
    RegisterClasses({ClassOf<TLabelForm>(), ClassOf<TLabel>(), ClassOf<TOpenDialog>()});
    TLabelForm form;
    // The label comes before Box in the design, yet its buddy is Box's widget, so FocusControl is
    // resolved only after all components exist.
    ReadFormDesignText(form, LabelDesign(R"(, "FocusControl": "Box")"));
    ASSERT_NE(form.BoxLabel, nullptr);
    ASSERT_NE(form.Box, nullptr);
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(*form.BoxLabel))->buddy(), WidgetOf(*form.Box));

    TLabelForm unnamed;
    ReadFormDesignText(unnamed, LabelDesign(""));
    // Without FocusControl the label has no buddy.
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(*unnamed.BoxLabel))->buddy(), nullptr);
}

TEST_F(DesignReaderTest, AFocusControlThatNamesNoControlIsAnErrorThatNamesIt)
{
    RegisterClasses({ClassOf<TLabelForm>(), ClassOf<TLabel>(), ClassOf<TOpenDialog>()});
    // In order: a name of no component, the name of a component that is not a control, an empty
    // string and a number. Each error names the property and the label, and also the value when it
    // is a name.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {R"(, "FocusControl": "Bx")", {"'Bx'", "'FocusControl'", "'BoxLabel'"}},
        {R"(, "FocusControl": "Dialog")", {"'Dialog'", "'FocusControl'", "'BoxLabel'"}},
        {R"(, "FocusControl": "")", {"'FocusControl'", "'BoxLabel'"}},
        {R"(, "FocusControl": 2)", {"'FocusControl'", "'BoxLabel'"}},
    };
    for (const auto& [focusControl, named] : cases) {
        SCOPED_TRACE(focusControl);
        const std::string error = ErrorOf<TLabelForm>(LabelDesign(focusControl));
        for (const std::string& name : named)
            EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}
