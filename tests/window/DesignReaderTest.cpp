#include "ClassRegistry.h"
#include "DesignReader.h"
#include "Exceptions.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A small form of the test's own: one button, one edit, a few published methods.
class TTestForm : public TForm {
public:
    static constexpr const char* StaticClassName = "TTestForm";
    const char* ClassName() const override { return StaticClassName; }

    std::vector<TPublishedMethod> PublishedMethods() override
    {
        return {
            {"BUTTONCLICKED", TNotifyEvent([this](TObject*) { ++clicks; })},
            {"FORMCREATED", TNotifyEvent([this](TObject*) { ++created; })},
            {"HELPER", {}},
        };
    }
    std::vector<TPublishedField> PublishedFields() override
    {
        return {{"OkButton", [this](TComponent* c) { return (OkButton = dynamic_cast<TButton*>(c)) != nullptr; }}};
    }

    TButton* OkButton = nullptr;
    int clicks = 0;
    int created = 0;
};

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

class DesignReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearClassRegistry();
        RegisterClasses({ClassOf<TTestForm>(), ClassOf<TButton>(), ClassOf<TEdit>()});
    }
    void TearDown() override { ClearClassRegistry(); }

    std::string ErrorOf(const std::string& design)
    {
        TTestForm form;
        try {
            ReadFormDesignText(form, design);
        } catch (const EDesignError& error) {
            return error.what();
        }
        return {};
    }
};

}

TEST_F(DesignReaderTest, HandlerNamesBindWithoutRegardToCase)
{
    for (const std::string handler : {"ButtonClicked", "BUTTONCLICKED", "buttonclicked", "bUtToNcLiCkEd"}) {
        SCOPED_TRACE(handler);
        TTestForm form;
        ReadFormDesignText(form, Design("TButton", handler));
        ASSERT_NE(form.OkButton, nullptr);
        static_cast<QPushButton*>(form.OkButton->Widget())->click();
        EXPECT_EQ(form.clicks, 1);
        EXPECT_EQ(form.OkButton->Caption(), "~Ok");
    }
}

TEST_F(DesignReaderTest, EveryUnknownNameIsAnErrorThatNamesIt)
{
    struct Case {
        std::string design;
        std::string named;
    };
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
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST_F(DesignReaderTest, ASecondRegistrationOfANameIsPassedOver)
{
    RegisterClasses({{"TButton", [] { return std::unique_ptr<TComponent>(std::make_unique<TEdit>()); }}});
    TTestForm form;
    ReadFormDesignText(form, Design("TButton", "ButtonClicked"));
    EXPECT_NE(form.OkButton, nullptr);
    EXPECT_EQ(RegisteredClassNames(), (std::vector<std::string>{"TTestForm", "TButton", "TEdit"}));
}
