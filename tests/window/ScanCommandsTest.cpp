#include "ModalAnswer.h"
#include "PrivateMounts.h"
#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "RunLengthFiles.h"
#include "ScanFixture.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "controls/ComponentWidgets.h"
#include "controls/TButton.h"
#include "controls/TCheckBox.h"
#include "controls/TImage.h"
#include "controls/TRadioGroup.h"
#include "dialogs/TOpenDialog.h"
#include "system/PathOps.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Arguments = std::vector<std::string>;

const QString kSaveTitle = QStringLiteral("Save scanned image as...");
const Arguments kConvertOptions = {"-quiet", "-out", "bmp", "-resize", "430", "592"};

std::string WithoutClosingSlash(const std::string& folder)
{
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

Arguments ConvertArguments(const std::string& pnm)
{
    Arguments arguments = kConvertOptions;
    arguments.push_back(pnm);
    return arguments;
}

// Every test starts with a window in its own start folder, a fake scanimage
// in a folder whose name holds a blank, and a converter that records its
// arguments before the real stand-in converts.
class ScanCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenToEveryone(Dir());
        OpenToEveryone(StartDir());
        fs::create_directories(Bin());
        fs::create_directories(Dir() + "/scans");
        OpenToEveryone(Dir() + "/scans");
        // The copy keeps the build's mode, which a strict umask leaves to its owner alone.
        fs::copy_file(NCONVERT_STANDIN, Dir() + "/nconvert-standin");
        LetEveryoneRun(Dir() + "/nconvert-standin");
        Reset();
    }

    // The fakes and the program state as every test begins, no program run yet.
    void Reset()
    {
        for (const char* program : {"scanimage", "nconvert", "viewer"})
            fs::remove(Record(program));
        WriteFakeScanimage(Bin() + "scanimage", Record("scanimage"));
        WriteRecordingProgram(Dir() + "/nconvert", Record("nconvert"), Dir() + "/nconvert-standin");
        Quorix.scanimagePath = Bin() + "scanimage";
        Quorix.ncvrtPath = Dir() + "/nconvert";
        Quorix.ViewPath = "";
        Quorix.scanURI = "my scanner";
        Quorix.scanRes = "300";
        Quorix.startDir = StartDir();
        Quorix.previewLoaded = false;
        Form()->ModeRadioGroup->SetItemIndex(0);
        Form()->ViewerCheckBox->SetChecked(false);
    }

    TForm1* Form() const { return window_.Form(); }
    std::string Dir() const { return dir_.Path().string(); }
    std::string Bin() const { return Dir() + "/sane bin/"; }
    std::string StartDir() const { return PhysicalPath(window_.StartDir().path().toStdString()) + "/"; }
    std::string Record(const std::string& program) const { return Dir() + "/" + program + ".record"; }
    std::string Output(const std::string& name) const { return Dir() + "/scans/" + name; }
    bool Ran(const std::string& program) const { return fs::exists(Record(program)); }
    std::string CurrentDir() const { return fs::current_path().string(); }

    // A viewer that records what it was given, named in the program state.
    // From here on a program started without waiting stays a child of the
    // test process, so that the watch tells at once whether a viewer was started.
    void UseRecordingViewer()
    {
        viewerWatch_.emplace();
        ASSERT_TRUE(viewerWatch_->Active());
        WriteRecordingProgram(Dir() + "/viewer", Record("viewer"));
        Quorix.ViewPath = Dir() + "/viewer";
    }

    void Click(TButton* button)
    {
        if (!shown_)
            window_.Show();
        shown_ = true;
        button->SetEnabled(true);
        QTest::mouseClick(WidgetOf(*button), Qt::LeftButton);
    }

    // Scans into the file, answering the save dialog (and the question to
    // replace it, when it exists) and every box after it.
    ModalAnswer::Action SaveAs(const std::string& path) const
    {
        return SaveAsAndConfirm(QString::fromStdString(path));
    }

    QuorixWindow window_;
    TestFolder dir_;
    bool shown_ = false;
    std::optional<DetachedProgramWatch> viewerWatch_;
};

TEST_F(ScanCommandsTest, PreviewRunsScanimageInItsFolderAndConvertsFromTheStartFolder)
{
    WriteFakeScanimage(Bin() + "scanimage", Record("scanimage"),
                       {"if [ -e preview.pnm ] || [ -e preview.bmp ]; then touch ../stale-work-files; fi", "", 0});
    WriteFile(Bin() + "preview.pnm", "stale");
    WriteFile(Bin() + "preview.bmp", "stale");
    Form()->ModeRadioGroup->SetItemIndex(2);
    Quorix.areaSelected = true;

    ModalAnswer answer(ModalAnswer::Accept());
    Click(Form()->PreViewButton);

    const auto scanimage = ReadRecord(Record("scanimage"));
    ASSERT_TRUE(scanimage);
    EXPECT_EQ(scanimage->workingDir, WithoutClosingSlash(Bin()));
    EXPECT_EQ(scanimage->arguments, (Arguments {"-d", "my scanner", "--mode", "color", "--resolution", "100"}));
    EXPECT_FALSE(fs::exists(Dir() + "/stale-work-files")) << "the work files were not deleted before the run";

    const auto converter = ReadRecord(Record("nconvert"));
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->workingDir, WithoutClosingSlash(StartDir()));
    EXPECT_EQ(converter->arguments, ConvertArguments(Bin() + "preview.pnm"));

    EXPECT_EQ(Form()->Image1->Bitmap().Width(), 430);
    EXPECT_EQ(Form()->Image1->Bitmap().Height(), 592);
    EXPECT_TRUE(Quorix.previewLoaded);
    EXPECT_EQ(Quorix.scanimageDir.str(), Bin());
    EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
    EXPECT_EQ(answer.Count(), 0) << answer.Texts().join(" | ").toStdString();
}

TEST_F(ScanCommandsTest, APreviewKeepsTheSelectedAreaForTheNextScan)
{
    Quorix.areaSelected = true;
    Quorix.scanArea = {20, 500, 120, 300};
    Quorix.areaLeft = "10";
    Quorix.areaTop = "46";
    Quorix.areaWidth = "50";
    Quorix.areaHeight = "100";

    ModalAnswer answer(SaveAs(Output("area.pnm")));
    Form()->DOSCAN('P');
    ASSERT_TRUE(Quorix.previewLoaded);
    EXPECT_TRUE(Quorix.areaSelected);
    EXPECT_EQ(Quorix.scanArea.left, 20);
    EXPECT_EQ(Quorix.scanArea.top, 500);
    EXPECT_EQ(Quorix.scanArea.right, 120);
    EXPECT_EQ(Quorix.scanArea.bottom, 300);

    Form()->DOSCAN('S');
    const auto scanimage = ReadRecord(Record("scanimage"));
    ASSERT_TRUE(scanimage);
    EXPECT_EQ(scanimage->arguments, (Arguments {"-d", "my scanner", "--mode", "color", "-l", "10", "-t", "46", "-x",
                                                "50", "-y", "100", "--resolution", "300"}));
}

