/*
 * Tests SingleInstance by starting copies of it inside a fresh temporary root whose "run" and
 * "tmp" folders are named by XDG_RUNTIME_DIR and TMPDIR. Each test builds a Places, plants files,
 * links or modes, then calls StartCopy, which keeps whatever the copy's constructor wrote to
 * standard error. The checks cover IsFirst, Problem, that captured text, and which lock and socket
 * files exist afterwards. Places must be made before StartCopy so the environment is already set
 * when SingleInstance is built. A second copy is started while the first still lives, so it meets
 * a lock that is held.
 */
#include "system/SingleInstance.h"

#include "TestFiles.h"
#include "TestProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owner given to folders and files that must belong to someone else; chown and lchown to it need
// root, so the tests that use it skip otherwise.
constexpr uid_t kOtherUser = 65534;
const std::string kName = "QUORIX-LOCK-TEST";

// The real user id as decimal text, so with uid 1000 a lock name ends in "-1000.lock".
std::string Uid()
{
    return std::to_string(::getuid());
}

// The process's standard error goes into a file while the object lives.
class StandardErrorCapture {
public:
    // stderr is flushed before dup2 so text buffered earlier goes to the real standard error and
    // not into the file.
    StandardErrorCapture() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    // Restore does nothing a second time, so after Text() the destructor only closes the file.
    ~StandardErrorCapture()
    {
        Restore();
        std::fclose(file_);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Standard error is put back, and so flushed, before reading, so all captured text is in the
    // file; anything written after this call goes to the real standard error.
    std::string Text()
    {
        Restore();
        std::string text;
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
            text += static_cast<char>(c);
        return text;
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        // Marks standard error as restored, which keeps Restore from running dup2 and close twice.
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_;
};

// A fresh runtime folder and temporary folder, named by XDG_RUNTIME_DIR and
// TMPDIR while the object lives.
class Places {
public:
    // environment_ is declared after root_, so it is destroyed first, while the folders still
    // exist.
    Places()
    {
        EXPECT_TRUE(root_.isValid());
        EXPECT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("run")));
        EXPECT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("tmp")));
        ::chmod(Runtime().c_str(), 0700);
        environment_.Set("XDG_RUNTIME_DIR", Runtime());
        environment_.Set("TMPDIR", Temporary());
    }

    std::string Root() const { return root_.path().toStdString(); }
    std::string Runtime() const { return Root() + "/run"; }
    std::string Temporary() const { return Root() + "/tmp"; }
    std::string PerUserFolder() const { return Temporary() + "/quorix-" + Uid(); }
    // With uid 1000, LockIn(Runtime()) gives "<root>/run/" + kName + "-1000.lock"; SocketIn
    // differs only in ending ".socket".
    std::string LockIn(const std::string& folder) const { return folder + "/" + kName + "-" + Uid() + ".lock"; }
    std::string SocketIn(const std::string& folder) const { return folder + "/" + kName + "-" + Uid() + ".socket"; }

    ScopedEnvironment& Environment() { return environment_; }

private:
    QTemporaryDir root_;
    ScopedEnvironment environment_;
};

// One copy of the program as the single-copy test sees it, with what it
// wrote to standard error while it was made.
struct Copy {
    std::unique_ptr<SingleInstance> instance;
    std::string errorOutput;
    // Counts calls of the raise callback this copy was given, so a test can tell which copy a
    // request reached.
    int raiseRequests = 0;
};

// Copy is allocated before the instance so the raw pointer in the callback stays valid; the
// instance lives inside that Copy and so cannot outlive it. The capture covers only the
// constructor, so errorOutput holds just what starting wrote.
std::unique_ptr<Copy> StartCopy()
{
    auto copy = std::make_unique<Copy>();
    StandardErrorCapture capture;
    Copy* raw = copy.get();
    copy->instance = std::make_unique<SingleInstance>([raw] { ++raw->raiseRequests; }, kName);
    copy->errorOutput = capture.Text();
    return copy;
}

