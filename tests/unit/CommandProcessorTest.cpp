/*
 * Tests RunCommandLine and RunCommandProcessor, which run one program with an optional >
 * redirection into a file. Each test works in its own TestFolder and writes small shell scripts
 * under "bin". It then checks the exit status, the captured error text, the optional output
 * failure with its stage, file and reason, the target's content and the folder listing. The
 * listing would show any temporary file left behind. The output fills a temporary file and takes
 * the target's place only after the program succeeds. Further tests cover signals, file modes,
 * links, sticky folders, folders swapped during a run and refused commands. Tests that hand files
 * to other users are skipped unless the process runs as root.
 */
#include "programs/CommandProcessor.h"

#include "TestFiles.h"
#include "TestProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path)
{
    // Only adds the double quotes, with no escaping, so the path must not contain a double quote
    // itself.
    return "\"" + path.string() + "\"";
}

class CommandProcessorTest : public ::testing::Test {
protected:
    fs::path Dir() const { return dir_.Path(); }
    // A script in the folder "bin", as the first word of a command line: quoted,
    // as the temporary folder's path may hold blanks.
    std::string ScriptWord(const std::string& name, const std::string& body) const
    {
        // Scripts live under "bin", which is why many folder listings expect that entry.
        return Quoted(dir_.Script("bin/" + name, body));
    }

    TestFolder dir_;
};

TEST_F(CommandProcessorTest, RedirectsIntoAFileWithBlanksInItsName)
{
    const fs::path out = Dir() / "my scans" / "page 1.pnm";
    fs::create_directory(out.parent_path());
    // printf "%s\n" puts each argument on its own line; the two blanks in "a  b" survive only if
    // the quoted word reaches printf whole.
    const TCommandResult result = RunCommandLine("printf \"%s\\n\" \"a  b\" c > " + Quoted(out));
    EXPECT_EQ(result.ending.exitStatus, 0);
    EXPECT_EQ(result.ending.errorOutput, "");
    EXPECT_EQ(ReadFile(out), "a  b\nc\n");
    // Only the target is in its folder, so no temporary file was left behind.
    EXPECT_EQ(FolderEntries(out.parent_path()), std::vector<std::string>{"page 1.pnm"});
}

TEST_F(CommandProcessorTest, RelativeTargetIsInTheCurrentDirectory)
{
    // A relative target resolves against the process's current folder, which is set here for the
    // test's scope.
    CurrentDirectory inDir(Dir());
    EXPECT_EQ(RunCommandLine("printf x>preview.pnm").ending.exitStatus, 0);
    EXPECT_EQ(ReadFile(Dir() / "preview.pnm"), "x");
}

TEST_F(CommandProcessorTest, ExistingTargetIsKeptWhenTheProgramFailsAndReplacedWhenItSucceeds)
{
    // The script prints "new" to its output, "status N" to its error output, and exits with its
    // first argument N.
    const std::string program = ScriptWord("scan", "echo new\necho \"status $1\" >&2\nexit \"$1\"\n");
    const fs::path out = Dir() / "out.pnm";
    WriteFile(out, "old");

    const TCommandResult failed = RunCommandLine(program + " 4 > " + Quoted(out));
    EXPECT_EQ(failed.ending.exitStatus, 4);
    // The trailing newline of the error output is not kept: echo wrote "status 4\n".
    EXPECT_EQ(failed.ending.errorOutput, "status 4");
    EXPECT_EQ(ReadFile(out), "old");
    // A failed run leaves the old target and no temporary file beside it.
    EXPECT_EQ(FolderEntries(Dir()), (std::vector<std::string>{"bin", "out.pnm"}));

    const TCommandResult succeeded = RunCommandLine(program + " 0 > " + Quoted(out));
    EXPECT_EQ(succeeded.ending.exitStatus, 0);
    EXPECT_EQ(ReadFile(out), "new\n");
    EXPECT_EQ(FolderEntries(Dir()), (std::vector<std::string>{"bin", "out.pnm"}));
}

struct TEndedCase {
    std::string what;
    std::string ending;   // the shell's last command
    int signal;
};