struct TScanCase {
    std::string what;
    int modeIndex;
    bool areaSelected;
    std::string resolution;
    Arguments expected;
};

TEST_F(ScanCommandsTest, AScanPassesModeAreaAndResolutionAndSaysWhereTheFileIs)
{
    Quorix.areaLeft = "5";
    Quorix.areaTop = "7";
    Quorix.areaWidth = "100";
    Quorix.areaHeight = "120";
    Quorix.scanMode = 0;   // the radio group decides, not the stored mode
    const std::vector<TScanCase> cases = {
        {"colour, whole bed", 0, false, "300", {"-d", "my scanner", "--mode", "color", "--resolution", "300"}},
        {"grey with area", 1, true, "150",
         {"-d", "my scanner", "--mode", "gray", "-l", "5", "-t", "7", "-x", "100", "-y", "120", "--resolution", "150"}},
        {"line art, typed resolution", 2, false, "250",
         {"-d", "my scanner", "--mode", "lineart", "--resolution", "250"}},
    };
    const std::string output = Output("page 1.pnm");
    for (const TScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Record("scanimage"));
        Form()->ModeRadioGroup->SetItemIndex(c.modeIndex);
        Quorix.areaSelected = c.areaSelected;
        Quorix.scanRes = c.resolution;

        ModalAnswer answer(SaveAs(output));
        Click(Form()->ScanButton);

        const auto scanimage = ReadRecord(Record("scanimage"));
        ASSERT_TRUE(scanimage);
        EXPECT_EQ(scanimage->workingDir, WithoutClosingSlash(Bin()));
        EXPECT_EQ(scanimage->arguments, c.expected);
        EXPECT_EQ(ReadFile(output).substr(0, 2), "P3");
        EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
        ASSERT_FALSE(answer.Texts().isEmpty());
        EXPECT_EQ(answer.Titles().constLast(), QStringLiteral("Information"));
        EXPECT_EQ(answer.Texts().constLast().toStdString(), "Scan completed and saved to file:\n" + output);
    }
}

TEST_F(ScanCommandsTest, TheViewerGetsTheFileAsOneArgumentAndNoBoxIsShown)
{
    UseRecordingViewer();
    Form()->ViewerCheckBox->SetChecked(true);
    const std::string output = Output("my page.pnm");

    ModalAnswer answer(SaveAs(output));
    Form()->DOSCAN('S');

    ASSERT_TRUE(AppearsWithin(Record("viewer"), std::chrono::seconds(10)));
    EXPECT_EQ(ReadRecord(Record("viewer"))->arguments, Arguments {output});
    EXPECT_EQ(answer.Titles(), QStringList {kSaveTitle});
}

TEST_F(ScanCommandsTest, ACancelledSaveDialogRunsNothingButTheFolderIsTakenAgain)
{
    Quorix.scanimageDir = "/elsewhere/";
    Form()->SaveDialog1->Title = "old";
    Form()->SaveDialog1->FileName = "old.jpg";
    Form()->SaveDialog1->FilterIndex = 2;
    Form()->SaveDialog1->Width = 100;
    QString filter;
    QString typedName;
    QSize size;
    ModalAnswer answer(ModalAnswer::Record(
        [&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                filter = dialog->selectedNameFilter();
                size = dialog->size();
                typedName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            }
        },
        ModalAnswer::Reject()));

    Form()->DOSCAN('S');

    EXPECT_EQ(answer.Titles(), QStringList {kSaveTitle});
    EXPECT_EQ(filter, QStringLiteral("PNM (*.pnm)"));
    EXPECT_EQ(typedName, QStringLiteral("*.pnm"));
    EXPECT_EQ(size, QSize(640, 480));
    EXPECT_EQ(Form()->SaveDialog1->Title, "Save scanned image as...");
    EXPECT_EQ(Form()->SaveDialog1->FilterIndex, 1);
    EXPECT_FALSE(Ran("scanimage"));
    EXPECT_EQ(Quorix.scanimageDir.str(), Bin());
    EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
}

