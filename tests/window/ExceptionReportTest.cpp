/*
 * Tests how an exception from an event handler or from form creation is reported: a "Critical
 * Error" box asks whether to end the program, and on Yes an "Exception occured" box follows before
 * the program ends with code 0. The fixture writes the failing form's design to a temporary file
 * and registers it, swaps in a program-end handler that records the exit code instead of ending
 * the process, and installs a fresh TApplication as the global Application. ModalAnswer answers
 * each modal box as it appears and records its title, text and detail. TFailingForm throws on its
 * first button click and, while failCreate is set, while it is created.
 */
#include "ModalAnswer.h"
#include "application/ClassRegistry.h"
#include "application/DesignReader.h"
#include "application/TApplication.h"
#include "application/TForm.h"
#include "base/ExceptionReport.h"
#include "base/Exceptions.h"
#include "controls/ComponentWidgets.h"
#include "controls/TButton.h"

#include <QPushButton>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A form whose button handler and creation handler fail on demand.
class TFailingForm : public TForm {
public:
    static constexpr const char* StaticClassName = "TFailingForm";
    const char* ClassName() const override { return StaticClassName; }

    // Static so the creation handler, which captures nothing, can read it; SetUp sets it back to
    // false because it outlives each test.
    static inline bool failCreate = false;

    std::vector<TPublishedMethod> PublishedMethods() override
    {
        return {
            {"BUTTONCLICKED", TNotifyEvent([this](TObject*) {
                 ++clicks;
                 // Only the first click throws, so a second click shows that the window still
                 // works after No.
                 if (clicks == 1)
                     throw EInvalidBitmap(0x1234ABCD);
             })},
            {"FORMCREATED", TNotifyEvent([](TObject*) {
                 if (failCreate)
                     throw EFOpenError(0x00C0FFEE);
             })},
        };
    }
    std::vector<TPublishedField> PublishedFields() override
    {
        return {{"OkButton", [this](TComponent* c) { return (OkButton = dynamic_cast<TButton*>(c)) != nullptr; }}};
    }

    TButton* OkButton = nullptr;
    int clicks = 0;
};

const char* kDesign = R"({"class": "TFailingForm", "name": "FailingForm",
    "properties": {"Caption": "Failing", "Width": 200, "Height": 100, "ClientWidth": 190, "ClientHeight": 80},
    "events": {"OnCreate": "FormCreated"},
    "components": [{"class": "TButton", "name": "OkButton",
                    "properties": {"Left": 10, "Bottom": 10, "Width": 80, "Height": 30, "Caption": "~Ok"},
                    "events": {"OnClick": "ButtonClicked"}}]})";

class ExceptionReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearClassRegistry();
        RegisterClasses({ClassOf<TFailingForm>(), ClassOf<TButton>()});
        // The file is opened, written and flushed before it is registered, so the design text is
        // on disk when a form is created.
        ASSERT_TRUE(designFile_.open());
        designFile_.write(kDesign);
        designFile_.flush();
        // Registered under the form's class name, which is how CreateForm finds this design.
        RegisterFormDesign(TFailingForm::StaticClassName, designFile_.fileName().toStdString());
        // Records the code instead of ending the test process; endedWith_ stays empty unless an
        // end is asked for.
        SetProgramEndHandler([this](int code) { endedWith_ = code; });
        application_ = std::make_unique<TApplication>("QUORIX-REPORT-TEST-" + std::to_string(::getpid()));
        Application = application_.get();
        TFailingForm::failCreate = false;
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the application goes first, then the global that
        // points to it.
        application_.reset();
        Application = nullptr;
        SetProgramEndHandler(nullptr);
        ClearClassRegistry();
    }

    // Presses the underlying push button, so OnClick runs as on a user's click.
    static void Click(TButton* button) { static_cast<QPushButton*>(WidgetOf(*button))->click(); }

    QTemporaryFile designFile_;
    std::unique_ptr<TApplication> application_;
    std::optional<int> endedWith_;
};

}

TEST_F(ExceptionReportTest, BoxTextsCarryMessageAddressAndQuestion)
{
    // The address shows as eight hex digits after $, e.g. 0x0000BEEF gives $0000BEEF, and the
    // lines are joined with \r\n.
    EXPECT_EQ(CriticalErrorText("Oops", 0x1234ABCD), "Oops at $1234ABCD !\r\nTerminate program ?");
    EXPECT_EQ(TerminationText("Oops", 0x0000BEEF), "Exception occured: Oops at $0000BEEF\r\nProgram is terminated.");
    // With no address the " at $..." part is left out.
    EXPECT_EQ(TerminationText("Oops", std::nullopt), "Exception occured: Oops\r\nProgram is terminated.");
    // A 300-character message is cut so each whole text is 255 characters.
    EXPECT_EQ(CriticalErrorText(std::string(300, 'm'), 1).size(), 255u);
    EXPECT_EQ(TerminationText(std::string(300, 'm'), 1).size(), 255u);
}