// A program that a signal ended has failed: its status stays 128 + the
// signal, the signal is told apart from an exit with the same status, and its
// output does not replace the target.
TEST_F(CommandProcessorTest, AProgramEndedByASignalIsAFailureThatNamesTheSignal)
{
    const fs::path out = Dir() / "out.pnm";
    // kill with $$ ends the inner shell itself. The third case exits with 137 = 128 + 9 unaided,
    // so only the signal field tells it apart from SIGKILL.
    const std::vector<TEndedCase> cases = {
        {"killed by SIGKILL", "kill -9 $$", SIGKILL},
        {"ended by SIGTERM", "kill -TERM $$", SIGTERM},
        {"an exit with status 137 of its own", "exit 137", 0},
    };
    for (const TEndedCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(out, "old");
        const TCommandResult result =
            RunCommandLine("sh -c \"echo new; echo ending >&2; " + c.ending + "\" > " + Quoted(out));
        // Worked example: SIGKILL (9) gives 137, and SIGTERM (15) gives 143.
        EXPECT_EQ(result.ending.exitStatus, c.signal != 0 ? 128 + c.signal : 137);
        EXPECT_EQ(result.ending.signal, c.signal);
        EXPECT_EQ(result.ending.errorOutput, "ending");
        // The program failed, not the output file, so no output failure is reported.
        EXPECT_FALSE(result.outputFailure.has_value());
        EXPECT_EQ(ReadFile(out), "old");
        EXPECT_EQ(FolderEntries(Dir()), std::vector<std::string>{"out.pnm"});
    }
}

struct TModeCase {
    std::string what;
    std::optional<mode_t> existingMode;   // none: a new file
    mode_t mask;
    mode_t finalMode;
};

// While the output fills, its temporary file is the user's alone to read;
// it takes the replaced file's mode, or a new file's 0666 less the umask,
// only once it is whole.
TEST_F(CommandProcessorTest, TheOutputIsPrivateWhileItFillsAndThenTakesItsMode)
{
    // While the output is still being written, the script records the mode of the temporary file
    // in the target's folder into its second argument, then prints "new".
    const std::string program =
        ScriptWord("scan", "stat -c %a \"$(dirname \"$1\")\"/.quorix-* > \"$2\"\nprintf new\n");
    const std::vector<TModeCase> cases = {
        {"a replaced file of mode 0640", 0640, 022, 0640},
        {"a replaced file of mode 0666", 0666, 022, 0666},
        {"a new file under the umask 022", std::nullopt, 022, 0644},
        {"a new file under the umask 002", std::nullopt, 002, 0664},
        {"a new file under the umask 077", std::nullopt, 077, 0600},
    };
    for (const TModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = Dir() / "out.pnm";
        // Removes the target so that cases without an existing mode start with no file.
        fs::remove(out);
        if (c.existingMode) {
            WriteFile(out, "old");
            ::chmod(out.c_str(), *c.existingMode);
        }
        // The umask is changed only around the call and is inherited by the program. Under 022 a
        // new file gets 0666 & ~022 = 0644, and under 077 it gets 0600.
        const mode_t savedMask = ::umask(c.mask);
        const TCommandResult result =
            RunCommandLine(program + " " + Quoted(out) + " " + Quoted(Dir() / "filling") + " > " + Quoted(out));
        ::umask(savedMask);
        ASSERT_EQ(result.ending.exitStatus, 0) << result.ending.errorOutput;
        // The temporary file was 0600 in every case, whatever mode the finished target takes.
        EXPECT_EQ(ReadFile(Dir() / "filling"), "600\n");
        EXPECT_EQ(ReadFile(out), "new");
        struct stat info {};
        ASSERT_EQ(::stat(out.c_str(), &info), 0);
        // Masking with 07777 keeps the permission and special bits and drops the file-type bits.
        EXPECT_EQ(info.st_mode & 07777, c.finalMode);
    }
}