// Only where the root folder may be written to (as root) does scanimage run
// in it; otherwise its work goes to the cache folder and there is nothing to
// see. The root folder is one that stands in for the machine's, so that the
// program put there is the test's own.
TEST_F(ScanCommandsTest, ScanimageInTheRootFolderRunsThereAndTheStartFolderComesBack)
{
    const StandInRoot root;
    if (!root.Problem().empty())
        GTEST_SKIP() << "no root folder of the test's own: " << root.Problem();
    ASSERT_TRUE(DirectoryWritable("/"));
    const std::string scanimage = "/scanimage";
    WriteFakeScanimage(scanimage, Record("scanimage"));
    Quorix.scanimagePath = scanimage;

    ModalAnswer answer(SaveAs(Output("root.pnm")));
    Form()->DOSCAN('S');

    const auto record = ReadRecord(Record("scanimage"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->workingDir, "/");
    EXPECT_EQ(Quorix.scanimageDir.str(), "/");
    EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
    EXPECT_EQ(ReadFile(Output("root.pnm")).substr(0, 2), "P3");
}

TEST_F(ScanCommandsTest, AFailedScanIsReportedLeavesTheFileAndStartsNothingAfter)
{
    WriteFakeScanimage(Bin() + "scanimage", Record("scanimage"),
                       {"", "scanimage: open of device my scanner failed: Invalid argument", 3});
    UseRecordingViewer();
    const std::string output = Output("earlier.pnm");
    WriteFile(output, "earlier scan");

    for (const bool toViewer : {false, true}) {
        SCOPED_TRACE(toViewer ? "to the viewer" : "with the completion box");
        Form()->ViewerCheckBox->SetChecked(toViewer);
        ModalAnswer answer(SaveAs(output));
        Form()->DOSCAN('S');

        ASSERT_TRUE(Ran("scanimage"));
        ASSERT_FALSE(answer.Titles().isEmpty());
        EXPECT_EQ(answer.Titles().constLast(), QStringLiteral("Error"));
        EXPECT_EQ(answer.Texts().constLast().toStdString(),
                  "The scan failed: scanimage ended with exit status 3.\n"
                  "scanimage: open of device my scanner failed: Invalid argument");
        EXPECT_FALSE(answer.Texts().join("|").contains(QStringLiteral("Scan completed")));
        EXPECT_EQ(ReadFile(output), "earlier scan");
        EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
    }
    EXPECT_TRUE(viewerWatch_->NoneStarted()) << "a viewer was started";
    EXPECT_FALSE(Ran("viewer"));
    EXPECT_EQ(FolderEntries(Dir() + "/scans"), std::vector<std::string> {"earlier.pnm"});
}

TEST_F(ScanCommandsTest, AFailedPreviewIsReportedAndNotConverted)
{
    WriteFakeScanimage(Bin() + "scanimage", Record("scanimage"), {"", "scanimage: no SANE devices found", 1});

    ModalAnswer answer(ModalAnswer::Accept());
    Form()->DOSCAN('P');

    EXPECT_EQ(answer.Titles(), QStringList {QStringLiteral("Error")});
    EXPECT_EQ(answer.Texts().value(0).toStdString(),
              "The preview failed: scanimage ended with exit status 1.\nscanimage: no SANE devices found");
    EXPECT_FALSE(Ran("nconvert"));
    EXPECT_FALSE(Quorix.previewLoaded);
    EXPECT_TRUE(Form()->Image1->Bitmap().Empty());
    EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
}

TEST_F(ScanCommandsTest, AFailedConversionIsReportedInsteadOfLoading)
{
    WriteScript(Dir() + "/nconvert", RecordLines(Record("nconvert"))
                                         + "echo 'nconvert: cannot read preview.pnm' >&2\nexit 4\n");

    ModalAnswer answer(ModalAnswer::Accept());
    Form()->DOSCAN('P');

    ASSERT_TRUE(Ran("nconvert"));
    EXPECT_EQ(answer.Titles(), QStringList {QStringLiteral("Error")});
    EXPECT_EQ(answer.Texts().value(0).toStdString(),
              "The preview could not be converted: nconvert ended with exit status 4.\n"
              "nconvert: cannot read preview.pnm");
    EXPECT_FALSE(Quorix.previewLoaded);
    EXPECT_TRUE(Form()->Image1->Bitmap().Empty());
}

TEST_F(ScanCommandsTest, AConverterThatCannotStartGivesOneBox)
{
    Quorix.ncvrtPath = Dir() + "/missing/nconvert";

    ModalAnswer answer(ModalAnswer::Accept());
    Form()->DOSCAN('P');

    EXPECT_EQ(answer.Texts(), QStringList {QStringLiteral("Executable failed to start. Error Code : 2")});
    EXPECT_FALSE(Quorix.previewLoaded);
}

struct TBadBitmapCase {
    std::string what;
    std::string converter;   // the shell lines that leave the bitmap, after the recording
};

// A converter that ends with status 0 and leaves a bitmap that Qt's reader
// alone would take: cut short, where it fills the missing rows with black, an
// empty bed to the eye; or run-length codes that stop half-way, with no image
// size in the header, where the missing rows would show the previous
// preview's memory.
TEST_F(ScanCommandsTest, ABitmapCutShortIsReportedAsInvalidAndTheImageKeepsItsPicture)
{
    WriteFile(Dir() + "/half.bmp", RunLengthRowsWithoutEnd(430, 592, 296, 7));
    WriteFile(Dir() + "/earlier.ppm", "P3\n2 1\n255\n0 0 255 255 255 0\n");
    const std::vector<TBadBitmapCase> cases = {
        {"an uncompressed bitmap cut at 5000 bytes",
         ShellQuoted(Dir() + "/nconvert-standin") + " \"$@\" || exit $?\ntruncate -s 5000 \"${7%.pnm}.bmp\"\n"},
        {"run-length codes that stop half-way", "cp " + ShellQuoted(Dir() + "/half.bmp") + " \"${7%.pnm}.bmp\"\n"},
    };
    for (const TBadBitmapCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        WriteScript(Dir() + "/nconvert", RecordLines(Record("nconvert")) + c.converter);
        Form()->Image1->Bitmap().LoadFromFile(Dir() + "/earlier.ppm");
        const QImage earlier = ImageOf(Form()->Image1->Bitmap());

        ModalAnswer answer(ModalAnswer::PressButton(QStringLiteral("&No")));
        Click(Form()->PreViewButton);

        ASSERT_TRUE(Ran("nconvert"));
        EXPECT_EQ(QImage(QString::fromStdString(Bin() + "preview.bmp")).size(), QSize(430, 592))
            << "Qt's reader alone takes the file";
        EXPECT_EQ(answer.Titles(), QStringList{QStringLiteral("Critical Error")});
        EXPECT_TRUE(answer.Texts().value(0).startsWith(
            QStringLiteral("Invalid Bitmap format exception (EInvalidBitmap) occured at $")))
            << answer.Texts().join(" | ").toStdString();
        EXPECT_FALSE(window_.EndedWith().has_value());
        EXPECT_FALSE(Quorix.previewLoaded);
        EXPECT_EQ(ImageOf(Form()->Image1->Bitmap()), earlier);
    }
}

struct TFullDiskCase {
    std::string what;
    bool toViewer;
    bool earlierFile;
};

// A full disk, made by the file-size limit: scanimage's output cannot be
// written, while scanimage itself runs on and ends with status 0. An earlier
// file is kept and the box says so; of a new file it says nothing of the kind.
TEST_F(ScanCommandsTest, AnOutputThatCannotBeWrittenKeepsTheEarlierFileAndSaysWhy)
{
    WriteFakeScanimage(Bin() + "scanimage", Record("scanimage"), {"head -c 100000 /dev/zero", "", 0});
    UseRecordingViewer();
    const std::string output = Output("keep.pnm");
    const std::vector<TFullDiskCase> cases = {
        {"an earlier file, with the completion box", false, true},
        {"an earlier file, to the viewer", true, true},
        {"a new file", false, false},
    };
    for (const TFullDiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(output);
        if (c.earlierFile)
            WriteFile(output, "the earlier scan");
        Form()->ViewerCheckBox->SetChecked(c.toViewer);
        ModalAnswer answer(SaveAs(output));
        {
            FileSizeLimit limit(16384);
            ASSERT_TRUE(limit.Active());
            Form()->DOSCAN('S');
        }
        ASSERT_TRUE(Ran("scanimage"));
        EXPECT_EQ(answer.Titles().constLast(), QStringLiteral("Error"));
        const std::string kept = c.earlierFile ? "\nAn earlier file of that name is left unchanged." : "";
        EXPECT_EQ(answer.Texts().constLast().toStdString(),
                  "The scan failed: the output file could not be saved:\n" + output + "\nFile too large" + kept);
        EXPECT_FALSE(answer.Texts().join("|").contains(QStringLiteral("Scan completed")));
        EXPECT_EQ(ReadFile(output), c.earlierFile ? "the earlier scan" : "(unreadable)");
        EXPECT_EQ(FolderEntries(Dir() + "/scans"),
                  c.earlierFile ? std::vector<std::string> {"keep.pnm"} : std::vector<std::string> {});
        EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
    }
    EXPECT_TRUE(viewerWatch_->NoneStarted()) << "a viewer was started";
    EXPECT_FALSE(Ran("viewer"));
}

// Types the text into the dialog's name box and presses Return, as a user
// would. The box has the focus meanwhile, as it has while the user types:
// without it, the dialog puts the names of the files it selected in the list
// over the typed text.
void TypeAndPressReturn(QFileDialog* dialog, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    edit->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Opens the folder in the save dialog, types the text there and presses
// Return; every other box, a question to replace a file among them, is closed
// with its default button. Return is pressed from the event loop, so that a
// box that it brings up is answered too; a dialog still open after that is
// cancelled.
ModalAnswer::Action TypeInFolder(const std::string& folder, const std::string& typed)
{
    auto typedOnce = std::make_shared<bool>(false);
    return [folder, typed, typedOnce](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog && *typedOnce) {
            dialog->reject();
        } else if (dialog) {
            *typedOnce = true;
            dialog->setDirectory(QString::fromStdString(folder));
            QTimer::singleShot(0, dialog,
                               [dialog, typed] { TypeAndPressReturn(dialog, QString::fromStdString(typed)); });
        } else {
            ModalAnswer::Accept()(modal);
        }
    };
}

struct TUncreatableCase {
    std::string what;
    std::string typed;   // in the folder "scans"
    std::string reason;
};

TEST_F(ScanCommandsTest, AnOutputFileThatCannotBeCreatedStartsNoScan)
{
    WriteFile(Output("a file"), "kept");
    const std::vector<TUncreatableCase> cases = {
        {"a folder that does not exist", "missing/page.pnm", "No such file or directory"},
        {"a file where a folder should be", "a file/page.pnm", "Not a directory"},
    };
    for (const TUncreatableCase& c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswer answer(TypeInFolder(Dir() + "/scans", c.typed));
        Form()->DOSCAN('S');

        EXPECT_EQ(answer.Titles(), (QStringList {kSaveTitle, QStringLiteral("Error")}));
        EXPECT_EQ(answer.Texts().constLast().toStdString(),
                  "The scan failed: the output file could not be created:\n" + Output(c.typed) + "\n" + c.reason
                      + "\nNothing was scanned.");
        EXPECT_FALSE(Ran("scanimage"));
        EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
    }
    EXPECT_EQ(FolderEntries(Dir() + "/scans"), std::vector<std::string> {"a file"});
    EXPECT_EQ(ReadFile(Output("a file")), "kept");
}

struct TSharedLinkCase {
    std::string what;
    std::string path;   // below the test's folder
    std::string why;    // the box's reason, below the test's folder where it names a link
};

// Another user's link in a shared folder, such as /tmp, must not steer the
// scan into a file of the user's: not at the file, not in the folder part of
// its path, and not behind a link of the user's own. Handing a link to
// another user takes root.
TEST_F(ScanCommandsTest, AScanIsNotWrittenThroughAnotherUsersLinkInASharedFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a link to another user";
    const std::string shared = Dir() + "/shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), S_ISVTX | 0777);
    const std::string mine = Output("mine.pnm");
    WriteFile(mine, "the user's own scan");
    fs::create_symlink(mine, shared + "/scan.pnm");
    fs::create_directory_symlink(Dir() + "/scans", shared + "/evil");
    for (const char* link : {"/scan.pnm", "/evil"})
        ASSERT_EQ(::lchown((shared + link).c_str(), 65534, 65534), 0);
    fs::create_directory_symlink(shared, Dir() + "/own");
    const std::string ofNobody = "a symbolic link of another user (nobody) in a folder that everyone may write to, "
                                 "and such a link is not followed.";
    const std::vector<TSharedLinkCase> cases = {
        {"a link at the file", "/shared/scan.pnm", "It is " + ofNobody},
        {"a link in the folder part", "/shared/evil/mine.pnm", "It leads through " + shared + "/evil, " + ofNobody},
        {"the same behind an own link", "/own/evil/mine.pnm", "It leads through " + shared + "/evil, " + ofNobody},
    };
    for (const TSharedLinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswer answer(SaveAs(Dir() + c.path));
        Form()->DOSCAN('S');

        EXPECT_EQ(answer.Titles().constLast(), QStringLiteral("Error"));
        EXPECT_EQ(answer.Texts().constLast().toStdString(),
                  "The scan failed: the output file was not written:\n" + Dir() + c.path + "\n" + c.why
                      + "\nNothing was scanned.");
        EXPECT_FALSE(Ran("scanimage"));
        EXPECT_EQ(ReadFile(mine), "the user's own scan");
        EXPECT_EQ(FolderEntries(Dir() + "/scans"), std::vector<std::string> {"mine.pnm"});
    }
    EXPECT_TRUE(fs::is_symlink(shared + "/scan.pnm"));
    EXPECT_TRUE(fs::is_symlink(shared + "/evil"));
}

// In a sticky folder only a file's owner or the folder's owner may replace a
// file; the scan is refused before it runs, rather than after it at the
// rename. Run as an ordinary user, as root may replace any file.
TEST_F(ScanCommandsTest, AnotherUsersFileInAStickyFolderIsRefusedBeforeTheScan)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a file to another user";
    const std::string shared = Dir() + "/shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), S_ISVTX | 0777);
    const std::string output = shared + "/page.pnm";
    WriteFile(output, "another user's scan");
    ::chmod(output.c_str(), 0666);
    ASSERT_EQ(::chown(output.c_str(), 4242, 4242), 0);

    ModalAnswer answer(SaveAs(output));
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.Ok());
        Form()->DOSCAN('S');
    }
    EXPECT_EQ(answer.Titles().constLast(), QStringLiteral("Error"));
    EXPECT_EQ(answer.Texts().constLast().toStdString(),
              "The scan failed: the output file was not written:\n" + output
                  + "\nIt belongs to another user (user id 4242), and in its folder only a file's owner or the "
                    "folder's owner may replace a file.\nNothing was scanned.");
    EXPECT_FALSE(Ran("scanimage"));
    EXPECT_EQ(ReadFile(output), "another user's scan");
    EXPECT_EQ(FolderEntries(shared), std::vector<std::string> {"page.pnm"});
}

