/*
 * Runs the built quorix binary on a private Xvfb and openbox desktop and judges it only from
 * outside: exit codes, merged output, window titles and the files left behind. The tests cover the
 * single-copy rule (a later copy ends with 1 and brings the first forward), where the lock and
 * socket go under different runtime folders, the reports when either cannot be made, the settings
 * file in the start directory, a picture that cannot be loaded, and the help file. Each test gets
 * a fresh session and start folder; first_ and second_ are the copies it may start.
 */
#include "DesktopSession.h"
#include "TestFiles.h"
#include "system/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Window searches match the title exactly, so this must be the main window's full title.
const QString kMainTitle = QStringLiteral("Quorix V1.0");

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, so no test runs without a desktop.
        ASSERT_TRUE(desktop_.Ready()) << "Xvfb with openbox did not start";
        ASSERT_TRUE(startDir_.isValid());
    }

    void TearDown() override
    {
        // A test stopped by a failed assertion can leave a copy running; it is killed here and
        // awaited for at most 5 seconds.
        for (QProcess* process : {&first_, &second_}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QString StartPath(const QString& name) const { return startDir_.filePath(name); }

    // Starts the program and waits until the window manager has framed its
    // window; the window's id, or empty.
    QString StartAndWaitForWindow(QProcess& process, const QString& dir)
    {
        if (!desktop_.StartQuorix(process, dir))
            return {};
        const QString window = desktop_.WaitForWindow(kMainTitle);
        // The frame is awaited too, so that closing through the window manager and checks of the
        // active window find a window it already manages.
        return !window.isEmpty() && desktop_.WaitUntilFramed(window) ? window : QString();
    }

    // True once the window is the active one, as the window manager says.
    bool WaitUntilActive(const QString& window) const
    {
        return DesktopSession::PollUntil(
            [&] {
                // Both ids come from xdotool as decimal text, so they compare directly.
                return desktop_.Tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).output.trimmed() ==
                       window;
            },
            10000);
    }

    // Closes the window as its close button does; true when the program then ended with 0.
    bool CloseAndExpectExitCode0(QProcess& process)
    {
        // This is only an EXPECT, so a failed close is recorded, the program is still awaited for
        // 20 seconds, and the false result reports it a second time.
        EXPECT_TRUE(desktop_.CloseGracefully(kMainTitle));
        if (!process.waitForFinished(20000))
            return false;
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // The lines of the program's output that Quorix itself wrote.
    static QStringList QuorixLines(QProcess& process)
    {
        // The output holds both channels, which StartQuorix merges; any line containing "quorix: "
        // counts.
        return QString::fromLocal8Bit(process.readAll()).split(QLatin1Char('\n')).filter(QStringLiteral("quorix: "));
    }

    DesktopSession desktop_;
    QTemporaryDir startDir_;
    QProcess first_;
    QProcess second_;
};

TEST_F(ProgramRunTest, SecondCopyEndsWithExitCode1AndTouchesNoSettings)
{
    const std::string stored = "[Quorix]\nscanURI=test:0\nscanRes=150\n[Window]\nBottom=100\nLeft=200\n";
    WriteFile(StartPath(QStringLiteral("Quorix.ini")).toStdString(), stored);
    const QString window = StartAndWaitForWindow(first_, startDir_.path());
    ASSERT_FALSE(window.isEmpty());
    // Minimized with --sync, so that a later copy has to bring the window back, which
    // WaitUntilActive checks below.
    ASSERT_EQ(desktop_.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QStringLiteral("--sync"),
                                                        window})
                  .exitCode,
              0);

    // Had the second copy read its settings or its picture, it would have
    // stopped at the error box instead of ending.
    QTemporaryDir otherDir;
    // Folders named like the settings file and the picture make any read of them fail.
    ASSERT_TRUE(QDir(otherDir.path()).mkdir(QStringLiteral("Quorix.ini")));
    ASSERT_TRUE(QDir(otherDir.path()).mkdir(QStringLiteral("Quorix.bmp")));
    QTemporaryDir emptyDir;
    // The same QProcess serves each start once the previous one has finished: from the folder
    // holding those traps, from an empty one, and from the first copy's own start folder.
    for (const QString& dir : {otherDir.path(), emptyDir.path(), startDir_.path()}) {
        SCOPED_TRACE(dir.toStdString());
        ASSERT_TRUE(desktop_.StartQuorix(second_, dir));
        ASSERT_TRUE(second_.waitForFinished(20000));
        EXPECT_EQ(second_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second_.exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(second_.readAll()), QString()) << "a copy that reached the first says nothing";
    }
    // The empty folder stays empty: a second copy writes no settings.
    EXPECT_EQ(QDir(emptyDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    // The stored settings are unchanged byte for byte while the first copy runs.
    EXPECT_EQ(ReadFile(StartPath(QStringLiteral("Quorix.ini")).toStdString()), stored);
    EXPECT_EQ(desktop_.WindowsTitled(kMainTitle), QStringList{window});

    // The first copy runs on, brought back to the front by the later ones.
    EXPECT_EQ(first_.state(), QProcess::Running);
    EXPECT_TRUE(WaitUntilActive(window));
    EXPECT_TRUE(CloseAndExpectExitCode0(first_));
    // The first copy writes its settings on close and keeps the values it read, so Left 200 and
    // Bottom 100 come back as stored.
    const TIniFile written(StartPath(QStringLiteral("Quorix.ini")).toStdString());
    EXPECT_EQ(written.ReadString("Quorix", "scanURI", ""), "test:0");
    EXPECT_EQ(written.ReadString("Quorix", "scanRes", ""), "150");
    EXPECT_EQ(written.ReadInteger("Window", "Left", 0), 200);
    EXPECT_EQ(written.ReadInteger("Window", "Bottom", 0), 100);
}

// Without a runtime folder of the user's alone the lock and the socket live
// in a folder of the user's own in the temporary folder, and the single-copy
// rule holds as before; a runtime folder passed over is not mentioned.
TEST_F(ProgramRunTest, WithoutARuntimeFolderTheSecondCopyStillEndsWithExitCode1)
{
    struct Case {
        const char* what;
        bool openRuntimeDir;
    };
    // Both cases force the fallback in the temporary folder: one has no runtime folder at all, the
    // other points at a folder that everyone may write to, with the sticky bit (mode 01777), which
    // the program must pass over.
    const std::vector<Case> cases = {
        {"no XDG_RUNTIME_DIR", false},
        {"XDG_RUNTIME_DIR at a folder that everyone may write to", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir temporary;
        ASSERT_TRUE(temporary.isValid());
        QProcessEnvironment environment = desktop_.Environment();
        // TMPDIR points into the test's own temporary folder, so the fallback folder can be found
        // and goes away with it.
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        const QString open = temporary.filePath(QStringLiteral("open"));
        if (c.openRuntimeDir) {
            ASSERT_TRUE(QDir().mkdir(open));
            ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 01777), 0);
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), open);
        } else {
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        }
        // The fallback folder's name carries the user id, for instance quorix-1000 for uid 1000.
        const QString folder = temporary.filePath(QStringLiteral("quorix-%1").arg(::getuid()));

        // first_ and second_ are reused by the second case, which needs the first case's copies to
        // have ended.
        ASSERT_TRUE(desktop_.StartQuorix(first_, startDir_.path(), QStringLiteral(QUORIX_BINARY), environment));
        const QString window = desktop_.WaitForWindow(kMainTitle);
        ASSERT_FALSE(window.isEmpty());
        // The owner and user bits are the same here because the test owns the folder; the check
        // means mode 0700, with nothing for group or others.
        EXPECT_EQ(QFileInfo(folder).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                      QFileDevice::WriteUser | QFileDevice::ExeUser);
        const QString socket = folder + QStringLiteral("/QUORIX-%1.socket").arg(::getuid());
        EXPECT_TRUE(QFileInfo::exists(socket));
        // Nothing of Quorix's appears in the folder that everyone may write to and that was passed
        // over.
        EXPECT_FALSE(QFileInfo::exists(open + QStringLiteral("/QUORIX-%1.socket").arg(::getuid())));
        EXPECT_FALSE(QFileInfo::exists(open + QStringLiteral("/QUORIX-%1.lock").arg(::getuid())));
        ASSERT_EQ(
            desktop_
                .Tool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QStringLiteral("--sync"), window})
                .exitCode,
            0);

        // The second copy gets the same environment, so it looks for the socket in the same
        // fallback folder.
        ASSERT_TRUE(desktop_.StartQuorix(second_, startDir_.path(), QStringLiteral(QUORIX_BINARY), environment));
        ASSERT_TRUE(second_.waitForFinished(20000));
        EXPECT_EQ(second_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second_.exitCode(), 1);
        // Qt warns of the runtime folder on its own; Quorix adds nothing to it.
        EXPECT_EQ(QuorixLines(second_), QStringList()) << "a copy that reached the first says nothing";
        EXPECT_EQ(desktop_.WindowsTitled(kMainTitle), QStringList{window});
        EXPECT_TRUE(WaitUntilActive(window));
        EXPECT_TRUE(CloseAndExpectExitCode0(first_));
        EXPECT_EQ(QuorixLines(first_), QStringList());
        // After the graceful close the socket file is removed.
        EXPECT_FALSE(QFileInfo::exists(socket)) << "the socket goes with the copy that listened on it";
    }
}

