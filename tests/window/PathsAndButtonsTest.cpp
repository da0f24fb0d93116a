#include "ModalAnswer.h"
#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "TForm1.h"
#include "TForm1Paths.h"
#include "TestFiles.h"
#include "controls/ComponentWidgets.h"
#include "controls/TButton.h"
#include "controls/TCheckBox.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TRadioGroup.h"
#include "controls/TTabbedNotebook.h"
#include "dialogs/TOpenDialog.h"

#include <QAbstractProxyModel>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* kScanimageTitle = "Quorix  :  Select Path to scanimage.exe...";
constexpr const char* kNconvertTitle = "Quorix  :  Select Path to nconvert.exe...";
constexpr const char* kViewerTitle = "Viewer  :  Select Path to Viewer executable...";

constexpr const char* kOldScanimage = "/old/sane/scanimage";
constexpr const char* kOldNconvert = "/old/tools/nconvert";
constexpr const char* kOldViewer = "/old/viewer/show";

std::string Listed(const QStringList& texts)
{
    return texts.join(" | ").toStdString();
}

// Navigates a file dialog to a folder, as the user would, then goes on with the next action.
ModalAnswer::Action InFolder(const QString& folder, ModalAnswer::Action then)
{
    return ModalAnswer::Record(
        [folder](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                dialog->setDirectory(folder);
        },
        then);
}

// Types the name into a file dialog and presses OK; when the dialog refuses
// the name and stays open, cancels it.
ModalAnswer::Action TypeNameThenCancel(const QString& name, bool& stayedOpen)
{
    return [name, &stayedOpen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        static_cast<QDialog*>(dialog)->accept();
        stayedOpen = dialog->isVisible();
        if (stayedOpen)
            dialog->reject();
    };
}

// Chooses the file in the file dialog and accepts every box that follows.
ModalAnswer::Action ChooseFileThenAccept(const std::string& path)
{
    return [chosen = QString::fromStdString(path)](QWidget* modal) {
        if (qobject_cast<QFileDialog*>(modal))
            ModalAnswer::ChooseFile(chosen)(modal);
        else
            ModalAnswer::Accept()(modal);
    };
}

// Answers message boxes only; file dialogs are left to another answer.
ModalAnswer::Action AcceptMessageBoxes()
{
    return [](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->accept();
    };
}

// The ways in which text comes into a box other than by typing it.
using TInsertion = std::function<void(QLineEdit& edit, const QString& text)>;

void PasteWithKeys(QLineEdit& edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

void PasteFromMenu(QLineEdit& edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    edit.paste();
}

// A drag that enters the box, moves to its end and is dropped there.
void Drop(QLineEdit& edit, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint end(edit.width() - 2, edit.height() / 2);
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &enter);
    QDragMoveEvent move(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &move);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &drop);
}

void CommitFromInputMethod(QLineEdit& edit, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(&edit, &event);
}

// Counts the runs of a change handler and the text that each one saw.
class ChangeLog {
public:
    ChangeLog(TNotifyEvent& handler, std::function<std::string()> text)
        : handler_(handler), original_(handler)
    {
        handler = [this, text](TObject* sender) {
            texts_.push_back(text());
            original_(sender);
        };
    }
    ~ChangeLog() { handler_ = original_; }
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    const std::vector<std::string>& Texts() const { return texts_; }

private:
    TNotifyEvent& handler_;
    TNotifyEvent original_;
    std::vector<std::string> texts_;
};

class PathsAndButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(window_.Form(), nullptr);
        ASSERT_TRUE(files_.isValid());
        window_.Show();
        Form().TabbedNotebook1->SetPageIndex(1);
        QCoreApplication::processEvents();
    }

    TForm1& Form() const { return *window_.Form(); }

    QString FilePath(const std::string& relative) const { return files_.filePath(QString::fromStdString(relative)); }

    // Creates a small script with its folders below the test's folder; executable unless told otherwise.
    std::string MakeFile(const std::string& relative, bool executable = true) const
    {
        const std::string path = WriteScript(FilePath(relative).toStdString(), "");
        if (!executable)
            std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return path;
    }

    static void Click(TControl* control) { QTest::mouseClick(WidgetOf(*control), Qt::LeftButton); }
    void PressBrowse() const { Click(Form().BrowseButton); }
    // One answer for each press: the next dialog may be built where the last one was.
    QStringList BrowseTitles() const
    {
        ModalAnswer answer(ModalAnswer::Reject());
        PressBrowse();
        return answer.Titles();
    }

    QLineEdit* UriEdit() const { return static_cast<QLineEdit*>(WidgetOf(*Form().ScannerURI)); }
    QComboBox* ResolutionBox() const { return static_cast<QComboBox*>(WidgetOf(*Form().ScanResComboBox)); }

    void SetButtons(bool scan, bool preview) const
    {
        Form().ScanButton->SetEnabled(scan);
        Form().PreViewButton->SetEnabled(preview);
    }
    void ExpectButtons(bool scan, bool preview) const
    {
        EXPECT_EQ(Form().ScanButton->Enabled(), scan) << "ScanButton";
        EXPECT_EQ(Form().PreViewButton->Enabled(), preview) << "PreViewButton";
    }

    // The state after a start with a URI and the paths stored: all known, both buttons enabled.
    void StartWithEverythingKnown(const std::string& uri) const
    {
        Form().ScannerURI->SetText(uri);
        Quorix.scanURI = uri;
        Quorix.uriGiven = true;
        SetPaths(kOldScanimage, kOldNconvert, kOldViewer);
        Quorix.scanimageFound = true;
        Quorix.ncvrtFound = true;
        SetButtons(true, true);
    }
    void SetPaths(const std::string& scanimage, const std::string& nconvert, const std::string& viewer) const
    {
        Form().sanePath->SetText(scanimage);
        Quorix.scanimagePath = scanimage;
        Form().nconvertPath->SetText(nconvert);
        Quorix.ncvrtPath = nconvert;
        Form().ViewerPath->SetText(viewer);
        Quorix.ViewPath = viewer;
    }

    void Backspaces(int count) const
    {
        for (int i = 0; i < count; ++i)
            QTest::keyClick(UriEdit(), Qt::Key_Backspace);
    }

    TEdit* BoxOf(char target) const
    {
        return target == 's' ? Form().sanePath : (target == 'n' ? Form().nconvertPath : Form().ViewerPath);
    }

    // The help file lets the window come up without the box that reports it missing.
    QuorixWindow window_{{{"Quorix.HLP", "<html><body>Help</body></html>"}}};
    QTemporaryDir files_;
};

TEST(ProgramFileName, AcceptsOnlyTheNameWithAToZReadAsCapitals)
{
    struct Case {
        std::string path;
        std::string program;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"/opt/sane/bin/scanimage", "SCANIMAGE", true},
        {"/opt/sane/bin/ScanImage", "SCANIMAGE", true},
        {"scanimage", "SCANIMAGE", true},
        {"/usr/bin/NCONVERT", "NCONVERT", true},
        {"/opt/sane/bin/scanimage2", "SCANIMAGE", false},
        {"/opt/sane/bin/scanimage.sh", "SCANIMAGE", false},
        {"/opt/sane/bin/scanimage ", "SCANIMAGE", false},
        {"/opt/sane/bin/ scanimage", "SCANIMAGE", false},
        {"/opt/sane/bin/scanimage/", "SCANIMAGE", false},
        {"/opt/scanimage/bin", "SCANIMAGE", false},
        {"C:\\SANE\\BIN\\scanimage", "SCANIMAGE", false},
        {"/opt/sane/bin/SCANİMAGE", "SCANIMAGE", false},
        {"/opt/sane/bin/scanimage", "NCONVERT", false},
        {"", "SCANIMAGE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("path \"" + c.path + "\" for " + c.program);
        EXPECT_EQ(IsProgramFile(c.path, c.program), c.accepted);
    }
}