TEST_F(ExceptionReportTest, HandlerErrorAnsweredNoLeavesTheWindowWorking)
{
    TFailingForm* form = nullptr;
    Application->CreateForm(form);
    ASSERT_NE(form, nullptr);

    ModalAnswer answer(ModalAnswer::PressButton("&No"));
    Click(form->OkButton);
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Titles().front(), "Critical Error");
    // The shown box text has \n where CriticalErrorText returns \r\n.
    EXPECT_EQ(answer.Texts().front(),
              "Invalid Bitmap format exception (EInvalidBitmap) occured at $1234ABCD !\nTerminate program ?");
    EXPECT_FALSE(endedWith_);

    Click(form->OkButton);
    EXPECT_EQ(form->clicks, 2);
    // The second click ran its handler without throwing, so no new box appeared.
    EXPECT_EQ(answer.Count(), 1);
}

TEST_F(ExceptionReportTest, HandlerErrorAnsweredYesEndsTheProgramWithExitCodeZero)
{
    TFailingForm* form = nullptr;
    Application->CreateForm(form);
    ASSERT_NE(form, nullptr);

    // Chooses by title: Yes in the "Critical Error" box and OK in the "Exception occured" box that
    // follows.
    ModalAnswer answer([](QWidget* modal) {
        const QString yesOrOk = modal->windowTitle() == "Critical Error" ? "&Yes" : "OK";
        ModalAnswer::PressButton(yesOrOk)(modal);
    });
    Click(form->OkButton);
    ASSERT_EQ(answer.Count(), 2);
    EXPECT_EQ(answer.Titles()[1], "Exception occured");
    EXPECT_EQ(answer.Texts()[1],
              "Exception occured: Invalid Bitmap format exception (EInvalidBitmap) occured at $1234ABCD\n"
              "Program is terminated.");
    EXPECT_EQ(endedWith_, 0);
}

TEST_F(ExceptionReportTest, CreationErrorAnsweredNoLeavesNoWindow)
{
    TFailingForm::failCreate = true;
    TFailingForm* form = nullptr;
    // The answer must be set up before CreateForm, since the box opens during creation.
    ModalAnswer answer(ModalAnswer::PressButton("&No"));
    Application->CreateForm(form);

    // A failed creation leaves the form pointer null and sets no main form.
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Titles().front(), "Critical Error");
    Application->Run();   // returns at once: there is no main form
    EXPECT_FALSE(endedWith_);
}

TEST_F(ExceptionReportTest, CreationErrorAnsweredYesEndsWithTheSecondBoxAndExitCodeZero)
{
    TFailingForm::failCreate = true;
    TFailingForm* form = nullptr;
    ModalAnswer answer([](QWidget* modal) {
        ModalAnswer::PressButton(modal->windowTitle() == "Critical Error" ? "&Yes" : "OK")(modal);
    });
    Application->CreateForm(form);

    EXPECT_EQ(form, nullptr);
    ASSERT_EQ(answer.Count(), 2);
    EXPECT_EQ(answer.Titles()[1], "Exception occured");
    EXPECT_EQ(endedWith_, 0);
}

// What the message cannot say (the file and the system's reason) stands
// below the text of both boxes, whole, while their own texts keep the words
// and the cut at 255 characters.
TEST_F(ExceptionReportTest, TheDetailStandsWholeBelowBothBoxes)
{
    // A file name of over 300 characters, too long for the 255-character box texts.
    const std::string longName = "/" + std::string(300, 'd') + "/Quorix.ini";
    ModalAnswer answer([](QWidget* modal) {
        ModalAnswer::PressButton(modal->windowTitle() == "Critical Error" ? "&Yes" : "OK")(modal);
    });
    // With the thrown exception answered Yes, DispatchEvent returns false.
    EXPECT_FALSE(DispatchEvent(
        [&] { throw EIniFileError("Write Error.", 0x00401000, longName + "\rNo space left on device"); }));

    ASSERT_EQ(answer.Count(), 2);
    EXPECT_EQ(answer.Texts()[0], "Write Error. at $00401000 !\nTerminate program ?");
    EXPECT_EQ(answer.Texts()[1], "Exception occured: Write Error. at $00401000\nProgram is terminated.");
    // Each box's detail holds the file name whole, with the \r shown as \n.
    for (const QString& detail : answer.Details())
        EXPECT_EQ(detail.toStdString(), longName + "\nNo space left on device");
    EXPECT_EQ(endedWith_, 0);
}
