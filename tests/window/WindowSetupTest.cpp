/*
 * Tests how window creation turns the files found in the start directory into the state of the
 * form and of the shared Quorix record. Each test hands a QuorixWindow either file contents by
 * name or a function that prepares its start directory, and then checks the controls, the Quorix
 * flags and, with Handlers::kRecorded, the order of the handlers that ran. ModalAnswer answers
 * every modal box that appears and records its title, text and details. A picture or settings file
 * that cannot be used must end creation with a single "Critical Error" box, and a second copy must
 * end before it reads anything.
 */
#include "ModalAnswer.h"
#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "RunLengthFiles.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "application/TApplication.h"
#include "controls/ComponentWidgets.h"
#include "controls/TBitmap.h"
#include "controls/TButton.h"
#include "controls/TCheckBox.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TImage.h"
#include "controls/TRadioGroup.h"
#include "controls/TTabbedNotebook.h"
#include "system/SingleInstance.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The texts one per line, as the test output shows them.
std::string Lines(const QStringList& texts)
{
    return texts.join(QLatin1Char('\n')).toStdString();
}

// Start files made of one settings file named Quorix.ini with the given text.
std::map<std::string, std::string> WithSettings(const std::string& ini)
{
    return {{"Quorix.ini", ini}};
}

// Encodes a width by height image of one colour as BMP bytes in memory through a QBuffer, so a
// test can place a readable picture among the start files.
std::string BitmapBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

// Reads the help file from the source tree; an empty result means it could not be opened, which
// the help test asserts against.
std::string ShippedHelpFile()
{
    QFile file(QStringLiteral(QUORIX_SOURCE_DIR "/resources/Quorix.HLP"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The first visible QTextBrowser among the top-level widgets is taken as the shown help; nullptr
// means no help is on the screen.
QTextBrowser* VisibleHelpBrowser()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(widget); browser && browser->isVisible())
            return browser;
    }
    return nullptr;
}

TEST(WindowSetupTest, FirstPageAndButtonsFollowTheStoredSettings)
{
    // The cases show the rule: page 0 and the scan button need both a stored URI and a scanimage
    // path, and preview needs nconvert as well. Paths that do not exist still enable both buttons,
    // so only whether a value is stored counts here.
    struct Case {
        const char* what;
        std::optional<std::string> ini;
        int page;
        bool scanEnabled;
        bool previewEnabled;
    };
    const std::vector<Case> cases = {
        {"no settings file", std::nullopt, 1, false, false},
        {"URI and scanimage, no nconvert", "[Quorix]\nscanURI=test:0\nscanimagePath=/usr/bin/scanimage\n", 0, true,
         false},
        {"URI, scanimage and nconvert that do not exist",
         "[Quorix]\nscanURI=test:0\nscanimagePath=/missing/scanimage\nncvrtPath=/missing/nconvert\n", 0, true, true},
        {"scanimage and nconvert without a URI",
         "[Quorix]\nscanimagePath=/usr/bin/scanimage\nncvrtPath=/usr/bin/nconvert\n", 1, false, false},
        {"URI and nconvert without scanimage", "[Quorix]\nscanURI=test:0\nncvrtPath=/usr/bin/nconvert\n", 1, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuorixWindow window(c.ini ? WithSettings(*c.ini) : std::map<std::string, std::string>{});
        TForm1* form = window.Form();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->TabbedNotebook1->PageIndex(), c.page);
        EXPECT_EQ(form->ScanButton->Enabled(), c.scanEnabled);
        EXPECT_EQ(form->PreViewButton->Enabled(), c.previewEnabled);
        // In no case does set-up load a preview.
        EXPECT_FALSE(Quorix.previewLoaded);
    }
}