TEST_F(PathsAndButtonsTest, CheckFoundFollowsItsTableOverTheRealButtons)
{
    struct Case {
        bool uriGiven;
        bool scanimageFound;
        bool ncvrtFound;
        bool startEnabled;
        bool scan;
        bool preview;
    };
    const std::vector<Case> cases = {
        {false, true, true, true, false, false},
        {false, false, false, true, false, false},
        {false, true, true, false, false, false},
        {true, false, true, true, true, true},
        {true, false, true, false, false, false},
        {true, false, false, true, true, true},
        {true, true, false, false, true, false},
        {true, true, false, true, true, true},
        {true, true, true, false, true, true},
        {true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "uriGiven " << c.uriGiven << ", scanimageFound " << c.scanimageFound
                                          << ", ncvrtFound " << c.ncvrtFound << ", buttons enabled before "
                                          << c.startEnabled);
        Quorix.uriGiven = c.uriGiven;
        Quorix.scanimageFound = c.scanimageFound;
        Quorix.ncvrtFound = c.ncvrtFound;
        SetButtons(c.startEnabled, c.startEnabled);
        Form().CHECKFOUND();
        ExpectButtons(c.scan, c.preview);
    }
}

TEST_F(PathsAndButtonsTest, BrowseBeforeAnyPathBoxShowsNoDialogAndStillSetsTheButtons)
{
    ASSERT_EQ(Quorix.browseTarget, '\0');
    StartWithEverythingKnown("test");
    SetButtons(false, false);
    ModalAnswer answer(ModalAnswer::Reject());

    PressBrowse();

    EXPECT_EQ(answer.Count(), 0);
    ExpectButtons(true, true);
    EXPECT_EQ(Quorix.browseTarget, '\0');
    EXPECT_EQ(Quorix.scanimagePath, kOldScanimage);
    EXPECT_EQ(Quorix.ncvrtPath, kOldNconvert);
    EXPECT_EQ(Quorix.ViewPath, kOldViewer);
    EXPECT_TRUE(Quorix.scanimageFound);
    EXPECT_TRUE(Quorix.ncvrtFound);
}

TEST_F(PathsAndButtonsTest, TheLastPathBoxClickedChoosesTheDialog)
{
    struct Case {
        std::vector<char> clicks;
        const char* title;
    };
    const std::vector<Case> cases = {
        {{'s'}, kScanimageTitle},
        {{'n'}, kNconvertTitle},
        {{'v'}, kViewerTitle},
        {{'s', 'v'}, kViewerTitle},
        {{'v', 'n'}, kNconvertTitle},
        {{'n', 'v', 's'}, kScanimageTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("last click in ") + c.clicks.back());
        StartWithEverythingKnown("test");
        {
            ModalAnswer answer(ModalAnswer::Reject());
            for (char box : c.clicks)
                Click(BoxOf(box));
            EXPECT_EQ(answer.Count(), 0) << "a click in a path box opens nothing";
        }
        EXPECT_EQ(Form().sanePath->Text(), kOldScanimage);

        // Browse keeps its target: a second press opens the same dialog.
        EXPECT_EQ(Listed(BrowseTitles()), c.title);
        EXPECT_EQ(Listed(BrowseTitles()), c.title);
        EXPECT_EQ(Quorix.browseTarget, c.clicks.back());
    }
}