TEST_F(CommandProcessorTest, ShellCharactersReachTheProgramAsText)
{
    const fs::path m = Dir() / "marker";
    const fs::path out = Dir() / "out.txt";
    // A shell would run touch for each of these and create a marker file; here each must reach
    // printf as plain text.
    const std::vector<std::string> values = {
        "a;touch " + m.string() + "1",
        "$(touch " + m.string() + "2)",
        "`touch " + m.string() + "3`",
        "a|touch " + m.string() + "4",
        "a&touch " + m.string() + "5",
        "a&&touch " + m.string() + "6 #",
        "<" + m.string() + "7",
    };
    std::string command = "printf \"%s\\n\"";
    std::string expected;
    for (const std::string& value : values) {
        command += " \"" + value + "\"";
        expected += value + "\n";
    }
    // The unquoted $HOME, * and ;touch are not expanded, globbed or treated as a command
    // separator; they split into plain words.
    command += " $HOME * ;touch " + Quoted(m.string() + "8") + " > " + Quoted(out);
    expected += "$HOME\n*\n;touch\n" + m.string() + "8\n";

    const TCommandResult result = RunCommandLine(command);
    EXPECT_EQ(result.ending.exitStatus, 0);
    EXPECT_EQ(ReadFile(out), expected);
    // The folder holds only the output, so none of the touch commands ran.
    EXPECT_EQ(FolderEntries(Dir()), std::vector<std::string>{"out.txt"});
}

TEST_F(CommandProcessorTest, QuotedGreaterThanIsAnArgument)
{
    const fs::path out = Dir() / "out.txt";
    EXPECT_EQ(RunCommandLine("printf \"%s\\n\" \">\" \"a>b\" > " + Quoted(out)).ending.exitStatus, 0);
    EXPECT_EQ(ReadFile(out), ">\na>b\n");
}

TEST_F(CommandProcessorTest, ProgramGetsTheCallersDirectoryAndEnvironment)
{
    const std::string program = ScriptWord("where", "pwd\necho \"$QUORIX_SOME_VAR\"\n");
    const fs::path work = Dir() / "work dir";
    fs::create_directory(work);
    TCommandResult result;
    {
        ScopedEnvironment environment;
        // The value holds $( ) to show that it reaches the program as it was set, without
        // expansion.
        environment.Set("QUORIX_SOME_VAR", "value with $(blanks)");
        // The inner block ends before the checks, so the environment and the current folder are
        // restored first.
        CurrentDirectory inWork(work);
        result = RunCommandLine(program + " > where.txt");
    }
    EXPECT_EQ(result.ending.exitStatus, 0);
    // The output is compared with the canonical path of the work folder, since the program's pwd
    // reports its folder.
    EXPECT_EQ(ReadFile(work / "where.txt"), fs::canonical(work).string() + "\nvalue with $(blanks)\n");
}

struct TCannotStartCase {
    std::string what;
    std::string program;
    int status;
    std::string errorOutput;
};

TEST_F(CommandProcessorTest, ProgramThatCannotStartGivesStatusAndTextAndKeepsTheTarget)
{
    const fs::path plain = Dir() / "plain";
    // A script without the execute bit, for the 126 case.
    WriteFile(plain, "#!/bin/sh\n");
    ::chmod(plain.c_str(), 0644);
    const fs::path out = Dir() / "out.pnm";
    WriteFile(out, "old");
    // As shells report: 127 when the program is not found, 126 when it is found but cannot be
    // executed.
    const std::vector<TCannotStartCase> cases = {
        {"not in PATH", "quorix-no-such-program", 127, "quorix-no-such-program: not found"},
        {"missing path", (Dir() / "absent").string(), 127, (Dir() / "absent").string() + ": not found"},
        {"not executable", plain.string(), 126, plain.string() + ": Permission denied"},
    };
    for (const TCannotStartCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TCommandResult result = RunCommandLine(Quoted(c.program) + " -x > " + Quoted(out));
        EXPECT_EQ(result.ending.exitStatus, c.status);
        EXPECT_EQ(result.ending.errorOutput, c.errorOutput);
        EXPECT_EQ(ReadFile(out), "old");
    }
    // Only the files the test made remain; the failed starts left nothing behind.
    EXPECT_EQ(FolderEntries(Dir()), (std::vector<std::string>{"out.pnm", "plain"}));
}

TEST_F(CommandProcessorTest, MalformedCommandRunsNothing)
{
    // The script creates "ran" beside itself in "bin"; that file exists only if the program
    // started.
    const std::string program = ScriptWord("touch-marker", "touch \"$(dirname \"$0\")/ran\"\n");
    CurrentDirectory inDir(Dir());
    // Each line is malformed in a different way: empty, blanks only, > without a target, an empty
    // target, two redirections, >>, and no program.
    const std::vector<std::string> lines = {
        "",
        "  \t ",
        program + " >",
        program + " > \"\"",
        program + " > a > b",
        program + " >> out",
        "> out",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE("line: [" + line + "]");
        const TCommandResult result = RunCommandLine(line);
        // Malformed text gives status 2 and an error text with a fixed prefix.
        EXPECT_EQ(result.ending.exitStatus, 2);
        EXPECT_EQ(result.ending.errorOutput.rfind("cmd.exe: ", 0), 0u) << result.ending.errorOutput;
    }
    // No marker and no output file exist, so nothing ran and nothing was created.
    EXPECT_EQ(FolderEntries(Dir()), std::vector<std::string>{"bin"});
    EXPECT_EQ(FolderEntries(Dir() / "bin"), std::vector<std::string>{"touch-marker"});
}