TEST(WindowSetupTest, FirstStartShowsTheDefaults)
{
    QuorixWindow window;
    TForm1* form = window.Form();
    ASSERT_NE(form, nullptr);
    // The stored start directory is the directory path with a trailing slash.
    EXPECT_EQ(Quorix.startDir.str(), window.StartDir().path().toStdString() + "/");
    EXPECT_EQ(form->nconvertPath->Text(), "");
    EXPECT_EQ(form->sanePath->Text(), "");
    EXPECT_EQ(form->ScannerURI->Text(), "");
    EXPECT_EQ(form->ViewerPath->Text(), "");
    EXPECT_EQ(form->ModeRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(form->ModeRadioGroup->Items().at(0), "Color");
    // Checks the radio button itself as well as the index, so that item 0 is truly shown as
    // chosen.
    EXPECT_TRUE(RadioButtonOf(*form->ModeRadioGroup, 0)->isChecked());
    EXPECT_EQ(form->ScanResComboBox->Text(), "300");
    EXPECT_FALSE(form->ViewerCheckBox->Enabled());
    EXPECT_FALSE(form->ViewerCheckBox->Checked());
    EXPECT_TRUE(form->Image1->Bitmap().Empty());
    EXPECT_FALSE(Quorix.ncvrtFound || Quorix.scanimageFound || Quorix.uriGiven);
}

TEST(WindowSetupTest, StoredSettingsFillTheSettingsPage)
{
    // A resolution that is not a number ("abc") and a viewer path with a space are both taken as
    // stored text.
    QuorixWindow window(WithSettings("[Quorix]\n"
                                     "ncvrtPath=/opt/nc/nconvert\n"
                                     "scanimagePath=/usr/bin/scanimage\n"
                                     "scanURI=test:0\n"
                                     "scanMode=1\n"
                                     "scanRes=abc\n"
                                     "ViewPath=/usr/bin/my viewer\n"
                                     "ScanToViewer=1\n"));
    TForm1* form = window.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->nconvertPath->Text(), "/opt/nc/nconvert");
    EXPECT_EQ(form->sanePath->Text(), "/usr/bin/scanimage");
    EXPECT_EQ(form->ScannerURI->Text(), "test:0");
    EXPECT_EQ(form->ModeRadioGroup->ItemIndex(), 1);
    EXPECT_EQ(form->ScanResComboBox->Text(), "abc");
    EXPECT_EQ(form->ViewerPath->Text(), "/usr/bin/my viewer");
    // The box is enabled because a viewer path is stored, and it is ticked because the flag is 1.
    EXPECT_TRUE(form->ViewerCheckBox->Enabled());
    EXPECT_TRUE(form->ViewerCheckBox->Checked());

    // The texts stay as stored once the controls are on the screen.
    window.Show();
    EXPECT_EQ(form->ScanResComboBox->Text(), "abc");
    EXPECT_EQ(form->ScannerURI->Text(), "test:0");
}