TEST_F(PathsAndButtonsTest, TheDialogIsPreparedTheSameWayForEveryTarget)
{
    MakeFile("shown/run-me");
    MakeFile("shown/notes.txt", false);
    QDir().mkpath(FilePath("shown/sub"));
    const QString shownFolder = FilePath("shown");

    for (char target : {'s', 'n', 'v'}) {
        SCOPED_TRACE(std::string("target ") + target);
        Form().OpenDialog1->Width = 100;
        Form().OpenDialog1->Height = 90;
        Form().OpenDialog1->FilterIndex = 3;
        Form().OpenDialog1->FileName = "/etc/passwd";
        QFileDialog* seen = nullptr;
        QSize size;
        QStringList filters;
        QString selectedFilter;
        QString typedName;
        bool native = true;
        QStringList shown;
        ModalAnswer answer(ModalAnswer::Record(
            [&](QWidget* modal) {
                seen = qobject_cast<QFileDialog*>(modal);
                if (!seen)
                    return;
                size = seen->size();
                filters = seen->nameFilters();
                selectedFilter = seen->selectedNameFilter();
                typedName = seen->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                native = !seen->testOption(QFileDialog::DontUseNativeDialog);
                seen->setDirectory(shownFolder);
                auto* view = seen->findChild<QListView*>(QStringLiteral("listView"));
                auto* files = qobject_cast<QFileSystemModel*>(seen->proxyModel()->sourceModel());
                EXPECT_TRUE(QTest::qWaitFor([&] { return files->rowCount(files->index(shownFolder)) == 3; }, 5000));
                QCoreApplication::processEvents();
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
            },
            ModalAnswer::Reject()));
        Click(BoxOf(target));
        PressBrowse();

        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(Listed(answer.Titles()), target == 's' ? kScanimageTitle
                                                         : (target == 'n' ? kNconvertTitle : kViewerTitle));
        EXPECT_EQ(size, QSize(640, 480));
        EXPECT_EQ(Listed(filters), "executable (*)");
        EXPECT_EQ(selectedFilter, "executable (*)");
        EXPECT_EQ(typedName, "");
        EXPECT_FALSE(native);
        shown.sort();
        EXPECT_EQ(Listed(shown), "run-me | sub") << "files the user may execute, and folders";
    }
}

TEST_F(PathsAndButtonsTest, BrowseAcceptsScanimageAndNconvertByTheirFileNameAlone)
{
    struct Case {
        char target;
        std::string file;   // created below the test's folder
        bool typeBareName;  // typed without its folder, in the dialog showing that folder
        bool accepted;
    };
    const std::vector<Case> cases = {
        {'s', "opt/sane/bin/scanimage", false, true},
        {'s', "opt/sane/bin/ScanImage", false, true},
        {'s', "here/scanimage", true, true},
        {'s', "opt/sane/bin/scanimage2", false, false},
        {'s', "opt/sane/bin/scanimage.sh", false, false},
        {'s', "opt/sane/bin/scanimage ", false, false},
        {'s', "opt/tools/nconvert", false, false},
        {'n', "opt/tools/nconvert", false, true},
        {'n', "opt/tools/NConvert", false, true},
        {'n', "other/nconvert", true, true},
        {'n', "opt/sane/bin/scanimage", false, false},
        {'n', "opt/tools/nconvert ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("target ") + c.target + ", file \"" + c.file + "\"");
        const std::string path = MakeFile(c.file);
        const QFileInfo info(QString::fromStdString(path));
        StartWithEverythingKnown("test");
        // Whether Browse ran CHECKFOUND shows in buttons that start disabled.
        SetButtons(false, false);
        bool& flag = c.target == 's' ? Quorix.scanimageFound : Quorix.ncvrtFound;
        ShortString& variable = c.target == 's' ? Quorix.scanimagePath : Quorix.ncvrtPath;
        const std::string old = variable.str();
        ModalAnswer answer(InFolder(info.path(),
                                    ModalAnswer::ChooseFile(c.typeBareName ? info.fileName() : info.filePath())));

        Click(BoxOf(c.target));
        PressBrowse();

        ASSERT_EQ(answer.Count(), 1) << "one dialog and no message";
        EXPECT_EQ(answer.Titles().front(), c.target == 's' ? kScanimageTitle : kNconvertTitle);
        EXPECT_EQ(Form().OpenDialog1->FileName, path) << "the confirmed file's full path";
        EXPECT_EQ(flag, c.accepted);
        EXPECT_EQ(BoxOf(c.target)->Text(), c.accepted ? path : old);
        EXPECT_EQ(variable, c.accepted ? path : old);
        // With the URI and the other program known, CHECKFOUND enables what the flags allow.
        ExpectButtons(c.accepted || c.target == 'n', c.accepted);
        EXPECT_EQ(Quorix.ViewPath, kOldViewer);
        EXPECT_EQ(Form().ViewerPath->Text(), kOldViewer);
    }
}