struct TCreateFailureCase {
    std::string what;
    fs::path target;
    std::string reason;
};

// The program is not started at all: nothing would become of what it scans.
TEST_F(CommandProcessorTest, OutputFileThatCannotBeCreatedIsDescribedAndNothingRuns)
{
    const std::string program = ScriptWord("touch-marker", "touch \"$(dirname \"$0\")/ran\"\n");
    WriteFile(Dir() / "a file", "kept");
    fs::create_directory(Dir() / "a folder");
    // Each target fails at creation with a different system error, whose text becomes the reason.
    const std::vector<TCreateFailureCase> cases = {
        {"missing folder", Dir() / "missing" / "out.pnm", "No such file or directory"},
        {"a file where a folder should be", Dir() / "a file" / "out.pnm", "Not a directory"},
        {"a folder where the file should be", Dir() / "a folder", "Is a directory"},
    };
    for (const TCreateFailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TCommandResult result = RunCommandLine(program + " > " + Quoted(c.target));
        // Status 1 stands for the command runner's own failure; the program never started.
        EXPECT_EQ(result.ending.exitStatus, 1);
        ASSERT_TRUE(result.outputFailure.has_value());
        EXPECT_EQ(result.outputFailure->stage, TOutputFailure::TStage::Create);
        EXPECT_EQ(result.outputFailure->file, c.target.string());
        EXPECT_EQ(result.outputFailure->reason, c.reason);
        // The error output is made of the file and the reason, as "file: reason".
        EXPECT_EQ(result.ending.errorOutput, c.target.string() + ": " + c.reason);
        EXPECT_FALSE(fs::exists(Dir() / "bin" / "ran"));
    }
    // The file in the folder's place is untouched, and the folder at the target's name stays
    // empty.
    EXPECT_EQ(ReadFile(Dir() / "a file"), "kept");
    EXPECT_EQ(FolderEntries(Dir()), (std::vector<std::string>{"a file", "a folder", "bin"}));
    EXPECT_TRUE(FolderEntries(Dir() / "a folder").empty());
}

struct TWriteFailureCase {
    std::string what;
    int programStatus;
    int status;
};

// A write that fails (here at the file-size limit, as on a full disk) costs
// neither the file that was there nor the program's run: it writes on into
// the pipe and ends as it would have.
TEST_F(CommandProcessorTest, OutputThatCannotBeWrittenKeepsTheTargetAndTheProgramRunsToItsEnd)
{
    // The script writes 100000 zero bytes, well past the 16384-byte limit below, then creates
    // "finished" and exits with its first argument.
    const std::string program =
        ScriptWord("scan", "head -c 100000 /dev/zero\ntouch \"$(dirname \"$0\")/finished\"\nexit \"$1\"\n");
    const fs::path out = Dir() / "keep.pnm";
    WriteFile(out, "the earlier scan");
    const std::vector<TWriteFailureCase> cases = {
        {"the program succeeds", 0, 1},
        {"the program fails too", 3, 3},
    };
    for (const TWriteFailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Dir() / "bin" / "finished");
        TCommandResult result;
        {
            // The limit lasts only for the call, so the checks that follow can read and write
            // normally.
            FileSizeLimit limit(16384);
            ASSERT_TRUE(limit.Active());
            result = RunCommandLine(program + " " + std::to_string(c.programStatus) + " > " + Quoted(out));
        }
        // Worked example: with a program status of 0 the write failure gives status 1; with 3 the
        // program's own status is kept.
        EXPECT_EQ(result.ending.exitStatus, c.status);
        ASSERT_TRUE(result.outputFailure.has_value());
        EXPECT_EQ(result.outputFailure->stage, TOutputFailure::TStage::Write);
        EXPECT_EQ(result.outputFailure->file, out.string());
        EXPECT_EQ(result.outputFailure->reason, "File too large");
        EXPECT_EQ(result.ending.errorOutput, out.string() + ": File too large");
        // "finished" exists, so the program wrote on and ran to its end after the output could no
        // longer be written.
        EXPECT_TRUE(fs::exists(Dir() / "bin" / "finished"));
        EXPECT_EQ(ReadFile(out), "the earlier scan");
        EXPECT_EQ(FolderEntries(Dir()), (std::vector<std::string>{"bin", "keep.pnm"}));
    }
}