TEST(WindowSetupTest, ViewerCheckBoxFollowsViewerPathAndStoredFlag)
{
    struct Case {
        const char* what;
        std::string ini;
        bool enabled;
        bool checked;
    };
    // Enabled only when a viewer path is stored, ticked only when the flag's low 16 bits equal 1:
    // 65537 is 0x10001, so it ticks, while 2 does not. Without a viewer, flag 1 leaves the box
    // unticked.
    const std::vector<Case> cases = {
        {"flag 1 without a viewer", "[Quorix]\nScanToViewer=1\n", false, false},
        {"flag 1 with a viewer", "[Quorix]\nViewPath=/usr/bin/eog\nScanToViewer=1\n", true, true},
        {"flag 2 with a viewer", "[Quorix]\nViewPath=/usr/bin/eog\nScanToViewer=2\n", true, false},
        {"flag 65537 keeps its low 16 bits: 1", "[Quorix]\nViewPath=/usr/bin/eog\nScanToViewer=65537\n", true,
         true},
        {"no flag with a viewer", "[Quorix]\nViewPath=/usr/bin/eog\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuorixWindow window(WithSettings(c.ini));
        ASSERT_NE(window.Form(), nullptr);
        EXPECT_EQ(window.Form()->ViewerCheckBox->Enabled(), c.enabled);
        EXPECT_EQ(window.Form()->ViewerCheckBox->Checked(), c.checked);
    }
}

TEST(WindowSetupTest, ModeIndexIsClampedWhileScanModeKeepsTheStoredValue)
{
    struct Case {
        const char* stored;
        std::int16_t scanMode;
        int itemIndex;
    };
    // scanMode keeps the low 16 bits as a signed value: 65537 gives 1, and 40000 gives 40000 -
    // 65536 = -25536. The item index is clamped: 5 becomes 2, and any negative value becomes -1,
    // which checks no button.
    const std::vector<Case> cases = {
        {"0", 0, 0},
        {"2", 2, 2},
        {"5", 5, 2},
        {"-3", -3, -1},
        {"65537", 1, 1},
        {"40000", -25536, -1},
        {"-1", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("scanMode=") + c.stored);
        QuorixWindow window(WithSettings(std::string("[Quorix]\nscanMode=") + c.stored + "\n"));
        TForm1* form = window.Form();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(Quorix.scanMode, c.scanMode);
        EXPECT_EQ(form->ModeRadioGroup->ItemIndex(), c.itemIndex);
        // Exactly the button at the clamped index is checked, and no button is checked for -1.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(RadioButtonOf(*form->ModeRadioGroup, i)->isChecked(), i == c.itemIndex) << "button " << i;
    }
    // The label of the third item is checked once, in a window whose stored mode is clamped to it.
    QuorixWindow lineArt(WithSettings("[Quorix]\nscanMode=5\n"));
    ASSERT_NE(lineArt.Form(), nullptr);
    EXPECT_EQ(lineArt.Form()->ModeRadioGroup->Items().at(2), "Line Art");
}

// A normal run: the three handlers of the window, each once and in this
// order, and none of the controls' handlers, although set-up writes into them.
TEST(WindowSetupTest, NormalRunRunsOnlyTheWindowsOwnHandlersInOrder)
{
    // These settings fill every control, so set-up writes into all of them, while kRecorded logs
    // the name of each handler that runs.
    QuorixWindow window(
        [](const QDir& startDir) {
            WriteFile(startDir.filePath(QStringLiteral("Quorix.ini")).toStdString(),
                      "[Quorix]\nncvrtPath=/usr/bin/nconvert\nscanimagePath=/usr/bin/scanimage\nscanURI=test:0\n"
                      "scanMode=2\nscanRes=150\nViewPath=/usr/bin/eog\nScanToViewer=1\n");
        },
        QuorixWindow::Handlers::kRecorded);
    ASSERT_NE(window.Form(), nullptr);
    EXPECT_EQ(window.Calls(), std::vector<std::string>{"FORM1ONCREATE"});

    // Shown on the screen, with every event that the showing queued handled.
    window.Show();
    // Waiting for exposure and then processing events lets any handler queued by the showing run
    // before Calls is compared, so a late handler would not be missed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(*window.Form())));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Calls(), (std::vector<std::string>{"FORM1ONCREATE", "FORM1ONSETUPSHOW"}));
    EXPECT_EQ(window.Form()->ScannerURI->Text(), "test:0");
    EXPECT_EQ(window.Form()->ScanResComboBox->Text(), "150");

    ASSERT_TRUE(window.Close());
    EXPECT_EQ(window.Calls(), (std::vector<std::string>{"FORM1ONCREATE", "FORM1ONSETUPSHOW", "FORM1ONCLOSE"}));
    // No end code is recorded: the close ends the window, not the program.
    EXPECT_FALSE(window.EndedWith().has_value());
}

TEST(WindowSetupTest, ReadablePictureIsShownAndIsNoPreview)
{
    // Only a picture file is given; its 40 by 30 size must reach Image1.
    QuorixWindow window({{"Quorix.bmp", BitmapBytes(40, 30)}});
    TForm1* form = window.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Image1->Bitmap().Width(), 40);
    EXPECT_EQ(form->Image1->Bitmap().Height(), 30);
    EXPECT_FALSE(Quorix.previewLoaded);

    window.Show();
    // Page 0 holds the image. A drag from (20,20) to (120,200) over a picture that is no preview
    // must select no area.
    form->TabbedNotebook1->SetPageIndex(0);
    QWidget* image = WidgetOf(*form->Image1);
    QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(image, QPoint(120, 200));
    QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, QPoint(120, 200));
    EXPECT_FALSE(Quorix.areaSelected);
}

// Where the picture lies in the start directory.
std::string PicturePath(const QDir& startDir)
{
    return startDir.filePath(QStringLiteral("Quorix.bmp")).toStdString();
}

// A sparse file: its length passes the limit, while it takes no room on disk.
void MakeOversizedPicture(const QDir& startDir)
{
    // The start is a real 4 by 4 bitmap, so only its length is at fault; resize grows the file to
    // one byte past the limit.
    WriteFile(PicturePath(startDir), BitmapBytes(4, 4));
    ASSERT_TRUE(QFile::resize(QString::fromStdString(PicturePath(startDir)), TBitmap::kLargestFile + 1));
}