TEST_F(PathsAndButtonsTest, ACancelledDialogKeepsTheBoxAndTheVariableAndClearsTheFlag)
{
    for (char target : {'s', 'n'}) {
        SCOPED_TRACE(std::string("target ") + target);
        StartWithEverythingKnown("test");
        ModalAnswer answer(ModalAnswer::Reject());

        Click(BoxOf(target));
        PressBrowse();

        ASSERT_EQ(answer.Count(), 1);
        EXPECT_FALSE(target == 's' ? Quorix.scanimageFound : Quorix.ncvrtFound);
        EXPECT_TRUE(target == 's' ? Quorix.ncvrtFound : Quorix.scanimageFound);
        EXPECT_EQ(Quorix.scanimagePath, kOldScanimage);
        EXPECT_EQ(Quorix.ncvrtPath, kOldNconvert);
        EXPECT_EQ(Form().sanePath->Text(), kOldScanimage);
        EXPECT_EQ(Form().nconvertPath->Text(), kOldNconvert);
        ExpectButtons(true, true);
    }
}

TEST_F(PathsAndButtonsTest, ATypedNameThatNamesNoFileIsRefusedByTheDialog)
{
    MakeFile("opt/sane/bin/scanimage");
    StartWithEverythingKnown("test");
    bool stayedOpen = false;
    ModalAnswer dialogAnswer(TypeNameThenCancel(FilePath("opt/sane/bin/scanimage "), stayedOpen));
    ModalAnswer boxAnswer(AcceptMessageBoxes());

    Click(Form().sanePath);
    PressBrowse();

    EXPECT_TRUE(stayedOpen) << "no file of that name, so the dialog does not confirm it";
    EXPECT_NE(Listed(boxAnswer.Texts()).find("File not found"), std::string::npos) << Listed(boxAnswer.Texts());
    EXPECT_FALSE(Quorix.scanimageFound);
    EXPECT_EQ(Quorix.scanimagePath, kOldScanimage);
    EXPECT_EQ(Form().sanePath->Text(), kOldScanimage);
}

TEST_F(PathsAndButtonsTest, APathTooLongForTheBoxIsRefusedWithAMessage)
{
    std::string relative;
    for (int i = 0; i < 5; ++i)
        relative += std::string(50, static_cast<char>('a' + i)) + "/";
    for (char target : {'s', 'v'}) {
        SCOPED_TRACE(std::string("target ") + target);
        const std::string path = MakeFile(relative + (target == 's' ? "scanimage" : "viewer"));
        ASSERT_GT(path.size(), 255u);
        StartWithEverythingKnown("test");
        Form().ViewerCheckBox->SetEnabled(false);
        ModalAnswer answer(ChooseFileThenAccept(path));

        Click(BoxOf(target));
        PressBrowse();

        ASSERT_EQ(answer.Count(), 2);
        EXPECT_EQ(answer.Titles()[1], "Error");
        EXPECT_TRUE(answer.Texts()[1].contains("too long")) << answer.Texts()[1].toStdString();
        EXPECT_EQ(Form().sanePath->Text(), kOldScanimage);
        EXPECT_EQ(Quorix.scanimagePath, kOldScanimage);
        EXPECT_EQ(Form().ViewerPath->Text(), kOldViewer);
        EXPECT_EQ(Quorix.ViewPath, kOldViewer);
        EXPECT_FALSE(Form().ViewerCheckBox->Enabled());
        EXPECT_EQ(Quorix.scanimageFound, target != 's');
    }
}