struct TSharedLinkCase {
    std::string what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
};

// Another user's link in a shared folder such as /tmp must not steer a scan
// into a file of the user's; the user's own link, or one in a folder that
// only its owner may write, is followed as a shell's redirection follows it,
// and stays a link. Handing links and folders to another user takes root.
TEST_F(CommandProcessorTest, ALinkInASharedFolderIsFollowedOnlyAsTheKernelWouldFollowIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a link to another user";
    constexpr uid_t kNobody = 65534;
    const std::string program = ScriptWord("scan", "touch \"$(dirname \"$0\")/ran\"\nprintf new\n");
    const fs::path victim = Dir() / "mine" / "page.pnm";
    // The process runs as root (uid 0). In a sticky folder that everyone may write, a link is
    // followed only when its owner is the follower or the folder's owner; otherwise it is followed
    // in every case. Only the first case meets none of these, so only it is refused.
    const std::vector<TSharedLinkCase> cases = {
        {"another user's link in a sticky folder that everyone may write", S_ISVTX | 0777, 0, kNobody, false},
        {"the user's own link there", S_ISVTX | 0777, 0, 0, true},
        {"the link of the folder's owner there", S_ISVTX | 0777, kNobody, kNobody, true},
        {"another user's link in a folder that is not sticky", 0777, 0, kNobody, true},
    };
    for (const TSharedLinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Dir() / "shared");
        fs::remove_all(Dir() / "mine");
        fs::remove(Dir() / "bin" / "ran");
        fs::create_directory(Dir() / "mine");
        WriteFile(victim, "the user's file");
        fs::create_directory(Dir() / "shared");
        ASSERT_EQ(::chown((Dir() / "shared").c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod((Dir() / "shared").c_str(), c.folderMode), 0);
        const fs::path link = Dir() / "shared" / "scan.pnm";
        fs::create_symlink(victim, link);
        // lchown changes the owner of the link itself, not of its target.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        const TCommandResult result = RunCommandLine(program + " > " + Quoted(link));

        // The link stays a link and no temporary file is left in either folder, whether the output
        // was written or refused.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(FolderEntries(Dir() / "shared"), std::vector<std::string> {"scan.pnm"});
        EXPECT_EQ(FolderEntries(Dir() / "mine"), std::vector<std::string> {"page.pnm"});
        if (c.followed) {
            EXPECT_EQ(result.ending.exitStatus, 0);
            EXPECT_FALSE(result.outputFailure.has_value());
            EXPECT_EQ(ReadFile(victim), "new");
            continue;
        }
        EXPECT_EQ(result.ending.exitStatus, 1);
        ASSERT_TRUE(result.outputFailure.has_value());
        EXPECT_EQ(result.outputFailure->stage, TOutputFailure::TStage::Link);
        EXPECT_EQ(result.outputFailure->file, link.string());
        EXPECT_EQ(result.outputFailure->reason, "It is a symbolic link of another user (nobody) in a folder that "
                                                "everyone may write to, and such a link is not followed.");
        EXPECT_EQ(ReadFile(victim), "the user's file");
        EXPECT_FALSE(fs::exists(Dir() / "bin" / "ran")) << "the program ran";
    }
}

struct TFolderLinkCase {
    std::string what;
    std::string path;           // below the test's folder
    uid_t sharedOwner;
    std::string refusedLink;    // below the test's folder; empty: followed
};