// The file may be written, but not its folder: the scan would go into a new
// file beside it, so the folder is what refuses, and the file stays.
TEST_F(ScanCommandsTest, AFolderThatTakesNoNewFileIsNamedAndTheFileStays)
{
    const std::string output = Output("locked/page.pnm");
    fs::create_directory(Output("locked"));
    WriteFile(output, "the earlier scan");
    ::chmod(output.c_str(), 0666);
    ::chmod(Output("locked").c_str(), 0555);

    ModalAnswer answer(SaveAs(output));
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.Ok());
        Form()->DOSCAN('S');
    }
    ::chmod(Output("locked").c_str(), 0755);

    EXPECT_EQ(answer.Titles().constLast(), QStringLiteral("Error"));
    EXPECT_EQ(answer.Texts().constLast().toStdString(),
              "The scan failed: a new file cannot be made in the folder of the output file:\n" + Output("locked/")
                  + "\nPermission denied\nNothing was scanned.");
    EXPECT_FALSE(Ran("scanimage"));
    EXPECT_EQ(ReadFile(output), "the earlier scan");
    EXPECT_EQ(FolderEntries(Output("locked")), std::vector<std::string> {"page.pnm"});
}

struct TTypedQuoteCase {
    std::string what;
    std::string typed;
    std::string refused;   // the path that the refusal names
};