// A lock that cannot be made is no copy running: the program says why in one
// line on its error output, shows its window and ends as usual.
TEST_F(ProgramRunTest, ALockThatCannotBeMadeIsReportedAndTheProgramRunsAlone)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString lock = runtime.filePath(QStringLiteral("QUORIX-%1.lock").arg(::getuid()));
    // A directory stands where the lock file goes, so the lock cannot be opened, and the error
    // text in the report comes from that.
    ASSERT_TRUE(QDir().mkdir(lock));
    QProcessEnvironment environment = desktop_.Environment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    ASSERT_TRUE(desktop_.StartQuorix(first_, startDir_.path(), QStringLiteral(QUORIX_BINARY), environment));
    ASSERT_FALSE(desktop_.WaitForWindow(kMainTitle).isEmpty());
    EXPECT_EQ(first_.state(), QProcess::Running);
    EXPECT_TRUE(CloseAndExpectExitCode0(first_));

    const QStringList reports = QString::fromLocal8Bit(first_.readAll())
                                    .split(QLatin1Char('\n'))
                                    .filter(QStringLiteral("single-copy lock"));
    // Exactly one such line, naming the lock path and the system's error text, although closing
    // adds further output.
    EXPECT_EQ(reports, QStringList{QStringLiteral("quorix: single-copy lock not taken (%1: Is a directory); "
                                                  "running as the only copy")
                                       .arg(lock)});
    // The program leaves the directory in place and does not replace it.
    EXPECT_TRUE(QFileInfo(lock).isDir());
}