// The links in the folder part of the path are judged as one at its end:
// another user's folder link in a shared folder would steer the scan into a
// folder of the user's, here one with a file of the same name.
TEST_F(CommandProcessorTest, ALinkInTheFolderPartIsFollowedOnlyAsTheKernelWouldFollowIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a link to another user";
    constexpr uid_t kNobody = 65534;
    const std::string program = ScriptWord("scan", "touch \"$(dirname \"$0\")/ran\"\nprintf new\n");
    // In the second case "own" is the user's own link to "shared", and it is followed. The reason
    // still names "shared/evil", the link that was refused, not the path as given.
    const std::vector<TFolderLinkCase> cases = {
        {"another user's folder link in a shared folder", "shared/evil/notes.pnm", 0, "shared/evil"},
        {"the same behind a folder link of the user's own", "own/evil/notes.pnm", 0, "shared/evil"},
        {"the folder link of the shared folder's owner", "shared/evil/notes.pnm", kNobody, ""},
        {"the user's own folder link in a shared folder", "shared/mine/notes.pnm", 0, ""},
    };
    for (const TFolderLinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"shared", "home", "own"})
            fs::remove_all(Dir() / folder);
        fs::remove(Dir() / "bin" / "ran");
        fs::create_directory(Dir() / "home");
        WriteFile(Dir() / "home" / "notes.pnm", "the user's notes");
        fs::create_directory(Dir() / "shared");
        ASSERT_EQ(::chown((Dir() / "shared").c_str(), c.sharedOwner, c.sharedOwner), 0);
        ASSERT_EQ(::chmod((Dir() / "shared").c_str(), S_ISVTX | 0777), 0);
        // "evil" and "mine" both lead to "home". Only "evil" is handed to kNobody below.
        fs::create_directory_symlink(Dir() / "home", Dir() / "shared" / "evil");
        ASSERT_EQ(::lchown((Dir() / "shared" / "evil").c_str(), kNobody, kNobody), 0);
        fs::create_directory_symlink(Dir() / "home", Dir() / "shared" / "mine");
        // "own" is the user's link in the test's folder, which is not sticky, so the link itself
        // is followed.
        fs::create_directory_symlink(Dir() / "shared", Dir() / "own");

        const TCommandResult result = RunCommandLine(program + " > " + Quoted(Dir() / c.path));

        EXPECT_EQ(FolderEntries(Dir() / "home"), std::vector<std::string> {"notes.pnm"});
        if (c.refusedLink.empty()) {
            EXPECT_EQ(result.ending.exitStatus, 0) << result.ending.errorOutput;
            EXPECT_EQ(ReadFile(Dir() / "home" / "notes.pnm"), "new");
            continue;
        }
        EXPECT_EQ(result.ending.exitStatus, 1);
        ASSERT_TRUE(result.outputFailure.has_value());
        EXPECT_EQ(result.outputFailure->stage, TOutputFailure::TStage::Link);
        EXPECT_EQ(result.outputFailure->file, (Dir() / c.path).string());
        EXPECT_EQ(result.outputFailure->reason,
                  "It leads through " + (Dir() / c.refusedLink).string()
                      + ", a symbolic link of another user (nobody) in a folder that everyone may write to, and such "
                        "a link is not followed.");
        EXPECT_EQ(ReadFile(Dir() / "home" / "notes.pnm"), "the user's notes");
        EXPECT_FALSE(fs::exists(Dir() / "bin" / "ran")) << "the program ran";
    }
}

struct TSwapCase {
    std::string what;
    std::string path;       // below the test's folder
    std::string swap;       // shell lines, in the test's folder, while the program runs
    std::string landsIn;    // the folder that receives the output
    std::string untouched;  // a folder that must stay empty
};

// The folder is resolved once, before the program runs, and the output is
// made and put in place in that very folder: a link turned elsewhere or a
// folder moved and put back anew while the scan runs changes nothing.
TEST_F(CommandProcessorTest, TheFolderThatWasResolvedIsTheFolderThatIsWritten)
{
    // The swap happens while the program runs. The output must still land in the folder resolved
    // before the start: "first" through the old link, or "moved" after the rename.
    const std::vector<TSwapCase> cases = {
        {"a folder link turned elsewhere", "via/out.pnm", "ln -sfn second via", "first", "second"},
        {"the folder moved away and made anew", "first/out.pnm", "mv first moved && mkdir first", "moved", "first"},
    };
    for (const TSwapCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"first", "second", "moved", "via"})
            fs::remove_all(Dir() / folder);
        fs::create_directory(Dir() / "first");
        fs::create_directory(Dir() / "second");
        fs::create_directory_symlink("first", Dir() / "via");
        // ShellQuoted keeps the test folder's path one word for cd even when it holds blanks.
        const std::string program = ScriptWord("swap", "cd " + ShellQuoted(Dir().string()) + " && " + c.swap + "\nprintf new\n");

        const TCommandResult result = RunCommandLine(program + " > " + Quoted(Dir() / c.path));

        EXPECT_EQ(result.ending.exitStatus, 0) << result.ending.errorOutput;
        EXPECT_EQ(ReadFile(Dir() / c.landsIn / "out.pnm"), "new");
        // The folder the path leads to after the swap gets neither the output nor a temporary
        // file.
        EXPECT_TRUE(FolderEntries(Dir() / c.untouched).empty());
    }
}