// Only a regular file is read as a picture. A pipe that no one writes to, a
// device without end and a file past the size limit end the window's creation
// as a folder does, without a wait and without reading them. A bitmap that
// ends before its pixels do counts as no picture, as a preview does.
TEST(WindowSetupTest, PictureThatCannotBeLoadedEndsWindowCreation)
{
    struct Case {
        const char* what;
        std::function<void(const QDir&)> prepare;
        const char* message;
    };
    // One message is shared by every case that the stream refuses to open: a directory, a pipe, a
    // link to a device and an oversized file.
    const char* const kOpenError = "TStream open error exception (EStreamOpenError) occured";
    const std::vector<Case> cases = {
        {"not a picture", [](const QDir& dir) { WriteFile(PicturePath(dir), "BM this is no bitmap"); },
         "Invalid Bitmap format exception (EInvalidBitmap) occured"},
        {"a bitmap cut short, which Qt's reader alone would take",
         [](const QDir& dir) {
             // Dropping the last byte leaves the pixel data one byte short of what the header
             // promises.
             const std::string whole = BitmapBytes(40, 30);
             WriteFile(PicturePath(dir), whole.substr(0, whole.size() - 1));
         },
         "Invalid Bitmap format exception (EInvalidBitmap) occured"},
        {"a run-length bitmap without its end, which Qt's reader alone would take",
         [](const QDir& dir) { WriteFile(PicturePath(dir), RunLengthRowsWithoutEnd(40, 30, 15, 7)); },
         "Invalid Bitmap format exception (EInvalidBitmap) occured"},
        {"a directory", [](const QDir& dir) { ASSERT_TRUE(dir.mkdir(QStringLiteral("Quorix.bmp"))); }, kOpenError},
        {"a named pipe",
         [](const QDir& dir) {
             // A pipe with no writer would block a read, so the test would hang if the file were
             // opened.
             ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Quorix.bmp"))).constData(), 0644), 0);
         },
         kOpenError},
        {"a link to /dev/zero",
         [](const QDir& dir) {
             // The link points at a device whose reads never end.
             ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("Quorix.bmp"))));
         },
         kOpenError},
        {"a file past the size limit", MakeOversizedPicture, kOpenError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswer answer(ModalAnswer::PressButton(QStringLiteral("&No")));
        QuorixWindow window(c.prepare, QuorixWindow::Handlers::kRecorded);
        EXPECT_EQ(window.Form(), nullptr);
        // A failed creation leaves no main form behind.
        EXPECT_EQ(Application->MainForm(), nullptr);
        EXPECT_EQ(Lines(answer.Titles()), Lines({QStringLiteral("Critical Error")}));
        ASSERT_EQ(answer.Texts().size(), 1);
        // The text begins with the exception message followed by " at $".
        EXPECT_TRUE(answer.Texts().front().startsWith(QString::fromLatin1(c.message) + QStringLiteral(" at $")))
            << answer.Texts().front().toStdString();
        EXPECT_EQ(window.Calls(), std::vector<std::string>{"FORM1ONCREATE"});
        EXPECT_FALSE(Quorix.previewLoaded);
        EXPECT_FALSE(window.EndedWith().has_value());
        // The settings were opened but nothing is written into them.
        EXPECT_EQ(QFileInfo(window.StartPath(QStringLiteral("Quorix.ini"))).size(), 0);
    }
}

// The limit is the limit: a picture file of exactly that length is read.
TEST(WindowSetupTest, PictureFileOfTheLargestLengthIsRead)
{
    ModalAnswer answer(ModalAnswer::PressButton(QStringLiteral("&No")));
    // The oversized picture is shrunk back to exactly kLargestFile bytes; its header still
    // describes 4 by 4 pixels, so the width reads 4.
    QuorixWindow window([](const QDir& startDir) {
        MakeOversizedPicture(startDir);
        ASSERT_TRUE(QFile::resize(startDir.filePath(QStringLiteral("Quorix.bmp")), TBitmap::kLargestFile));
    });
    ASSERT_NE(window.Form(), nullptr);
    // Any box that did appear is listed in the failure message.
    EXPECT_EQ(answer.Count(), 0) << Lines(answer.Texts());
    EXPECT_EQ(window.Form()->Image1->Bitmap().Width(), 4);
}