// A runtime folder whose path leaves no room for a socket's (108 bytes): the
// first copy runs and says that a later one cannot bring it forward; a later
// one says why it could not, shows no window, makes no file and ends with
// exit code 1.
TEST_F(ProgramRunTest, ARuntimeFolderTooLongForTheSocketIsReportedByBothCopies)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A folder name of 100 bytes alone pushes the socket path past 108: with uid 1000,
    // "/QUORIX-1000.socket" adds 19 bytes to a path already longer than 100, whatever the
    // temporary root.
    const QString runtime = root.filePath(QString(100, QLatin1Char('r')));
    ASSERT_TRUE(QDir().mkdir(runtime));
    // Mode 0700 makes this a folder of the user's alone, so it is used and only its length is at
    // fault.
    ASSERT_TRUE(
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString socket = runtime + QStringLiteral("/QUORIX-%1.socket").arg(::getuid());
    const QString tooLong = QStringLiteral(": the path is too long for a socket)");
    QProcessEnvironment environment = desktop_.Environment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    ASSERT_TRUE(desktop_.StartQuorix(first_, startDir_.path(), QStringLiteral(QUORIX_BINARY), environment));
    const QString window = desktop_.WaitForWindow(kMainTitle);
    ASSERT_FALSE(window.isEmpty());
    // Only Quorix's own files are judged: what other programs keep in a
    // runtime folder (a bus, an accessibility bridge) is theirs.
    const auto quorixFiles = [&runtime] {
        return QDir(runtime).entryList({QStringLiteral("QUORIX-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    };
    const QStringList files = quorixFiles();
    // The first copy takes the lock but makes no socket, so the lock is the only Quorix file.
    EXPECT_EQ(files, QStringList{QStringLiteral("QUORIX-%1.lock").arg(::getuid())});

    QTemporaryDir emptyDir;
    ASSERT_TRUE(desktop_.StartQuorix(second_, emptyDir.path(), QStringLiteral(QUORIX_BINARY), environment));
    ASSERT_TRUE(second_.waitForFinished(20000));
    EXPECT_EQ(second_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second_.exitCode(), 1);
    // The whole output is one line: the socket path, then the reason.
    EXPECT_EQ(QString::fromLocal8Bit(second_.readAll()),
              QStringLiteral("quorix: cannot bring the running copy forward (") + socket + tooLong + QLatin1Char('\n'));
    EXPECT_EQ(QDir(emptyDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // The later copy neither adds nor removes a Quorix file in the runtime folder.
    EXPECT_EQ(quorixFiles(), files);
    EXPECT_EQ(desktop_.WindowsTitled(kMainTitle), QStringList{window});

    EXPECT_EQ(first_.state(), QProcess::Running);
    EXPECT_TRUE(CloseAndExpectExitCode0(first_));
    const QStringList reports =
        QString::fromLocal8Bit(first_.readAll()).split(QLatin1Char('\n')).filter(QStringLiteral("quorix: "));
    // The first copy says this once and writes nothing else with the "quorix: " prefix.
    EXPECT_EQ(reports,
              QStringList{QStringLiteral("quorix: a later copy cannot bring this one forward (") + socket + tooLong});
}

TEST_F(ProgramRunTest, SettingsAreReadAndCreatedInTheStartDirectory)
{
    // A settings file beside the binary, whether present before or not, must be in the same state
    // after every run.
    const QString besideProgram = QFileInfo(QStringLiteral(QUORIX_BINARY)).dir().filePath(QStringLiteral("Quorix.ini"));
    const bool besideProgramBefore = QFileInfo::exists(besideProgram);

    struct Case {
        const char* what;
        std::string stored;
        std::string scanURI;
        std::string scanRes;
        std::int32_t scanMode;
    };
    // With no file, the values written are an empty URI, 300 and mode 0. The third case keeps
    // carriage returns inside values and strips only the one before each newline: "te\rst" comes
    // back unchanged, and "300\r\r" comes back as "300\r".
    const std::vector<Case> cases = {
        {"no settings file", {}, "", "300", 0},
        {"stored settings", "[Quorix]\nscanURI=test:1\nscanRes=600\nscanMode=2\n", "test:1", "600", 2},
        {"carriage returns in values", "[Quorix]\r\nscanURI=te\rst\r\nscanRes=300\r\r\n", "te\rst", "300\r", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString iniPath = dir.filePath(QStringLiteral("Quorix.ini"));
        if (!c.stored.empty())
            WriteFile(iniPath.toStdString(), c.stored);
        QProcess run;
        ASSERT_FALSE(StartAndWaitForWindow(run, dir.path()).isEmpty());
        EXPECT_TRUE(CloseAndExpectExitCode0(run));

        const TIniFile written(iniPath.toStdString());
        EXPECT_EQ(written.ReadString("Quorix", "scanURI", "(none)"), c.scanURI);
        EXPECT_EQ(written.ReadString("Quorix", "scanRes", "(none)"), c.scanRes);
        EXPECT_EQ(written.ReadInteger("Quorix", "scanMode", -99), c.scanMode);
        // No case stores a [Window] section or ScanToViewer, so these are the values written when
        // none was read.
        EXPECT_EQ(written.ReadInteger("Quorix", "ScanToViewer", -99), 0);
        EXPECT_EQ(written.ReadInteger("Window", "Left", -99), 414);
        EXPECT_EQ(written.ReadInteger("Window", "Bottom", -99), 31);
    }
    EXPECT_EQ(QFileInfo::exists(besideProgram), besideProgramBefore);
}

// A named pipe that no one writes to would hold the start for ever, were it
// opened as a file.
TEST_F(ProgramRunTest, PictureThatCannotBeLoadedEndsWithExitCode0AndNoWindow)
{
    enum class Kind { NoPicture, Directory, NamedPipe };
    struct Case {
        const char* what;
        Kind kind;
        bool answerYes;
    };
    // Three ways for the picture in the start folder to fail to load: bytes that begin like a
    // bitmap but are not one, a directory, and a named pipe.
    const std::vector<Case> cases = {
        {"not a picture, answered No", Kind::NoPicture, false},
        {"a directory, answered Yes", Kind::Directory, true},
        {"a named pipe, answered No", Kind::NamedPipe, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("Quorix.bmp"));
        if (c.kind == Kind::Directory)
            ASSERT_TRUE(QDir().mkdir(picture));
        else if (c.kind == Kind::NamedPipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(picture).constData(), 0644), 0);
        else
            WriteFile(picture.toStdString(), "BM but no bitmap at all");
        QProcess run;
        ASSERT_TRUE(desktop_.StartQuorix(run, dir.path()));

        // The critical error box comes before the main window, which never appears.
        const QString box = desktop_.WaitForWindow(QStringLiteral("Critical Error"));
        ASSERT_FALSE(box.isEmpty());
        EXPECT_TRUE(desktop_.WindowsTitled(kMainTitle).isEmpty());
        EXPECT_EQ(run.state(), QProcess::Running);
        // y or n answers the box; Yes leads to a second report box, which Return closes.
        desktop_.PressKey(box, c.answerYes ? QStringLiteral("y") : QStringLiteral("n"));
        if (c.answerYes) {
            const QString report = desktop_.WaitForWindow(QStringLiteral("Exception occured"));
            ASSERT_FALSE(report.isEmpty());
            desktop_.PressKey(report, QStringLiteral("Return"));
        }
        // Either answer ends the program with 0 and without a main window.
        ASSERT_TRUE(run.waitForFinished(20000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_TRUE(desktop_.WindowsTitled(kMainTitle).isEmpty());
        // Opened but never written, so no empty file is left for the next start to take as its settings.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Quorix.ini"))));
    }
}

TEST_F(ProgramRunTest, HelpButtonShowsTheHelpFileBesideTheProgram)
{
    // The start folder holds no help, so the help must come from beside the binary.
    ASSERT_FALSE(QFileInfo::exists(StartPath(QStringLiteral("Quorix.HLP"))));
    const QString window = StartAndWaitForWindow(first_, startDir_.path());
    ASSERT_FALSE(window.isEmpty());
    // Alt+H is pressed in the main window; the help window then bears the main title followed by "
    // - Help".
    desktop_.PressKey(window, QStringLiteral("alt+h"));
    EXPECT_FALSE(desktop_.WaitForWindow(kMainTitle + QStringLiteral(" - Help")).isEmpty());
    EXPECT_TRUE(CloseAndExpectExitCode0(first_));
}

TEST_F(ProgramRunTest, HelpThatCannotBeFoundIsReportedAndTheRunGoesOn)
{
    // A copy of the program with no help file beside it, started where there is none either.
    QTemporaryDir programDir;
    // The copy sits in an empty temporary folder, so no help file is beside it, and the start
    // folder has none either.
    const QString program = programDir.filePath(QStringLiteral("quorix"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORIX_BINARY), program));
    QProcess run;
    ASSERT_TRUE(desktop_.StartQuorix(run, startDir_.path(), program));

    // The error box comes first; once Return dismisses it, the main window appears, is framed and
    // closes with exit code 0.
    const QString box = desktop_.WaitForWindow(QStringLiteral("Error"));
    ASSERT_FALSE(box.isEmpty());
    desktop_.PressKey(box, QStringLiteral("Return"));
    const QString window = desktop_.WaitForWindow(kMainTitle);
    EXPECT_FALSE(window.isEmpty());
    EXPECT_TRUE(desktop_.WaitUntilFramed(window));
    EXPECT_EQ(run.state(), QProcess::Running);
    EXPECT_TRUE(CloseAndExpectExitCode0(run));
}

}