struct TStickyOwnerCase {
    std::string what;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t fileOwner;
    bool replaced;
};

// In a sticky folder only a file's owner, the folder's owner or root may
// replace a file: known before the program runs, rather than found at the
// rename after the whole scan. Run as an ordinary user, as root may replace
// any file.
TEST_F(CommandProcessorTest, AnotherUsersFileInAStickyFolderIsRefusedBeforeAnythingRuns)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand files to other users";
    constexpr uid_t kNobody = 65534;
    constexpr uid_t kOtherUser = 4242;
    const std::string program = ScriptWord("scan", "touch \"$(dirname \"$0\")/ran\"\nprintf new\n");
    // The test folder and "bin" are opened so that kNobody can enter them and run the script.
    OpenToEveryone(Dir());
    OpenToEveryone(Dir() / "bin");
    const fs::path folder = Dir() / "shared";
    const fs::path file = folder / "page.pnm";
    // The program runs as kNobody. Only the first case has another user's file in a sticky folder
    // that kNobody does not own, so only it is refused.
    const std::vector<TStickyOwnerCase> cases = {
        {"another user's file in a sticky folder", 0, S_ISVTX | 0777, kOtherUser, false},
        {"the user's own file there", 0, S_ISVTX | 0777, kNobody, true},
        {"another user's file in the user's own sticky folder", kNobody, S_ISVTX | 0777, kOtherUser, true},
        {"another user's file in a folder that is not sticky", 0, 0777, kOtherUser, true},
    };
    for (const TStickyOwnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::remove(Dir() / "bin" / "ran");
        fs::create_directory(folder);
        WriteFile(file, "another user's scan");
        ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
        // Mode 0666 lets kNobody write the file itself, so any refusal comes from the sticky
        // folder rule, not from the file's permissions.
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        TCommandResult result;
        {
            // The user switch covers only the call; root is back for the checks and for the next
            // case's chown.
            OrdinaryUser user;
            ASSERT_TRUE(user.Ok());
            result = RunCommandLine(program + " > " + Quoted(file));
        }
        if (c.replaced) {
            EXPECT_EQ(result.ending.exitStatus, 0) << result.ending.errorOutput;
            EXPECT_EQ(ReadFile(file), "new");
            continue;
        }
        EXPECT_EQ(result.ending.exitStatus, 1);
        ASSERT_TRUE(result.outputFailure.has_value());
        EXPECT_EQ(result.outputFailure->stage, TOutputFailure::TStage::Owner);
        EXPECT_EQ(result.outputFailure->file, file.string());
        EXPECT_EQ(result.outputFailure->reason, "It belongs to another user (user id 4242), and in its folder only a "
                                                "file's owner or the folder's owner may replace a file.");
        // The failure records that the target existed.
        EXPECT_TRUE(result.outputFailure->fileExisted);
        EXPECT_EQ(ReadFile(file), "another user's scan");
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string> {"page.pnm"});
        EXPECT_FALSE(fs::exists(Dir() / "bin" / "ran")) << "the program ran";
    }
}