// The dialog would read the quotes as marks around several names and pick
// out "victim.pnm"; the name as typed is what the program judges.
TEST_F(ScanCommandsTest, ANameTypedWithADoubleQuoteIsRefusedAndTouchesNoFile)
{
    fs::create_directories(Output("out"));
    WriteFile(Output("victim.pnm"), "victim");
    WriteFile(Output("out/victim.pnm"), "victim");
    const std::vector<TTypedQuoteCase> cases = {
        {"typed with its folder", Output("out/my \"victim.pnm"), Output("out/my \"victim.pnm")},
        {"typed without a folder", "my \"victim.pnm", Output("my \"victim.pnm")},
    };
    for (const TTypedQuoteCase& c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswer answer(TypeInFolder(Dir() + "/scans", c.typed));
        Form()->DOSCAN('S');

        EXPECT_EQ(answer.Titles(), (QStringList {kSaveTitle, QStringLiteral("Warning")}));
        EXPECT_EQ(answer.Texts().constLast().toStdString(),
                  "The path of the file to save contains a double quote (\"), which cannot be passed on:\n" + c.refused
                      + "\nNothing was run.");
        EXPECT_FALSE(Ran("scanimage"));
    }
    EXPECT_EQ(ReadFile(Output("victim.pnm")), "victim");
    EXPECT_EQ(ReadFile(Output("out/victim.pnm")), "victim");
    EXPECT_EQ(FolderEntries(Dir() + "/scans"), (std::vector<std::string> {"out", "victim.pnm"}));
}

// The names that the dialog's list shows.
QStringList ListedNames(QFileDialog* dialog)
{
    QStringList names;
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!list || !list->model())
        return names;
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
        names << list->model()->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

// A name with "*" or "?", the preset "*.pnm" among them, filters the list
// and leaves the dialog open; it never becomes the output file.
TEST_F(ScanCommandsTest, ATypedPatternFiltersTheListAndTheDialogStaysOpen)
{
    for (const char* name : {"a.pnm", "b.jpg", "c.pnm"})
        WriteFile(Output(name), "earlier");
    QStringList presetListed;
    QStringList patternListed;
    QString filterShown;
    bool openAfterPreset = false;
    bool openAfterPattern = false;
    ModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            ModalAnswer::Accept()(modal);
            return;
        }
        dialog->setDirectory(QString::fromStdString(Dir() + "/scans"));
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
        openAfterPreset = dialog->isVisible();
        // The list fills in the background: wait until it shows what it should, or give up.
        const QStringList pnmFiles {QStringLiteral("a.pnm"), QStringLiteral("c.pnm")};
        (void)QTest::qWaitFor([&] { return ListedNames(dialog) == pnmFiles; });
        presetListed = ListedNames(dialog);

        TypeAndPressReturn(dialog, QStringLiteral("?.jpg"));
        openAfterPattern = dialog->isVisible();
        (void)QTest::qWaitFor([&] { return ListedNames(dialog) == QStringList {QStringLiteral("b.jpg")}; });
        patternListed = ListedNames(dialog);
        filterShown = dialog->selectedNameFilter();

        TypeAndPressReturn(dialog, QStringLiteral("page.pnm"));
    });
    Form()->DOSCAN('S');

    EXPECT_TRUE(openAfterPreset);
    EXPECT_EQ(presetListed, (QStringList {QStringLiteral("a.pnm"), QStringLiteral("c.pnm")}));
    EXPECT_TRUE(openAfterPattern);
    EXPECT_EQ(patternListed, QStringList {QStringLiteral("b.jpg")});
    EXPECT_EQ(filterShown, QStringLiteral("PNM (*.pnm)"));
    EXPECT_EQ(answer.Titles(), (QStringList {kSaveTitle, QStringLiteral("Information")}));
    EXPECT_EQ(answer.Texts().constLast().toStdString(), "Scan completed and saved to file:\n" + Output("page.pnm"));
    EXPECT_EQ(FolderEntries(Dir() + "/scans"),
              (std::vector<std::string> {"a.pnm", "b.jpg", "c.pnm", "page.pnm"}));
}

// The box keeps the end of a long error output, where scanimage says what
// went wrong last, and stays within the screen.
TEST_F(ScanCommandsTest, ALongErrorOutputShowsItsLastLinesInABoxThatFitsTheScreen)
{
    WriteFakeScanimage(Bin() + "scanimage", Record("scanimage"),
                       {"i=1; while [ $i -le 400 ]; do echo \"scanimage: complaint $i\" >&2; i=$((i+1)); done", "",
                        1});
    int boxHeight = 0;
    int screenHeight = 0;
    ModalAnswer answer(ModalAnswer::Record(
        [&](QWidget* modal) {
            if (qobject_cast<QMessageBox*>(modal)) {
                boxHeight = modal->frameGeometry().height();
                screenHeight = modal->screen()->availableGeometry().height();
            }
        },
        ModalAnswer::Accept()));
    Form()->DOSCAN('P');

    std::string expected =
        "The preview failed: scanimage ended with exit status 1.\n(380 earlier lines are not shown.)";
    for (int i = 381; i <= 400; ++i)
        expected += "\nscanimage: complaint " + std::to_string(i);
    EXPECT_EQ(answer.Titles(), QStringList {QStringLiteral("Error")});
    EXPECT_EQ(answer.Texts().value(0).toStdString(), expected);
    EXPECT_GT(boxHeight, 0);
    EXPECT_LE(boxHeight, screenHeight);
}

