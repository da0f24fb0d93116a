/*
 * Checks DosExecPgm and StartProgram by running small shell scripts written into a fresh test
 * folder. DosExecPgm takes a flag, an argument block and a program name: under Sync it waits and
 * reports how the program ended, with exit status, signal and the kept end of its error output;
 * under Async it returns while the program runs. A command-processor name selects a built-in
 * processor that takes "/c" and a command line with redirections. ProgramGate holds a script at
 * one point until the test opens it.
 */
#include "programs/DosExecPgm.h"
#include "programs/ProgramStart.h"

#include "ProgramGate.h"
#include "TestFiles.h"
#include "TestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string Block(const std::string& name, const std::string& argumentText)
{
    // The block is the program name, a NUL, the argument text and two NULs; with no argument text
    // it is the name and two NULs. Other layouts are refused with EINVAL, as the malformed-block
    // test shows.
    return argumentText.empty() ? name + '\0' + '\0' : name + '\0' + argumentText + '\0' + '\0';
}

class ProgramStartTest : public ::testing::Test {
protected:
    fs::path Dir() const { return dir_.Path(); }
    std::string Script(const std::string& name, const std::string& body) const { return dir_.Script(name, body); }

    // Writes each argument it receives as "[argument]" on a line of its own.
    std::string ArgumentLister() const
    {
        // The list goes to args.txt beside the script, so the test reads it whatever folder the
        // program runs in.
        return Script("list-args", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    }

    TestFolder dir_;
};

TEST_F(ProgramStartTest, SyncHandsTheSplitArgumentTextToTheProgramAndWaits)
{
    const std::string program = ArgumentLister();
    // Blanks and tabs separate arguments, double quotes keep a blank inside one argument and ""
    // gives an empty one, so the text yields exactly four arguments.
    const TExecResult result = DosExecPgm(TExecFlag::Sync, Block(program, " -quiet  \"my file.pnm\" \"\" \ttab"), program);
    EXPECT_EQ(result.returnCode, 0);
    EXPECT_EQ(result.ending.exitStatus, 0);
    EXPECT_EQ(ReadFile(Dir() / "args.txt"), "[-quiet]\n[my file.pnm]\n[]\n[tab]\n");
}

TEST_F(ProgramStartTest, EmptyArgumentTextGivesNoArguments)
{
    const std::string program = ArgumentLister();
    ASSERT_EQ(DosExecPgm(TExecFlag::Sync, Block(program, ""), program).returnCode, 0);
    ASSERT_TRUE(fs::exists(Dir() / "args.txt"));
    EXPECT_EQ(ReadFile(Dir() / "args.txt"), "");
}

TEST_F(ProgramStartTest, SyncReportsExitStatusAndErrorOutput)
{
    const std::string failing = Script("failing", "echo oops >&2\nexit 3\n");
    const TExecResult failed = DosExecPgm(TExecFlag::Sync, Block(failing, ""), failing);
    // returnCode is 0 whenever the program started; how it ended is reported only in ending.
    EXPECT_EQ(failed.returnCode, 0);
    EXPECT_EQ(failed.ending.exitStatus, 3);
    EXPECT_EQ(failed.ending.errorOutput, "oops");

    const std::string killed = Script("killed", "kill -TERM $$\n");
    const TExecResult signalled = DosExecPgm(TExecFlag::Sync, Block(killed, ""), killed);
    EXPECT_EQ(signalled.returnCode, 0);
    // A script killed by SIGTERM reports 128 + SIGTERM as exit status and the signal itself; one
    // that exits with 143 gives the same status but signal 0, so only signal tells the two apart.
    EXPECT_EQ(signalled.ending.exitStatus, 128 + SIGTERM);
    EXPECT_EQ(signalled.ending.signal, SIGTERM);
    EXPECT_EQ(failed.ending.signal, 0);

    const std::string exiting = Script("exits-like-killed", "exit 143\n");
    const TExecResult exited = DosExecPgm(TExecFlag::Sync, Block(exiting, ""), exiting);
    EXPECT_EQ(exited.ending.exitStatus, 128 + SIGTERM);
    EXPECT_EQ(exited.ending.signal, 0);
}

TEST_F(ProgramStartTest, ChattyErrorOutputNeverBlocksAndIsCutAt8KiB)
{
    // Far more than a pipe holds: a reader that waited first would hang here.
    const std::string chatty = Script("chatty", "head -c 300000 /dev/zero | tr '\\0' x >&2\nexit 0\n");
    const TExecResult result = DosExecPgm(TExecFlag::Sync, Block(chatty, ""), chatty);
    EXPECT_EQ(result.ending.exitStatus, 0);
    // The output holds no line end, so the kept text is simply its last kErrorOutputKept bytes.
    EXPECT_EQ(result.ending.errorOutput, std::string(kErrorOutputKept, 'x'));
}

TEST_F(ProgramStartTest, ErrorOutputKeepsItsLastLinesFromALineStart)
{
    // 400 lines of 110 bytes: far more than is kept, and no line break at the cut.
    const std::string chatty = Script("chatty-lines", "i=1\nwhile [ $i -le 400 ]; do\n"
                                                      "  printf 'line %03d %0100d\\n' $i 0 >&2\n  i=$((i+1))\ndone\nexit 1\n");
    const TExecResult result = DosExecPgm(TExecFlag::Sync, Block(chatty, ""), chatty);
    EXPECT_EQ(result.ending.exitStatus, 1);
    const std::string& kept = result.ending.errorOutput;
    // The kept end stops at the last byte of the last line, after which no line end is counted.
    const auto keptLines = static_cast<std::size_t>(std::count(kept.begin(), kept.end(), '\n')) + 1;
    EXPECT_LE(kept.size(), kErrorOutputKept);
    EXPECT_GT(keptLines, 20u);
    EXPECT_EQ(result.ending.errorLinesLeftOut + keptLines, 400u);
    char firstKept[16];
    std::snprintf(firstKept, sizeof firstKept, "line %03zu ", 400 - keptLines + 1);
    EXPECT_EQ(kept.rfind(firstKept, 0), 0u) << kept.substr(0, 20);
    EXPECT_EQ(kept.substr(kept.size() - 109), "line 400 " + std::string(100, '0'));
}

// True while the process runs: a process that has ended but is not yet
// reaped (a zombie) counts as ended.
bool StillRunning(pid_t pid)
{
    // Signal 0 sends nothing; the call only checks that the process exists.
    if (::kill(pid, 0) != 0)
        return false;
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the parenthesised name and a space; rfind takes the last ')' so a
    // name holding ')' cannot mislead it: in "1234 (sh) S ...", afterName + 2 is the 'S'.
    const std::size_t afterName = stat.rfind(')');
    return afterName != std::string::npos && afterName + 2 < stat.size() && stat[afterName + 2] != 'Z';
}

struct TLeftBehindCase {
    std::string what;
    std::string programName;
    std::string argumentText;
};

// A program that leaves a process behind which holds its output streams open:
// the wait ends with the program, not with the process left behind, which
// waits at a gate that the test never opens.
TEST_F(ProgramStartTest, TheWaitEndsWhenTheProgramEndsThoughItsOutputIsStillHeld)
{
    const ProgramGate gate(Dir() / "gate");
    // The background group waits at the gate holding the script's output streams; the script
    // writes that group's pid to the file named in $1, prints "ended" and exits 0.
    const std::string program =
        Script("leaves-one-behind", "{ " + gate.WaitLine() + "} &\necho $! > \"$1\"\necho ended >&2\nexit 0\n");
    const fs::path out = Dir() / "out.pnm";
    const std::vector<TLeftBehindCase> cases = {
        {"a program", program, "\"" + (Dir() / "pid 1").string() + "\""},
        {"the command processor with its redirection", "cmd.exe",
         "/c \"" + program + "\" \"" + (Dir() / "pid 2").string() + "\" > \"" + out.string() + "\""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TLeftBehindCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const TExecResult result = DosExecPgm(TExecFlag::Sync, Block(c.programName, c.argumentText), c.programName);
        EXPECT_EQ(result.returnCode, 0);
        EXPECT_EQ(result.ending.exitStatus, 0);
        EXPECT_EQ(result.ending.errorOutput, "ended");
        // Case i wrote "pid i+1", so the index picks the pid file its own script wrote.
        const pid_t leftBehind = static_cast<pid_t>(std::stol(ReadFile(Dir() / ("pid " + std::to_string(i + 1)))));
        EXPECT_TRUE(StillRunning(leftBehind));
        ::kill(leftBehind, SIGKILL);
    }
    // The redirection in the second case had to create out.pnm.
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(ProgramStartTest, ProgramWorksInTheCallersDirectoryWithTheCallersEnvironment)
{
    const std::string program = Script("where", "printf '%s|%s' \"$(pwd)\" \"$QUORIX_TEST_VALUE\" > where.txt\n");
    const fs::path work = Dir() / "work dir";
    fs::create_directory(work);
    {
        ScopedEnvironment environment;
        // The value holds a blank, a semicolon and "$(c)"; it must come back unchanged, so nothing
        // expands or splits it on the way.
        environment.Set("QUORIX_TEST_VALUE", "a b;$(c)");
        CurrentDirectory inWork(work);
        ASSERT_EQ(DosExecPgm(TExecFlag::Sync, Block(program, ""), program).returnCode, 0);
    }
    // pwd prints the real path of the folder, hence the comparison with its canonical form.
    EXPECT_EQ(ReadFile(work / "where.txt"), fs::canonical(work).string() + "|a b;$(c)");
}

struct TStartFailureCase {
    std::string what;
    std::string program;
    int error;
};

TEST_F(ProgramStartTest, FailedStartGivesTheErrnoUnderBothFlags)
{
    const fs::path plain = Dir() / "not-executable";
    WriteFile(plain, "#!/bin/sh\nexit 0\n");
    // Owner read and write only: the file exists but may not run, which gives EACCES.
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<TStartFailureCase> cases = {
        {"missing file", (Dir() / "absent").string(), ENOENT},
        {"name not in PATH", "quorix-no-such-program", ENOENT},
        {"missing folder", (Dir() / "absent" / "prog").string(), ENOENT},
        {"no execute permission", plain.string(), EACCES},
        {"a directory", Dir().string(), EACCES},
    };
    for (const TStartFailureCase& c : cases) {
        for (TExecFlag flag : {TExecFlag::Sync, TExecFlag::Async}) {
            SCOPED_TRACE(c.what + (flag == TExecFlag::Sync ? " (Sync)" : " (Async)"));
            EXPECT_EQ(DosExecPgm(flag, Block(c.program, "x"), c.program).returnCode, c.error);
        }
    }
    // No failed start, under either flag, may leave a child process behind.
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(ProgramStartTest, MalformedArgumentBlockIsRefused)
{
    const std::string program = ArgumentLister();
    // In turn: a name with no NUL, one NUL only, text without its end, text with one NUL, and two
    // strings after the name; each must give EINVAL without running the program, so args.txt never
    // appears.
    const std::vector<std::string> blocks = {
        program,
        program + '\0',
        program + '\0' + "x",
        program + '\0' + "x" + '\0',
        program + '\0' + "x" + '\0' + "y" + '\0' + '\0',
    };
    for (const std::string& block : blocks) {
        SCOPED_TRACE("block of " + std::to_string(block.size()) + " bytes");
        EXPECT_EQ(DosExecPgm(TExecFlag::Sync, block, program).returnCode, EINVAL);
    }
    EXPECT_FALSE(fs::exists(Dir() / "args.txt"));
}

// The program cannot finish before the test opens its gate: the call has
// returned while it runs.
TEST_F(ProgramStartTest, AsyncReturnsWhileTheProgramRunsAndLeavesNoChild)
{
    ProgramGate gate(Dir() / "gate");
    // Until gate.Open the script cannot reach touch, so a missing marker after the call shows that
    // it returned while the program ran.
    const std::string program = Script("held", gate.WaitLine() + "touch \"$1\"\n");
    const fs::path marker = Dir() / "done";
    const TExecResult result = DosExecPgm(TExecFlag::Async, Block(program, "\"" + marker.string() + "\""), program);
    EXPECT_EQ(result.returnCode, 0);
    EXPECT_FALSE(fs::exists(marker));
    // The program still runs, yet the test process has no child, so it was not left as the
    // caller's child.
    EXPECT_TRUE(NoChildLeft());
    gate.Open();
    EXPECT_TRUE(AppearsWithin(marker, std::chrono::seconds(10)));
}

TEST_F(ProgramStartTest, StandardOutputGoesWhereTheRunSays)
{
    std::string output;
    TProgramRun run;
    run.file = "printf";
    // arguments is the whole argument vector, its first element included, and the file "printf" is
    // looked up by name.
    run.arguments = {"printf", "%s-%s", "a b", "c"};
    // The sink may be called with several chunks; appending them keeps their order.
    run.outputSink = [&output](const char* data, std::size_t size) { output.append(data, size); };
    const TRunResult result = StartProgram(TExecFlag::Sync, run);
    EXPECT_EQ(result.returnCode, 0);
    EXPECT_EQ(output, "a b-c");
}

TEST_F(ProgramStartTest, CmdExeSelectsTheBuiltInCommandProcessor)
{
    CurrentDirectory inDir(Dir());
    const TExecResult result =
        DosExecPgm(TExecFlag::Sync, Block("cmd.exe", "/c printf \"%s\" \"x  y\" > \"out file\""), "cmd.exe");
    EXPECT_EQ(result.returnCode, 0);
    EXPECT_EQ(result.ending.exitStatus, 0);
    EXPECT_EQ(ReadFile(Dir() / "out file"), "x  y");
}

TEST_F(ProgramStartTest, CmdExeRefusesATextWithoutSlashC)
{
    CurrentDirectory inDir(Dir());
    const TExecResult result = DosExecPgm(TExecFlag::Sync, Block("cmd.exe", "printf x > out"), "cmd.exe");
    EXPECT_EQ(result.returnCode, 0);
    EXPECT_NE(result.ending.exitStatus, 0);
    // The processor does start, hence returnCode 0, but it ends with a nonzero status and an error
    // output that names "/c ".
    EXPECT_NE(result.ending.errorOutput.find("\"/c \""), std::string::npos) << result.ending.errorOutput;
    EXPECT_FALSE(fs::exists(Dir() / "out"));
}

// The command processor runs in the front end's own process; it is never
// started detached, so the runner reports the start as failed.
TEST_F(ProgramStartTest, CmdExeUnderAsyncIsRefusedAsNotSupported)
{
    const std::string program = Script("print", "printf done\n");
    const fs::path output = Dir() / "out.txt";
    const TExecResult result =
        DosExecPgm(TExecFlag::Async, Block("cmd.exe", "/c \"" + program + "\" > \"" + output.string() + "\""), "cmd.exe");
    // ENOTSUP is the start's result; the ending keeps its defaults, no output failure is set and
    // the script never runs, so out.txt stays absent.
    EXPECT_EQ(result.returnCode, ENOTSUP);
    EXPECT_EQ(result.ending.exitStatus, 0);
    EXPECT_FALSE(result.outputFailure.has_value());
    EXPECT_TRUE(NoChildLeft());
    EXPECT_FALSE(fs::exists(output));
}

}