// The settings file gives back at most 254 characters of a text, and no line
// break: Browse takes no path that would name another file at the next start.
TEST_F(PathsAndButtonsTest, APathThatTheSettingsCouldNotGiveBackWholeIsRefused)
{
    // A folder name that makes the path exactly `length` bytes long, as the
    // settings file counts it, whatever letters the temporary folder's name holds.
    const auto pathOfLength = [this](std::size_t length, const std::string& name) {
        const std::size_t fixed = static_cast<std::size_t>(files_.path().toUtf8().size()) + 1 + 1 + name.size();
        return std::string(length - fixed, 'd') + "/" + name;
    };
    struct Case {
        char target;
        std::string file;   // below the test's folder
        const char* reason; // nullptr: accepted
    };
    const std::vector<Case> cases = {
        {'s', pathOfLength(254, "scanimage"), nullptr},
        {'s', pathOfLength(255, "scanimage"), "too long (more than 254 characters)"},
        {'v', pathOfLength(254, "viewer"), nullptr},
        {'v', pathOfLength(255, "viewer"), "too long (more than 254 characters)"},
        {'s', "two\nlines/scanimage", "contains a line break"},
        {'n', "carriage\rreturn/nconvert", "contains a line break"},
        {'v', "one/more\nline", "contains a line break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("target ") + c.target + ", " + std::to_string(c.file.size()) + " characters");
        const std::string path = MakeFile(c.file);
        StartWithEverythingKnown("test");
        Form().ViewerCheckBox->SetEnabled(false);
        ModalAnswer answer(ChooseFileThenAccept(path));

        Click(BoxOf(c.target));
        PressBrowse();

        ASSERT_GE(answer.Count(), 1);
        ASSERT_EQ(Form().OpenDialog1->FileName, path) << "the dialog confirmed the file";
        const std::string old = c.target == 's' ? kOldScanimage : (c.target == 'n' ? kOldNconvert : kOldViewer);
        if (!c.reason) {
            EXPECT_EQ(answer.Count(), 1) << "no message";
            EXPECT_EQ(BoxOf(c.target)->Text(), path);
        } else {
            ASSERT_EQ(answer.Count(), 2);
            EXPECT_EQ(answer.Titles()[1], "Error");
            EXPECT_TRUE(answer.Texts()[1].contains(QString::fromLatin1(c.reason))) << answer.Texts()[1].toStdString();
            // The box shows a lone carriage return as a line break.
            const QString shownPath = QString::fromStdString(path).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            EXPECT_TRUE(answer.Texts()[1].endsWith(shownPath)) << answer.Texts()[1].toStdString();
            EXPECT_EQ(BoxOf(c.target)->Text(), old);
        }
        const ShortString& variable =
            c.target == 's' ? Quorix.scanimagePath : (c.target == 'n' ? Quorix.ncvrtPath : Quorix.ViewPath);
        EXPECT_EQ(variable, c.reason ? old : path);
        EXPECT_EQ(Form().ViewerCheckBox->Enabled(), c.target == 'v' && !c.reason);
        if (c.target != 'v') {
            EXPECT_EQ(c.target == 's' ? Quorix.scanimageFound : Quorix.ncvrtFound, !c.reason);
        }
    }
}

TEST_F(PathsAndButtonsTest, TheViewerTakesAnyFileAndEnablesItsCheckBoxWithoutTickingIt)
{
    const std::string path = MakeFile("apps/my viewer.txt", false);
    StartWithEverythingKnown("test");
    Form().ViewerCheckBox->SetEnabled(false);
    Form().ViewerCheckBox->SetChecked(false);
    ModalAnswer answer(ModalAnswer::ChooseFile(QString::fromStdString(path)));

    Click(Form().ViewerPath);
    PressBrowse();

    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Titles().front(), kViewerTitle);
    EXPECT_EQ(Form().ViewerPath->Text(), path);
    EXPECT_EQ(Quorix.ViewPath, path);
    EXPECT_TRUE(Form().ViewerCheckBox->Enabled());
    EXPECT_FALSE(Form().ViewerCheckBox->Checked());
    EXPECT_TRUE(Quorix.scanimageFound);
    EXPECT_TRUE(Quorix.ncvrtFound);
    EXPECT_EQ(Quorix.scanimagePath, kOldScanimage);
}

TEST_F(PathsAndButtonsTest, ACancelledViewerDialogChangesNothing)
{
    StartWithEverythingKnown("test");
    Form().ViewerCheckBox->SetEnabled(false);
    ModalAnswer answer(ModalAnswer::Reject());

    Click(Form().ViewerPath);
    PressBrowse();

    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(Form().ViewerPath->Text(), kOldViewer);
    EXPECT_EQ(Quorix.ViewPath, kOldViewer);
    EXPECT_FALSE(Form().ViewerCheckBox->Enabled());
    EXPECT_TRUE(Quorix.scanimageFound);
    EXPECT_TRUE(Quorix.ncvrtFound);
    ExpectButtons(true, true);
}