struct TReasonCase {
    std::string what;
    std::string before;      // the fake scanimage's shell lines
    std::string errorText;   // its last line of error output
    std::string expected;    // the box after its heading
};

std::string ProgressLines(int first, int last)
{
    std::string text;
    for (int i = first; i <= last; ++i)
        text += "\nProgress: " + std::to_string(i) + "%";
    return text;
}

// The box always shows the last line that scanimage wrote, whatever came
// before or after it: progress lines ended by a lone CR, a line longer than
// what is kept, and more empty lines after it than what is kept.
TEST_F(ScanCommandsTest, AFailureBoxKeepsTheLastLineOfTheErrorOutput)
{
    const std::string loop = "i=1; while [ $i -le 800 ]; do printf 'Progress: %d%%\\r' $i >&2; i=$((i+1)); done";
    const std::string longReason = std::string(10000, 'x') + " (Device busy)";
    const std::vector<TReasonCase> cases = {
        {"800 progress lines ended by a lone CR", loop, "scanimage: sane_read: Error during device I/O",
         "\n(781 earlier lines are not shown.)" + ProgressLines(782, 800)
             + "\nscanimage: sane_read: Error during device I/O"},
        {"a last line longer than what is kept, then more empty lines than that",
         "printf 'scanimage: first\\n' >&2; printf '%s\\n' " + ShellQuoted(longReason)
             + " >&2; head -c 10000 /dev/zero | tr '\\0' '\\n' >&2",
         "", "\n(1 earlier line is not shown.)\n..." + longReason.substr(longReason.size() - 120)},
    };
    for (const TReasonCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFakeScanimage(Bin() + "scanimage", Record("scanimage"), {c.before, c.errorText, 1});
        ModalAnswer answer(ModalAnswer::Accept());
        Form()->DOSCAN('P');

        EXPECT_EQ(answer.Titles(), QStringList {QStringLiteral("Error")});
        EXPECT_EQ(answer.Texts().value(0).toStdString(),
                  "The preview failed: scanimage ended with exit status 1." + c.expected);
        EXPECT_FALSE(Ran("nconvert"));
    }
}

// The characters that would act on the drawing of the box rather than show,
// by Qt's own Unicode tables: controls, line and paragraph separators and
// format characters. A line feed is the box's own line break.
bool ActsRatherThanShows(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return c != '\n' &&
        (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line ||
         category == QChar::Separator_Paragraph);
}

// An error line that reverses itself with a right-to-left override, clears
// the screen, or hides text behind invisible format characters reaches the
// box as text with a mark where each of them stood.
TEST_F(ScanCommandsTest, ControlAndFormatCharactersInTheErrorOutputReachTheBoxAsMarks)
{
    const std::string errorText = "scanimage: \xE2\x80\xAE" "gnp.exe\xE2\x81\xA6 \x1B[2J\tjammed\xC2\x85"
                                  "\xE2\x80\xA8" "done\xE2\x80\x8F\x7F in\xC2\xAD" "valid\xEF\xBB\xBF\xE2\x81\xAE"
                                  "\xEF\xBF\xB9" "note\xF3\xA0\x81\x81";
    WriteFakeScanimage(Bin() + "scanimage", Record("scanimage"), {"", errorText, 1});
    ModalAnswer answer(ModalAnswer::Accept());
    Form()->DOSCAN('P');

    ASSERT_EQ(answer.Titles(), QStringList {QStringLiteral("Error")});
    const QString box = answer.Texts().value(0);
    const QString mark(QChar(0xFFFD));
    const QString expected = QStringLiteral("The preview failed: scanimage ended with exit status 1.\nscanimage: ") +
        mark + QStringLiteral("gnp.exe") + mark + QStringLiteral(" ") + mark + QStringLiteral("[2J jammed") + mark +
        mark + QStringLiteral("done") + mark + mark + QStringLiteral(" in") + mark + QStringLiteral("valid") + mark +
        mark + mark + QStringLiteral("note") + mark;
    EXPECT_EQ(box.toStdString(), expected.toStdString());
    const QList<uint> codePoints = box.toUcs4();
    EXPECT_TRUE(std::none_of(codePoints.begin(), codePoints.end(), ActsRatherThanShows)) << box.toStdString();
}

// Ended by a signal, scanimage and the converter are named by the signal,
// and nothing after them runs or is saved.
struct TSignalCase {
    std::string what;
    char kind;
    std::function<void()> arrange;
    std::string box;
};

TEST_F(ScanCommandsTest, AProgramEndedByASignalIsNamedByItsSignal)
{
    const std::string output = Output("earlier.pnm");
    const auto killedScanimage = [&] {
        WriteFakeScanimage(Bin() + "scanimage", Record("scanimage"), {"printf 'P3\\n'; kill -9 $$", "", 0});
    };
    const std::vector<TSignalCase> cases = {
        {"a preview", 'P', killedScanimage, "The preview failed: scanimage was ended by signal 9 (SIGKILL: Killed)."},
        {"a scan", 'S', killedScanimage, "The scan failed: scanimage was ended by signal 9 (SIGKILL: Killed)."},
        {"the converter", 'P',
         [&] {
             WriteScript(Dir() + "/nconvert",
                         RecordLines(Record("nconvert")) + "echo 'nconvert: reading' >&2\nkill -KILL $$\n");
         },
         "The preview could not be converted: nconvert was ended by signal 9 (SIGKILL: Killed).\nnconvert: reading"},
    };
    for (const TSignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        WriteFile(output, "earlier scan");
        c.arrange();
        ModalAnswer answer(SaveAs(output));
        Form()->DOSCAN(c.kind);

        ASSERT_TRUE(Ran("scanimage"));
        ASSERT_FALSE(answer.Titles().isEmpty());
        EXPECT_EQ(answer.Titles().constLast(), QStringLiteral("Error"));
        EXPECT_EQ(answer.Texts().constLast().toStdString(), c.box);
        EXPECT_FALSE(answer.Texts().join("|").contains(QStringLiteral("Scan completed")));
        EXPECT_EQ(ReadFile(output), "earlier scan");
        EXPECT_EQ(FolderEntries(Dir() + "/scans"), std::vector<std::string> {"earlier.pnm"});
        EXPECT_FALSE(Quorix.previewLoaded);
        EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
    }
}