// lstat does not follow a link, so a dangling link still counts as existing.
bool Exists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// A copy that could not make the lock runs alone and says why in one line,
// naming the place and the reason; it listens on no socket, so it cannot
// take one away from a copy that does hold the lock.
void ExpectRunsAloneSaying(const Copy& copy, const std::string& place, const std::string& reason)
{
    EXPECT_TRUE(copy.instance->IsFirst());
    const std::string& problem = copy.instance->Problem();
    EXPECT_NE(problem.find(place + ": " + reason), std::string::npos) << problem;
    EXPECT_NE(problem.find("running as the only copy"), std::string::npos) << problem;
    EXPECT_EQ(copy.errorOutput, QCoreApplication::applicationName().toStdString() + ": " + problem + "\n");
}

bool IsSocket(const std::string& path)
{
    struct stat status {};
    // lstat keeps a link to a socket from passing as a socket.
    return ::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

void MakeLink(const std::string& target, const std::string& link)
{
    // An ASSERT in a void helper returns only from the helper, so the test carries on after a
    // failure here.
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
}

void SetRuntimeDir(Places& places, const std::string& path)
{
    places.Environment().Set("XDG_RUNTIME_DIR", path);
}

void ChangeMode(const std::string& path, mode_t mode)
{
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void GiveToAnotherUser(const std::string& path)
{
    // lchown changes the named entry itself, so on a link the link and not its target gets the new
    // owner.
    ASSERT_EQ(::lchown(path.c_str(), kOtherUser, kOtherUser), 0) << path;
}

// Where XDG_RUNTIME_DIR leads, the folder "run" stays the one that a case
// makes usable or not, so that a lock or socket in the wrong place shows by
// its name there.
struct RuntimeCase {
    const char* what;
    // Changes places before any copy starts, for example pointing XDG_RUNTIME_DIR elsewhere.
    std::function<void(Places&)> runtimeDir;
    // True when the lock and socket are expected in "run", false when in the per-user folder under
    // TMPDIR.
    bool inRuntimeDir;
};

// The first copy takes the lock and listens in the folder that the case
// leaves usable, and in no other; a second copy finds it there and asks it
// to raise.
void ExpectTheCopiesMeetWhereTheCaseSays(const RuntimeCase& c)
{
    SCOPED_TRACE(c.what);
    Places places;
    // Working in the root makes the relative path "run" name the real, private folder, so that
    // case fails only for being relative.
    const CurrentDirectory here(places.Root());
    c.runtimeDir(places);
    const std::string used = c.inRuntimeDir ? places.Runtime() : places.PerUserFolder();
    const std::string unused = c.inRuntimeDir ? places.PerUserFolder() : places.Runtime();

    const std::unique_ptr<Copy> first = StartCopy();
    EXPECT_TRUE(first->instance->IsFirst());
    EXPECT_EQ(first->instance->Problem(), "");
    // Passing from the runtime folder to the per-user folder writes nothing and leaves Problem
    // empty.
    EXPECT_EQ(first->errorOutput, "") << "a runtime folder that will not do is passed over without a word";
    EXPECT_TRUE(QFileInfo(QString::fromStdString(places.LockIn(used))).isFile());
    EXPECT_TRUE(IsSocket(places.SocketIn(used)));
    EXPECT_FALSE(Exists(places.LockIn(unused)));
    EXPECT_FALSE(Exists(places.SocketIn(unused)));
    struct stat status {};
    ASSERT_EQ(::lstat(used.c_str(), &status), 0);
    // Only a folder the copy made itself is checked for mode 0700; "run" keeps whatever mode the
    // case gave it, such as 0755.
    if (!c.inRuntimeDir) {
        EXPECT_EQ(status.st_mode & 07777, 0700u);
    }

    const std::unique_ptr<Copy> second = StartCopy();
    EXPECT_FALSE(second->instance->IsFirst());
    EXPECT_EQ(second->instance->Problem(), "");
    EXPECT_EQ(second->errorOutput, "");
    // Standard error is captured around the request to check that a request that got through
    // writes nothing.
    StandardErrorCapture capture;
    second->instance->AskFirstToRaise();
    EXPECT_EQ(capture.Text(), "") << "a request that reached the first copy is not mentioned";
    EXPECT_EQ(second->instance->Problem(), "");
    // qWaitFor runs the event loop until the first copy's callback has run once; the second copy's
    // count stays 0, so the request did not come back to itself.
    EXPECT_TRUE(QTest::qWaitFor([&first] { return first->raiseRequests == 1; }));
    EXPECT_EQ(second->raiseRequests, 0);
}

// A runtime folder is used only when it is a full path to an existing folder, a link to one being
// allowed, owned by the user with mode 0700. The 0701 case shows that even a pass-through bit for
// others rules it out, and both an empty and an unset variable fall back.
TEST(SingleInstanceTest, TheLockGoesIntoXdgRuntimeDirOnlyWhenItIsTheUsersAlone)
{
    const std::vector<RuntimeCase> cases = {
        {"the user's private folder", [](Places&) {}, true},
        {"a link to the user's private folder",
         [](Places& places) {
             MakeLink(places.Runtime(), places.Root() + "/link");
             SetRuntimeDir(places, places.Root() + "/link");
         },
         true},
        {"a folder open to others", [](Places& places) { ChangeMode(places.Runtime(), 0755); }, false},
        {"a folder that everyone may write to", [](Places& places) { ChangeMode(places.Runtime(), 01777); }, false},
        {"a folder that others may only pass through", [](Places& places) { ChangeMode(places.Runtime(), 0701); },
         false},
        {"a link to a folder that everyone may write to",
         [](Places& places) {
             ChangeMode(places.Runtime(), 01777);
             MakeLink(places.Runtime(), places.Root() + "/link");
             SetRuntimeDir(places, places.Root() + "/link");
         },
         false},
        {"a file",
         [](Places& places) {
             WriteFile(places.Root() + "/file", "");
             SetRuntimeDir(places, places.Root() + "/file");
         },
         false},
        {"a relative path to the user's private folder", [](Places& places) { SetRuntimeDir(places, "run"); }, false},
        {"a folder that is missing", [](Places& places) { SetRuntimeDir(places, places.Root() + "/missing"); }, false},
        {"an empty XDG_RUNTIME_DIR", [](Places& places) { SetRuntimeDir(places, ""); }, false},
        {"no XDG_RUNTIME_DIR", [](Places& places) { places.Environment().Unset("XDG_RUNTIME_DIR"); }, false},
    };
    // Each case makes its own Places, so no case sees another's files.
    for (const RuntimeCase& c : cases)
        ExpectTheCopiesMeetWhereTheCaseSays(c);
}

TEST(SingleInstanceTest, AnotherUsersFolderAtXdgRuntimeDirIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const std::vector<RuntimeCase> cases = {
        {"another user's private folder", [](Places& places) { GiveToAnotherUser(places.Runtime()); }, false},
        {"a link to another user's private folder",
         [](Places& places) {
             GiveToAnotherUser(places.Runtime());
             MakeLink(places.Runtime(), places.Root() + "/link");
             SetRuntimeDir(places, places.Root() + "/link");
         },
         false},
    };
    for (const RuntimeCase& c : cases)
        ExpectTheCopiesMeetWhereTheCaseSays(c);
}

// The second copy finds the lock taken but cannot reach the first one: it
// says why in one line, naming the socket and the reason, and leaves the
// files as they were.
TEST(SingleInstanceTest, ASecondCopyThatCannotReachTheFirstSaysWhy)
{
    struct Case {
        const char* what;
        std::string runtimeName;   // below the runtime folder
        // Runs after the first copy has started, given the path of the socket the second copy will
        // try.
        std::function<void(const std::string& socket)> afterFirst;
        const char* reason;
        // Whether the first copy could listen; when it could not, it wrote a line while starting,
        // so errorOutput.empty() must equal this.
        bool firstListened;
    };
    // The 100 "r"s make the socket path longer than a Unix socket address holds, so neither copy
    // can use it, while the lock file's path still works.
    const std::vector<Case> cases = {
        {"a runtime folder too long for a socket's path", std::string(100, 'r'), [](const std::string&) {},
         "the path is too long for a socket", false},
        {"the first copy's socket was removed", "short",
         [](const std::string& socket) { ASSERT_EQ(::unlink(socket.c_str()), 0); },
         "nobody listens on the socket: No such file or directory", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places places;
        const std::string folder = places.Runtime() + "/" + c.runtimeName;
        // Made 0700 so the folder is the user's alone and is used.
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        places.Environment().Set("XDG_RUNTIME_DIR", folder);
        const std::string socket = places.SocketIn(folder);

        const std::unique_ptr<Copy> first = StartCopy();
        EXPECT_TRUE(first->instance->IsFirst());
        EXPECT_EQ(first->errorOutput.empty(), c.firstListened) << first->errorOutput;
        c.afterFirst(socket);
        // Taken after afterFirst, so the later comparison shows the failed request made or removed
        // nothing.
        const std::vector<std::string> files = FolderEntries(folder);

        const std::unique_ptr<Copy> second = StartCopy();
        EXPECT_FALSE(second->instance->IsFirst());
        EXPECT_EQ(second->errorOutput, "");
        StandardErrorCapture capture;
        second->instance->AskFirstToRaise();
        // Both the captured line and Problem must name the socket path and the reason inside the
        // brackets.
        const std::string line = "cannot bring the running copy forward (" + socket + ": " + c.reason + ")";
        EXPECT_EQ(capture.Text(), QCoreApplication::applicationName().toStdString() + ": " + line + "\n");
        EXPECT_EQ(second->instance->Problem(), line);
        EXPECT_EQ(FolderEntries(folder), files);
        // Lets any request that had been queued for the first copy be handled before its count is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(first->raiseRequests, 0);
    }
}

TEST(SingleInstanceTest, SomethingElseAtTheLocksNameLetsTheCopyRunAloneAndStaysUntouched)
{
    struct Case {
        const char* what;
        const char* reason;
        bool symbolicLink;
        std::function<void(const std::string& lock, const std::string& target)> plant;
    };
    const std::vector<Case> cases = {
        {"a folder", "Is a directory", false,
         [](const std::string& lock, const std::string&) { ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0); }},
        {"a named pipe", "it is not a regular file", false,
         [](const std::string& lock, const std::string&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
        {"a link to a file", "it is a symbolic link", true,
         [](const std::string& lock, const std::string& target) {
             WriteFile(target, "someone else's file\n");
             ASSERT_EQ(::symlink(target.c_str(), lock.c_str()), 0);
         }},
        {"a link to nothing", "it is a symbolic link", true,
         [](const std::string& lock, const std::string& target) {
             ASSERT_EQ(::symlink(target.c_str(), lock.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places places;
        // The planted thing sits at the name the lock would have in "run", the folder that is used
        // by default.
        const std::string lock = places.LockIn(places.Runtime());
        const std::string target = places.Root() + "/target";
        c.plant(lock, target);
        // "a link to nothing" leaves the target missing; had the link been followed, making the
        // lock would have created it.
        const bool targetExisted = Exists(target);

        const std::unique_ptr<Copy> copy = StartCopy();
        ExpectRunsAloneSaying(*copy, lock, c.reason);
        EXPECT_FALSE(Exists(places.SocketIn(places.Runtime())));
        EXPECT_EQ(Exists(target), targetExisted) << "a link is never followed";
        if (targetExisted) {
            EXPECT_EQ(ReadFile(target), "someone else's file\n");
            // The copy still lives, so had it locked the target through the link, this
            // non-blocking exclusive flock would fail.
            const TDescriptor held(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
            EXPECT_EQ(::flock(held.Get(), LOCK_EX | LOCK_NB), 0) << "the link's target is not locked";
        }
        EXPECT_EQ(c.symbolicLink, QFileInfo(QString::fromStdString(lock)).isSymLink());

        // Since the first copy holds no lock, a second one also runs as first.
        const std::unique_ptr<Copy> another = StartCopy();
        EXPECT_TRUE(another->instance->IsFirst()) << "a lock that cannot be made is no copy running";
    }
}

TEST(SingleInstanceTest, ARuntimeFolderThatTakesNoFileLetsTheCopyRunAlone)
{
    Places places;
    // Opened so the ordinary user can reach "run" inside the root.
    OpenToEveryone(places.Root());
    // Mode 0500 lets the owner list the folder but not make files in it.
    ASSERT_EQ(::chmod(places.Runtime().c_str(), 0500), 0);
    // The folder is the ordinary user's own, so it is used, and takes no file.
    if (::geteuid() == 0)
        GiveToAnotherUser(places.Runtime());
    OrdinaryUser user;
    ASSERT_TRUE(user.Ok());

    const std::unique_ptr<Copy> copy = StartCopy();
    // Uid() is read after user is made, so the expected name uses the user id in effect then.
    ExpectRunsAloneSaying(*copy, places.Runtime() + "/" + kName + "-" + Uid() + ".lock", "Permission denied");
    // The failed attempt leaves nothing behind in "run".
    EXPECT_EQ(FolderEntries(places.Runtime()), std::vector<std::string>());
}

TEST(SingleInstanceTest, AnotherUsersFileAtTheLocksNameIsNotTaken)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    Places places;
    const std::string lock = places.LockIn(places.Runtime());
    WriteFile(lock, "");
    ASSERT_EQ(::chown(lock.c_str(), kOtherUser, kOtherUser), 0);

    const std::unique_ptr<Copy> copy = StartCopy();
    // The reason names the owner's number, and the file keeps that owner, so the copy neither
    // takes it nor replaces it.
    ExpectRunsAloneSaying(*copy, lock, "it belongs to user " + std::to_string(kOtherUser));
    struct stat status {};
    ASSERT_EQ(::stat(lock.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kOtherUser);
    // The other user's file is still the only entry; no socket is added beside it.
    EXPECT_EQ(FolderEntries(places.Runtime()), std::vector<std::string>{kName + "-" + Uid() + ".lock"});
}

TEST(SingleInstanceTest, APerUserFolderThatIsNotPrivateIsNotUsed)
{
    struct Case {
        const char* what;
        const char* reason;
        std::function<void(const Places&)> plant;
    };
    const std::vector<Case> cases = {
        {"a folder open to others", "its mode is 0755, not 0700",
         [](const Places& places) {
             // mkdir is followed by chmod because the umask may narrow the mode mkdir gives.
             ASSERT_EQ(::mkdir(places.PerUserFolder().c_str(), 0700), 0);
             ASSERT_EQ(::chmod(places.PerUserFolder().c_str(), 0755), 0);
         }},
        {"a link to a private folder", "it is a symbolic link, not a folder",
         [](const Places& places) {
             const std::string elsewhere = places.Root() + "/elsewhere";
             ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
             ASSERT_EQ(::symlink(elsewhere.c_str(), places.PerUserFolder().c_str()), 0);
         }},
        {"a file", "it is not a folder", [](const Places& places) { WriteFile(places.PerUserFolder(), ""); }},
        {"no temporary folder", "the temporary folder does not exist",
         [](const Places& places) {
             ASSERT_TRUE(QDir(QString::fromStdString(places.Temporary())).removeRecursively());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places places;
        // Unsetting XDG_RUNTIME_DIR makes the per-user folder the only place tried, so its reason
        // alone shows in Problem.
        places.Environment().Unset("XDG_RUNTIME_DIR");
        c.plant(places);

        const std::unique_ptr<Copy> copy = StartCopy();
        ExpectRunsAloneSaying(*copy, places.PerUserFolder(), c.reason);
        EXPECT_FALSE(Exists(places.LockIn(places.PerUserFolder())));
        // The private folder behind the link gets no lock file, so the link was not followed.
        EXPECT_EQ(FolderEntries(places.Root() + "/elsewhere"), std::vector<std::string>());
    }
}

// With no folder that is the user's alone the copy runs alone, and its one
// line gives the reason for each folder that was tried.
TEST(SingleInstanceTest, WhenNeitherFolderWillDoTheCopyRunsAloneAndSaysWhyForBoth)
{
    struct Case {
        const char* what;
        std::function<void(Places&)> plant;
        std::function<std::string(const Places&)> why;
    };
    const std::vector<Case> cases = {
        {"both open to others",
         [](Places& places) {
             ChangeMode(places.Runtime(), 0755);
             ASSERT_EQ(::mkdir(places.PerUserFolder().c_str(), 0755), 0);
             ChangeMode(places.PerUserFolder(), 0755);
         },
         [](const Places& places) {
             return places.Runtime() + ": its mode is 0755, open to others; " + places.PerUserFolder() +
                 ": its mode is 0755, not 0700";
         }},
        {"a relative path and a file in the temporary folder",
         [](Places& places) {
             SetRuntimeDir(places, "run");
             WriteFile(places.PerUserFolder(), "");
         },
         [](const Places& places) {
             return "run: it is not a full path; " + places.PerUserFolder() + ": it is not a folder";
         }},
        {"a missing folder and no temporary folder",
         [](Places& places) {
             SetRuntimeDir(places, places.Root() + "/missing");
             ASSERT_TRUE(QDir(QString::fromStdString(places.Temporary())).removeRecursively());
         },
         [](const Places& places) {
             return places.Root() + "/missing: No such file or directory; " + places.PerUserFolder() +
                 ": the temporary folder does not exist";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places places;
        // Working in the root makes the relative "run" exist, so it is refused only for not being
        // a full path.
        const CurrentDirectory here(places.Root());
        c.plant(places);

        const std::unique_ptr<Copy> copy = StartCopy();
        EXPECT_TRUE(copy->instance->IsFirst());
        const std::string line = "single-copy lock not taken (" + c.why(places) + "); running as the only copy";
        EXPECT_EQ(copy->instance->Problem(), line);
        EXPECT_EQ(copy->errorOutput, QCoreApplication::applicationName().toStdString() + ": " + line + "\n");
        // Neither folder gets a lock or a socket.
        for (const std::string& folder : {places.Runtime(), places.PerUserFolder()}) {
            EXPECT_FALSE(Exists(places.LockIn(folder))) << folder;
            EXPECT_FALSE(Exists(places.SocketIn(folder))) << folder;
        }

        // With no lock made, another copy also runs as first.
        const std::unique_ptr<Copy> another = StartCopy();
        EXPECT_TRUE(another->instance->IsFirst()) << "a lock that cannot be made is no copy running";
    }
}

// A folder "quorix-<uid>" that someone else made is never used, whether or
// not XDG_RUNTIME_DIR was tried first.
TEST(SingleInstanceTest, APerUserFolderOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const std::string owner = "it belongs to user " + std::to_string(kOtherUser);
    struct Case {
        const char* what;
        bool runtimeDirOfAnotherUser;
    };
    const std::vector<Case> cases = {
        {"no XDG_RUNTIME_DIR", false},
        {"XDG_RUNTIME_DIR at another user's folder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places places;
        if (c.runtimeDirOfAnotherUser)
            GiveToAnotherUser(places.Runtime());
        else
            places.Environment().Unset("XDG_RUNTIME_DIR");
        ASSERT_EQ(::mkdir(places.PerUserFolder().c_str(), 0700), 0);
        GiveToAnotherUser(places.PerUserFolder());

        const std::unique_ptr<Copy> copy = StartCopy();
        // The runtime folder's reason appears only when XDG_RUNTIME_DIR was set and tried; when it
        // is unset, the line names the per-user folder alone.
        const std::string why = (c.runtimeDirOfAnotherUser ? places.Runtime() + ": " + owner + "; " : std::string()) +
            places.PerUserFolder() + ": " + owner;
        EXPECT_TRUE(copy->instance->IsFirst());
        const std::string line = "single-copy lock not taken (" + why + "); running as the only copy";
        EXPECT_EQ(copy->instance->Problem(), line);
        EXPECT_EQ(copy->errorOutput, QCoreApplication::applicationName().toStdString() + ": " + line + "\n");
        // Neither folder owned by the other user gets a file.
        EXPECT_EQ(FolderEntries(places.PerUserFolder()), std::vector<std::string>());
        EXPECT_EQ(FolderEntries(places.Runtime()), std::vector<std::string>());
    }
}

}