// The file may be written, but its folder takes no new file beside it, and
// replacing the file in place would lose it to a scan that fails: the folder
// is named as what refused, and nothing runs.
TEST_F(CommandProcessorTest, AFolderThatTakesNoNewFileIsNamedAndNothingRuns)
{
    const std::string program = ScriptWord("touch-marker", "touch \"$(dirname \"$0\")/ran\"\n");
    OpenToEveryone(Dir());
    OpenToEveryone(Dir() / "bin");
    const fs::path folder = Dir() / "locked";
    fs::create_directory(folder);
    WriteFile(folder / "page.pnm", "the earlier scan");
    ::chmod((folder / "page.pnm").c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    TCommandResult result;
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.Ok());
        result = RunCommandLine(program + " > " + Quoted(folder / "page.pnm"));
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(result.ending.exitStatus, 1);
    ASSERT_TRUE(result.outputFailure.has_value());
    EXPECT_EQ(result.outputFailure->stage, TOutputFailure::TStage::Folder);
    // The folder is named with a trailing slash, which marks it as the thing that refused.
    EXPECT_EQ(result.outputFailure->file, folder.string() + "/");
    EXPECT_EQ(result.outputFailure->reason, "Permission denied");
    EXPECT_EQ(result.ending.errorOutput, folder.string() + "/: Permission denied");
    EXPECT_EQ(ReadFile(folder / "page.pnm"), "the earlier scan");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string> {"page.pnm"});
    EXPECT_FALSE(fs::exists(Dir() / "bin" / "ran")) << "the program ran";
}

// Far more than a pipe holds, so that it passes in many pieces.
TEST_F(CommandProcessorTest, ALargeOutputArrivesWhole)
{
    std::string content;
    // Numbers separated by blanks, with a newline after every seventh, until at least 3,000,000
    // characters: "0\n1 2 3 4 5 6 7\n8 ...".
    for (int i = 0; content.size() < 3000000; ++i)
        content += std::to_string(i) + (i % 7 == 0 ? '\n' : ' ');
    WriteFile(Dir() / "source", content);
    const fs::path out = Dir() / "copy";
    const TCommandResult result = RunCommandLine("cat " + Quoted(Dir() / "source") + " > " + Quoted(out));
    EXPECT_EQ(result.ending.exitStatus, 0);
    EXPECT_FALSE(result.outputFailure.has_value());
    EXPECT_EQ(ReadFile(out), content);
}

// Everything was written, but the output cannot take the target's place: a
// folder was put at the target's name while the program ran.
TEST_F(CommandProcessorTest, OutputThatCannotReplaceTheTargetIsAFailure)
{
    const fs::path out = Dir() / "out.pnm";
    WriteFile(out, "old");
    // The script removes the target and puts a folder with a file inside at its name, then prints
    // "new"; the finished output cannot replace a folder that holds a file.
    const std::string program = ScriptWord("scan", "rm \"$1\"\nmkdir \"$1\"\necho kept > \"$1/inside\"\nprintf new\n");
    const TCommandResult result = RunCommandLine(program + " " + Quoted(out) + " > " + Quoted(out));
    EXPECT_EQ(result.ending.exitStatus, 1);
    ASSERT_TRUE(result.outputFailure.has_value());
    EXPECT_EQ(result.outputFailure->stage, TOutputFailure::TStage::Write);
    EXPECT_EQ(result.outputFailure->file, out.string());
    EXPECT_EQ(result.outputFailure->reason, "Is a directory");
    EXPECT_EQ(result.ending.errorOutput, out.string() + ": Is a directory");
    EXPECT_EQ(ReadFile(out / "inside"), "kept\n");
    // No temporary file remains, and "out.pnm" is now the folder.
    EXPECT_EQ(FolderEntries(Dir()), (std::vector<std::string>{"bin", "out.pnm"}));
}

TEST_F(CommandProcessorTest, ArgumentTextMustBeginWithSlashC)
{
    const fs::path out = Dir() / "out.txt";
    // RunCommandProcessor takes the whole argument text, which must start with "/c " before the
    // command line.
    EXPECT_EQ(RunCommandProcessor("/c printf x > " + Quoted(out)).ending.exitStatus, 0);
    EXPECT_EQ(ReadFile(out), "x");
    // Refused texts: no prefix, an uppercase /C, no blank after /c, and empty text.
    for (const std::string& text : {std::string("printf y > ") + Quoted(out), "/C printf y > " + Quoted(out),
                                    "/cprintf y > " + Quoted(out), std::string()}) {
        SCOPED_TRACE("text: [" + text + "]");
        const TCommandResult refused = RunCommandProcessor(text);
        EXPECT_EQ(refused.ending.exitStatus, 2);
        EXPECT_EQ(refused.ending.errorOutput, "cmd.exe: the command text must begin with \"/c \"");
    }
    // Still "x", so none of the refused texts ran its printf.
    EXPECT_EQ(ReadFile(out), "x");
}

}