struct TRefusalCase {
    std::string what;
    char kind;
    std::function<void()> arrange;
    std::string refusal;   // how the box begins
};

// A value that would be cut, or that cannot be quoted, runs nothing.
TEST_F(ScanCommandsTest, ValuesThatCannotBePassedAreRefusedAndNothingRuns)
{
    const std::string longFolder = Dir() + "/scans/" + std::string(180, 'f');
    fs::create_directories(longFolder);
    fs::create_directories(Dir() + "/q\"dir");
    WriteFakeScanimage(Dir() + "/q\"dir/scanimage", Record("scanimage"));

    std::string output;
    const std::vector<TRefusalCase> cases = {
        {"long scanner name", 'P', [&] { Quorix.scanURI = std::string(200, 'd'); },
         "The scanimage command is too long: "},
        {"long output file", 'S', [&] { output = longFolder + "/" + std::string(40, 'p') + ".pnm"; },
         "The scanimage command is too long: "},
        {"long converter path", 'P', [&] { Quorix.ncvrtPath = Dir() + "/" + std::string(200, 'n'); },
         "The argument text for nconvert is too long: "},
        {"long viewer path", 'S',
         [&] {
             Quorix.ViewPath = Dir() + "/" + std::string(200, 'v');
             Form()->ViewerCheckBox->SetChecked(true);
         },
         "The argument text for the viewer is too long: "},
        {"quote in the scanner name", 'P', [&] { Quorix.scanURI = "my \"scanner\""; },
         "The scanner name contains a double quote"},
        {"quote in the scanimage path", 'P', [&] { Quorix.scanimagePath = Dir() + "/q\"dir/scanimage"; },
         "The scanimage path contains a double quote"},
        {"quote in the resolution", 'S', [&] { Quorix.scanRes = "300\" -x 5"; },
         "The resolution contains a double quote"},
        {"quote in the output folder", 'S', [&] { output = Dir() + "/q\"dir/page.pnm"; },
         "The path of the file to save contains a double quote"},
    };
    for (const TRefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        output = Output("refused.pnm");
        c.arrange();

        ModalAnswer answer(SaveAs(output));
        Form()->DOSCAN(c.kind);

        ASSERT_FALSE(answer.Titles().isEmpty());
        EXPECT_EQ(answer.Titles().constLast(), QStringLiteral("Warning"));
        EXPECT_EQ(answer.Texts().constLast().toStdString().rfind(c.refusal, 0), 0u)
            << answer.Texts().constLast().toStdString();
        EXPECT_FALSE(Ran("scanimage"));
        EXPECT_FALSE(Ran("nconvert"));
        EXPECT_FALSE(fs::exists(output));
        EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
    }
}

// Where scanimage's folder may not be written, as /usr/bin for an ordinary
// user, the work files go to the per-user cache folder, which the run uses as
// its working folder and the double click later reads from.
class ScanimageInASystemFolderTest : public ScanCommandsTest {
protected:
    void SetUp() override
    {
        ScanCommandsTest::SetUp();
        fs::create_directories(SystemBin());
        WriteFakeScanimage(SystemBin() + "scanimage", Record("scanimage"));
        fs::permissions(SystemBin(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                         | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        Quorix.scanimagePath = SystemBin() + "scanimage";
        for (const char* folder : {"/home", "/cache"}) {
            fs::create_directories(Dir() + folder);
            OpenToEveryone(Dir() + folder);
        }
        environment_.Set("HOME", Dir() + "/home");
        environment_.Set("XDG_CACHE_HOME", Dir() + "/cache");
    }

    void TearDown() override { fs::permissions(SystemBin(), fs::perms::owner_all, fs::perm_options::add); }

    std::string SystemBin() const { return Dir() + "/system bin/"; }
    std::string SmallPicture() const
    {
        WriteFile(Dir() + "/small.ppm", "P3\n2 1\n255\n0 0 0 255 255 255\n");
        return Dir() + "/small.ppm";
    }

    ScopedEnvironment environment_;
};

struct TCacheCase {
    std::string what;
    bool cacheHomeSet;
    std::string workDir;   // below the test's folder
};

TEST_F(ScanimageInASystemFolderTest, WorkFilesGoToThePerUserCacheFolder)
{
    const std::vector<TCacheCase> cases = {
        {"XDG_CACHE_HOME", true, "/cache/quorix/"},
        {"HOME", false, "/home/.cache/quorix/"},
    };
    for (const TCacheCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Quorix.scanimagePath = SystemBin() + "scanimage";
        if (!c.cacheHomeSet)
            environment_.Unset("XDG_CACHE_HOME");
        Form()->Image1->Bitmap().LoadFromFile(SmallPicture());
        const std::string workDir = Dir() + c.workDir;
        ModalAnswer answer(ModalAnswer::Accept());
        {
            OrdinaryUser user;
            ASSERT_TRUE(user.Ok());
            ASSERT_FALSE(DirectoryWritable(SystemBin()));
            Form()->DOSCAN('P');
        }
        EXPECT_EQ(answer.Count(), 0) << answer.Texts().join(" | ").toStdString();
        const auto scanimage = ReadRecord(Record("scanimage"));
        ASSERT_TRUE(scanimage);
        EXPECT_EQ(scanimage->workingDir, WithoutClosingSlash(workDir));
        EXPECT_EQ(ReadRecord(Record("nconvert"))->arguments, ConvertArguments(workDir + "preview.pnm"));
        EXPECT_EQ(Quorix.scanimageDir.str(), workDir);
        EXPECT_EQ(Form()->Image1->Bitmap().Width(), 430);
        EXPECT_TRUE(Quorix.previewLoaded);
        EXPECT_FALSE(fs::exists(SystemBin() + "preview.pnm"));
        EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
    }
}

struct TSharedFolderCase {
    std::string what;
    mode_t mode;
    uid_t owner;
    bool beside;   // the work files lie beside scanimage
};

// The converter writes the bitmap by its name, so the work files lie beside
// scanimage only where no one else could put a link at that name: in a folder
// of the user's (or root's) that neither its group nor others may write to.
// Elsewhere they go to the cache folder, however writable scanimage's folder
// is. In the folder that everyone may write to, another user has put links at
// both names, which lead to a file of the user's: nothing is written through
// them.
TEST_F(ScanimageInASystemFolderTest, AFolderThatOthersMayWriteToGetsNoWorkFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a folder and links to other users";
    constexpr uid_t kNobody = 65534;
    constexpr uid_t kOtherUser = 4242;
    const std::string mine = Dir() + "/mine.pnm";
    const std::vector<TSharedFolderCase> cases = {
        {"a sticky folder that everyone may write to, as /tmp", S_ISVTX | 0777, 0, false},
        {"a folder that everyone may write to", 0777, 0, false},
        {"a folder that its group may write to", 0775, 0, false},
        {"a folder of another user's", 0755, kNobody, false},
        {"a folder of the user's that only the user may write to", 0755, 0, true},
    };
    for (const TSharedFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        WriteFile(mine, "the user's file");
        ASSERT_EQ(::chown(Bin().c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(Bin().c_str(), c.mode), 0);
        std::vector<std::string> planted;
        if ((c.mode & S_ISVTX) != 0) {
            for (const char* name : {"preview.bmp", "preview.pnm"}) {
                fs::create_symlink(mine, Bin() + name);
                ASSERT_EQ(::lchown((Bin() + name).c_str(), kOtherUser, kOtherUser), 0);
                planted.push_back(name);
            }
        }
        const std::string workDir = c.beside ? Bin() : Dir() + "/cache/quorix/";

        ModalAnswer answer(ModalAnswer::Accept());
        Form()->DOSCAN('P');

        EXPECT_EQ(answer.Count(), 0) << answer.Texts().join(" | ").toStdString();
        EXPECT_TRUE(Quorix.previewLoaded);
        EXPECT_EQ(Form()->Image1->Bitmap().Width(), 430);
        EXPECT_EQ(Quorix.scanimageDir.str(), workDir);
        const auto scanimage = ReadRecord(Record("scanimage"));
        ASSERT_TRUE(scanimage);
        EXPECT_EQ(scanimage->workingDir, WithoutClosingSlash(workDir));
        EXPECT_EQ(ReadRecord(Record("nconvert"))->arguments, ConvertArguments(workDir + "preview.pnm"));
        std::vector<std::string> beside = c.beside ? std::vector<std::string> {"preview.bmp", "preview.pnm"} : planted;
        beside.push_back("scanimage");
        EXPECT_EQ(FolderEntries(Bin()), beside);
        EXPECT_EQ(ReadFile(mine), "the user's file");
        for (const std::string& name : planted)
            fs::remove(Bin() + name);
        ::chmod(Bin().c_str(), 0755);
        ::chown(Bin().c_str(), 0, 0);
    }
}

TEST_F(ScanimageInASystemFolderTest, ACacheFolderThatCannotBeMadeIsReported)
{
    WriteFile(Dir() + "/cache/quorix", "a file where the folder should be");

    ModalAnswer answer(ModalAnswer::Accept());
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.Ok());
        Form()->DOSCAN('P');
    }
    EXPECT_EQ(answer.Titles(), QStringList {QStringLiteral("Error")});
    EXPECT_EQ(answer.Texts().value(0).toStdString().rfind(
                  "The folder for the work files cannot be created:\n" + Dir() + "/cache/quorix/\n", 0),
              0u)
        << answer.Texts().value(0).toStdString();
    EXPECT_FALSE(Ran("scanimage"));
    EXPECT_FALSE(Quorix.previewLoaded);
}

TEST_F(ScanimageInASystemFolderTest, AWorkFilePathPastTheLimitIsRefused)
{
    const std::string cacheHome = Dir() + "/" + std::string(240, 'c');
    environment_.Set("XDG_CACHE_HOME", cacheHome);

    ModalAnswer answer(ModalAnswer::Accept());
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.Ok());
        Form()->DOSCAN('P');
    }
    EXPECT_EQ(answer.Titles(), QStringList {QStringLiteral("Warning")});
    const std::string box = answer.Texts().value(0).toStdString();
    EXPECT_EQ(box.rfind("The path of the work file \"preview.pnm\" is too long: ", 0), 0u) << box;
    EXPECT_FALSE(Ran("scanimage"));
    EXPECT_FALSE(fs::exists(cacheHome));
}