TEST_F(PathsAndButtonsTest, EmptyingTheUriDisablesBothButtonsAndRetypingItEnablesThemAsFarAsTheFlagsAllow)
{
    struct Case {
        bool scanimageFound;
        bool ncvrtFound;
        bool scan;
        bool preview;
    };
    const std::vector<Case> cases = {
        {true, true, true, true},
        {true, false, true, false},
        {false, true, false, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scanimageFound " << c.scanimageFound << ", ncvrtFound "
                                          << c.ncvrtFound);
        StartWithEverythingKnown("ab");
        Quorix.scanimageFound = c.scanimageFound;
        Quorix.ncvrtFound = c.ncvrtFound;

        Backspaces(1);
        EXPECT_EQ(Quorix.scanURI, "a");
        ExpectButtons(true, true);

        Backspaces(1);
        EXPECT_EQ(Quorix.scanURI, "");
        EXPECT_FALSE(Quorix.uriGiven);
        ExpectButtons(false, false);

        QTest::keyClick(UriEdit(), Qt::Key_X);
        EXPECT_EQ(Quorix.scanURI, "x");
        EXPECT_TRUE(Quorix.uriGiven);
        ExpectButtons(c.scan, c.preview);
    }
}

TEST_F(PathsAndButtonsTest, AfterACancelledScanimageDialogARetypedUriLeavesBothButtonsDisabled)
{
    StartWithEverythingKnown("test");
    {
        ModalAnswer answer(ModalAnswer::Reject());
        Click(Form().sanePath);
        PressBrowse();
        ASSERT_EQ(answer.Count(), 1);
    }
    ExpectButtons(true, true);
    EXPECT_EQ(Form().sanePath->Text(), kOldScanimage);

    Backspaces(4);
    ExpectButtons(false, false);

    QTest::keyClicks(UriEdit(), "test");
    EXPECT_EQ(Quorix.scanURI, "test");
    EXPECT_TRUE(Quorix.uriGiven);
    ExpectButtons(false, false);
}

TEST_F(PathsAndButtonsTest, TheResolutionIsStoredAsTypedOrPicked)
{
    Form().ScanResComboBox->SetText("");
    Quorix.scanRes = "kept";
    QLineEdit* edit = ResolutionBox()->lineEdit();

    QTest::keyClicks(edit, "abc");
    EXPECT_EQ(Quorix.scanRes, "abc");

    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(Quorix.scanRes, "");

    QTest::keyClick(ResolutionBox(), Qt::Key_Down);
    EXPECT_EQ(Quorix.scanRes, "75") << "the first item of the list";
}

TEST_F(PathsAndButtonsTest, TheResolutionListOpensWithItsItemsAndAnItemPickedThereIsStored)
{
    Form().ScanResComboBox->SetText("");
    ResolutionBox()->showPopup();
    QAbstractItemView* list = ResolutionBox()->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    ASSERT_EQ(list->model()->rowCount(), 7);
    EXPECT_EQ(list->model()->index(5, 0).data().toString(), QStringLiteral("600"));

    list->setCurrentIndex(list->model()->index(5, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }));
    EXPECT_EQ(Form().ScanResComboBox->Text(), "600");
    EXPECT_EQ(Quorix.scanRes, "600");
}

TEST_F(PathsAndButtonsTest, TheModeIsStoredAsTheIndexOfTheButtonClicked)
{
    struct Case {
        int index;
        const char* caption;
    };
    const std::vector<Case> cases = {{2, "Line Art"}, {0, "Color"}, {1, "Grey"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Quorix.scanMode = 7;
        QRadioButton* button = RadioButtonOf(*Form().ModeRadioGroup, c.index);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->text(), c.caption);

        QTest::mouseClick(button, Qt::LeftButton);

        EXPECT_EQ(Quorix.scanMode, c.index);
        EXPECT_EQ(Form().ModeRadioGroup->ItemIndex(), c.index);
    }
}