TEST(WindowSetupTest, PictureErrorAnsweredYesEndsTheProgram)
{
    // Accept answers every box: yes to the critical error brings a second box, "Exception
    // occured", and the program ends with code 0.
    ModalAnswer answer(ModalAnswer::Accept());
    QuorixWindow window([](const QDir& startDir) { ASSERT_TRUE(startDir.mkdir(QStringLiteral("Quorix.bmp"))); });
    EXPECT_EQ(window.Form(), nullptr);
    EXPECT_EQ(Lines(answer.Titles()), Lines({QStringLiteral("Critical Error"), QStringLiteral("Exception occured")}));
    EXPECT_EQ(window.EndedWith(), 0);
}

TEST(WindowSetupTest, SecondCopyEndsAtOnceTouchingNothing)
{
    int raiseRequests = 0;
    // The process id keeps this instance name apart from those of other test runs.
    const std::string name = "QUORIX-SECOND-COPY-TEST-" + std::to_string(QCoreApplication::applicationPid());
    // The callback counts the raise requests that a second copy sends to the first.
    SingleInstance first([&raiseRequests] { ++raiseRequests; }, name);
    ASSERT_TRUE(first.IsFirst());

    // Both names are directories, so any read of them would show an error box; the test expects
    // none.
    QuorixWindow second(
        [](const QDir& startDir) {
            // Reading either would end the window's creation with an error box.
            ASSERT_TRUE(startDir.mkdir(QStringLiteral("Quorix.ini")));
            ASSERT_TRUE(startDir.mkdir(QStringLiteral("Quorix.bmp")));
        },
        QuorixWindow::Handlers::kRecorded, name);
    // The second copy ends with code 1 after its create handler alone, with no start directory set
    // and no settings file opened.
    EXPECT_EQ(second.EndedWith(), 1);
    EXPECT_EQ(second.Calls(), std::vector<std::string>{"FORM1ONCREATE"});
    EXPECT_TRUE(Quorix.startDir.empty());
    EXPECT_EQ(Quorix.settingsFile, nullptr);
    EXPECT_TRUE(QFileInfo(second.StartPath(QStringLiteral("Quorix.ini"))).isDir());
    // The raise request arrives asynchronously, so the count is polled rather than read at once.
    EXPECT_TRUE(QTest::qWaitFor([&raiseRequests] { return raiseRequests == 1; }));
}

TEST(WindowSetupTest, HelpButtonShowsTheHelpContents)
{
    const std::string help = ShippedHelpFile();
    // Without the shipped help file, the test would check an empty help.
    ASSERT_FALSE(help.empty());
    QuorixWindow window({{"Quorix.HLP", help}});
    ASSERT_NE(window.Form(), nullptr);
    // Help is attached only once the window is shown.
    EXPECT_FALSE(Application->HasHelp());

    window.Show();
    ASSERT_TRUE(Application->HasHelp());
    QTest::mouseClick(WidgetOf(*window.Form()->HelpButton), Qt::LeftButton);
    QTextBrowser* browser = VisibleHelpBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Quorix V1.0 Help")));
    browser->close();
}

TEST(WindowSetupTest, HelpThatCannotBeFoundIsReportedAndTheProgramGoesOn)
{
    QuorixWindow window;
    ASSERT_NE(window.Form(), nullptr);
    window.Show();

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Record wraps Accept: it notes the icon of each message box and then accepts it.
    ModalAnswer answer(ModalAnswer::Record(
        [&icon](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                icon = box->icon();
        },
        ModalAnswer::Accept()));
    // The error box appears during this call, since the expectations follow it without any wait.
    Application->SetHelpFile("Missing.HLP");
    EXPECT_EQ(Lines(answer.Titles()), Lines({QStringLiteral("Error")}));
    EXPECT_EQ(Lines(answer.Texts()), Lines({QStringLiteral("Application failed to initialize help. (Missing.HLP)")}));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_FALSE(Application->HasHelp());

    // With no help set, a click on Help shows no browser and leaves the window open.
    QTest::mouseClick(WidgetOf(*window.Form()->HelpButton), Qt::LeftButton);
    EXPECT_EQ(VisibleHelpBrowser(), nullptr);
    EXPECT_TRUE(WidgetOf(*window.Form())->isVisible());
    EXPECT_TRUE(window.Close());
}

}