struct TNoCacheCase {
    std::string what;
    bool homeSet;
};

// Only a preview has work files. A scan writes the chosen file alone: it runs
// in scanimage's own folder, however the work folder stands, and makes none.
TEST_F(ScanimageInASystemFolderTest, AScanNeedsNoWorkFolderAndMakesNone)
{
    const std::vector<TNoCacheCase> cases = {
        {"neither HOME nor XDG_CACHE_HOME set", false},
        {"HOME set", true},
    };
    for (const TNoCacheCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Quorix.scanimagePath = SystemBin() + "scanimage";
        environment_.Unset("XDG_CACHE_HOME");
        if (c.homeSet)
            environment_.Set("HOME", Dir() + "/home");
        else
            environment_.Unset("HOME");
        const std::string output = Output("page.pnm");
        fs::remove(output);

        ModalAnswer answer(SaveAs(output));
        {
            OrdinaryUser user;
            ASSERT_TRUE(user.Ok());
            Form()->DOSCAN('S');
        }
        EXPECT_EQ(answer.Titles(), (QStringList {kSaveTitle, QStringLiteral("Information")}));
        EXPECT_EQ(answer.Texts().constLast().toStdString(), "Scan completed and saved to file:\n" + output);
        const auto scanimage = ReadRecord(Record("scanimage"));
        ASSERT_TRUE(scanimage);
        EXPECT_EQ(scanimage->workingDir, WithoutClosingSlash(SystemBin()));
        EXPECT_EQ(ReadFile(output).substr(0, 2), "P3");
        EXPECT_EQ(Quorix.scanimageDir.str(), c.homeSet ? Dir() + "/home/.cache/quorix/" : SystemBin());
        EXPECT_TRUE(fs::is_empty(Dir() + "/home"));
        EXPECT_TRUE(fs::is_empty(Dir() + "/cache"));
        EXPECT_EQ(CurrentDir(), WithoutClosingSlash(StartDir()));
    }
}

TEST_F(ScanimageInASystemFolderTest, APreviewWithoutAWorkFolderIsRefused)
{
    environment_.Unset("XDG_CACHE_HOME");
    environment_.Unset("HOME");

    ModalAnswer answer(ModalAnswer::Accept());
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.Ok());
        Form()->DOSCAN('P');
    }
    EXPECT_EQ(answer.Titles(), QStringList {QStringLiteral("Warning")});
    EXPECT_EQ(answer.Texts().value(0).toStdString(),
              "There is no folder for the work files: scanimage's folder is not a private folder of yours, and "
              "neither XDG_CACHE_HOME nor HOME is set.\nNothing was run.");
    EXPECT_FALSE(Ran("scanimage"));
    EXPECT_FALSE(Quorix.previewLoaded);
}

}