TEST_F(PathsAndButtonsTest, WritingTheControlsFromTheProgramRaisesNoHandler)
{
    Quorix.scanURI = "kept";
    Quorix.uriGiven = false;
    Quorix.scanimageFound = true;
    Quorix.ncvrtFound = true;
    Quorix.scanRes = "kept";
    Quorix.scanMode = 7;
    Quorix.browseTarget = '\0';
    SetButtons(false, false);

    Form().ScannerURI->SetText("net:scanner");
    Form().ScanResComboBox->SetText("600");
    Form().ModeRadioGroup->SetItemIndex(2);
    Form().sanePath->SetText("/usr/bin/scanimage");
    QCoreApplication::processEvents();

    EXPECT_EQ(Form().ScannerURI->Text(), "net:scanner");
    EXPECT_EQ(Form().ScanResComboBox->Text(), "600");
    EXPECT_EQ(Form().ModeRadioGroup->ItemIndex(), 2);
    EXPECT_EQ(Quorix.scanURI, "kept");
    EXPECT_FALSE(Quorix.uriGiven);
    ExpectButtons(false, false);
    EXPECT_EQ(Quorix.scanRes, "kept");
    EXPECT_EQ(Quorix.scanMode, 7);
    EXPECT_EQ(Quorix.browseTarget, '\0');
}

// A single-line box takes no line break, however the text comes in: what
// comes in is cut at its first carriage return or line feed, what the box
// held stays, and the change handler runs once with the final text.
TEST_F(PathsAndButtonsTest, TextThatComesInWithLineBreaksKeepsItsFirstLine)
{
    struct Way {
        const char* name;
        TInsertion insert;
    };
    const std::vector<Way> ways = {
        {"Ctrl+V", PasteWithKeys},
        {"paste from the menu", PasteFromMenu},
        {"drop at the end", Drop},
        {"input method", CommitFromInputMethod},
    };
    struct Case {
        const char* text;
        const char* uri;
    };
    const std::vector<Case> cases = {
        {"net:scanner\n", "ab:net:scanner"},
        {"net:scanner\r\nsecond line\r\n", "ab:net:scanner"},
        {"one\rtwo", "ab:one"},
        {"\nnothing before", "ab:"},
        {"no break", "ab:no break"},
    };
    for (const Way& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ": \"" + c.text + "\"");
            StartWithEverythingKnown("ab:");
            UriEdit()->setFocus();
            UriEdit()->end(false);
            ChangeLog log(Form().ScannerURI->OnChange, [this] { return Form().ScannerURI->Text(); });

            way.insert(*UriEdit(), QString::fromLatin1(c.text));

            EXPECT_EQ(Form().ScannerURI->Text(), c.uri);
            EXPECT_EQ(log.Texts(), std::vector<std::string>{c.uri});
            EXPECT_EQ(Quorix.scanURI, c.uri);
        }
    }
}

TEST_F(PathsAndButtonsTest, TheResolutionBoxTakesTheFirstLineToo)
{
    QLineEdit* edit = ResolutionBox()->lineEdit();
    for (const TInsertion& insert : {TInsertion(PasteWithKeys), TInsertion(Drop), TInsertion(CommitFromInputMethod)}) {
        Form().ScanResComboBox->SetText("");
        Quorix.scanRes = "kept";
        edit->setFocus();
        ChangeLog log(Form().ScanResComboBox->OnChange, [this] { return Form().ScanResComboBox->Text(); });

        insert(*edit, QStringLiteral("600\r\n1200\r\n"));

        EXPECT_EQ(Form().ScanResComboBox->Text(), "600");
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"600"});
        EXPECT_EQ(Quorix.scanRes, "600");
    }
}

// A value read from the settings may hold a carriage return: the box shows it
// as written, and an edit leaves it where it is.
TEST_F(PathsAndButtonsTest, ABreakThatTheProgramWroteStaysThroughTheUsersEdits)
{
    StartWithEverythingKnown("te\rst");
    EXPECT_EQ(Form().ScannerURI->Text(), "te\rst");
    UriEdit()->setFocus();
    UriEdit()->end(false);

    QTest::keyClick(UriEdit(), Qt::Key_X);
    EXPECT_EQ(Quorix.scanURI, "te\rstx");
    PasteWithKeys(*UriEdit(), QStringLiteral("y\nz"));
    EXPECT_EQ(Quorix.scanURI, "te\rstxy");
    EXPECT_EQ(Form().ScannerURI->Text(), "te\rstxy");
}

}
