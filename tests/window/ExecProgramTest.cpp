/*
 * Tests EXECPROGRAM, which starts a program with an argument text in sync ('S') or async ('A') run
 * mode, along with the helpers that build its argument block and its start-failure text. Each
 * fixture test works in its own TestFolder, writing small shell scripts there and quoting paths
 * with Word. ModalAnswer presses "&Ok" on any box and counts them, so tests check that a box
 * appears only when a program fails to start. The checks read the outcome: whether the program
 * started, its exit status and error output, and, for "cmd.exe", an output file it could not
 * create.
 */
#include "ExecProgram.h"

#include "ModalAnswer.h"
#include "ProgramGate.h"
#include "TestFiles.h"
#include "TestProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// One case: a label for the trace, the program name, the argument text and the expected block.
struct TBlockCase {
    std::string what;
    std::string name;
    std::string text;
    std::string expected;
};

TEST(BuildArgumentBlock, ItemsFollowEachOtherWithTheirNuls)
{
    using namespace std::string_literals;
    const std::string nconvertText = " -quiet -out bmp -resize 430 592 /x/preview.pnm";
    // "/c " plus 244 characters, 247 in all.
    const std::string longText = "/c " + std::string(244, 'x');
    // The block is the name, a NUL, the text, a NUL and a closing NUL; with empty text it is the
    // name and two NULs, and the text is never trimmed or requoted.
    const std::vector<TBlockCase> cases = {
        {"empty text", "/usr/bin/viewer", "", "/usr/bin/viewer\0\0"s},
        {"leading blank kept", "/opt/nconvert", nconvertText, "/opt/nconvert\0"s + nconvertText + "\0\0"s},
        {"blanks and quotes untouched", "v", "\"/my scans/a b.pnm\"  ", "v\0\"/my scans/a b.pnm\"  \0\0"s},
        {"247 characters behind cmd.exe", "cmd.exe", longText, "cmd.exe\0"s + longText + "\0\0"s},
    };
    for (const TBlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildArgumentBlock(c.name, c.text), c.expected);
    }
}

TEST(FormatStartFailure, ShowsTheLowSixteenBitsAsASignedNumber)
{
    // Only the low 16 bits count, read as signed: 65535 gives -1, 32768 gives -32768 and 65538
    // gives 2.
    const std::vector<std::pair<int, std::string>> cases = {
        {2, "2"}, {13, "13"}, {65535, "-1"}, {32767, "32767"}, {32768, "-32768"}, {65536 + 2, "2"}, {-1, "-1"},
    };
    for (const auto& [code, shown] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(FormatStartFailure(code), "Executable failed to start. Error Code : " + shown);
    }
}

class ExecProgramTest : public ::testing::Test {
protected:
    fs::path Dir() const { return dir_.Path(); }
    std::string Script(const std::string& name, const std::string& body) const { return dir_.Script(name, body); }
    // A path as one word of an argument text: quoted, as the temporary
    // folder's path may hold blanks.
    static std::string Word(const fs::path& path) { return "\"" + path.string() + "\""; }

    TestFolder dir_;
};

// What the program does last is done when the call returns.
TEST_F(ExecProgramTest, SyncReturnsAfterTheProgramHasEnded)
{
    // The script writes to its first argument; the output name holds a blank, so Word's quotes
    // keep it one argument.
    const std::string program = Script("write", "printf written > \"$1\"\n");
    const fs::path output = Dir() / "out file.txt";
    ModalAnswer answer(ModalAnswer::PressButton("&Ok"));
    const TExecOutcome outcome = EXECPROGRAM(program, Word(output), 'S');
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.ending.exitStatus, 0);
    // The file is already written when the call returns, which shows that 'S' waited for the
    // program.
    EXPECT_EQ(ReadFile(output), "written");
    EXPECT_EQ(answer.Count(), 0);
}

// The program cannot finish before the test opens its gate: the call has
// returned while it runs.
TEST_F(ExecProgramTest, AsyncReturnsWhileTheProgramStillRuns)
{
    ProgramGate gate(Dir() / "gate");
    // The script blocks at the gate's wait line before it touches the marker, so the marker cannot
    // exist until gate.Open().
    const std::string program = Script("held-touch", gate.WaitLine() + "touch \"$1\"\n");
    const fs::path marker = Dir() / "done";
    ModalAnswer answer(ModalAnswer::PressButton("&Ok"));
    const TExecOutcome outcome = EXECPROGRAM(program, Word(marker), 'A');
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(NoChildLeft());
    gate.Open();
    // After the gate opens, the marker must appear within 10 seconds.
    EXPECT_TRUE(AppearsWithin(marker, std::chrono::seconds(10)));
    EXPECT_EQ(answer.Count(), 0);
}

TEST_F(ExecProgramTest, OtherRunModesStartNothing)
{
    const std::string program = Script("touch-it", "touch \"$1\"\n");
    ModalAnswer answer(ModalAnswer::PressButton("&Ok"));
    // Lower-case letters, other letters, a blank and NUL all start nothing and show no box; only
    // 'S' and 'A' start a program.
    for (char mode : {'s', 'a', 'X', ' ', '\0'}) {
        // The mode is traced as a number, since a blank or NUL would not show.
        SCOPED_TRACE(std::string("mode ") + std::to_string(static_cast<int>(mode)));
        const fs::path marker = Dir() / ("marker-" + std::to_string(static_cast<int>(mode)));
        EXPECT_FALSE(EXECPROGRAM(program, Word(marker), mode).started);
        EXPECT_FALSE(fs::exists(marker));
    }
    EXPECT_EQ(answer.Count(), 0);
    // The same script run with 'S' does start, so the misses above came from the mode alone.
    const fs::path control = Dir() / "control";
    EXPECT_TRUE(EXECPROGRAM(program, Word(control), 'S').started);
    EXPECT_TRUE(fs::exists(control));
}

TEST_F(ExecProgramTest, MissingProgramShowsOneBoxWithTheErrorNumber)
{
    const std::string missing = (Dir() / "absent").string();
    // Each mode gets its own ModalAnswer, so each expects exactly one box.
    for (char mode : {'S', 'A'}) {
        SCOPED_TRACE(std::string("mode ") + mode);
        ModalAnswer answer(ModalAnswer::PressButton("&Ok"));
        const TExecOutcome outcome = EXECPROGRAM(missing, "x", mode);
        EXPECT_FALSE(outcome.started);
        ASSERT_EQ(answer.Count(), 1);
        EXPECT_EQ(answer.Titles().front().toStdString(), "Information");
        EXPECT_EQ(answer.Texts().front().toStdString(), "Executable failed to start. Error Code : 2");
    }
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(ExecProgramTest, ProgramThatFailsAfterStartingShowsNoBoxAndTellsTheCaller)
{
    const std::string program = Script("fails", "echo oops >&2\nexit 3\n");
    ModalAnswer answer(ModalAnswer::PressButton("&Ok"));
    // Failing after start is no start failure: no box, and the caller gets exit status 3 and the
    // error output without its trailing newline.
    const TExecOutcome outcome = EXECPROGRAM(program, "", 'S');
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.ending.exitStatus, 3);
    EXPECT_EQ(outcome.ending.errorOutput, "oops");
    EXPECT_EQ(answer.Count(), 0);
}

TEST_F(ExecProgramTest, CommandTextUpToTheLimitReachesTheCommandProcessorWhole)
{
    const fs::path output = Dir() / "o";
    const std::string head = "/c printf %s ";
    const std::string tail = " > \"" + output.string() + "\"";
    // head is 13 characters, and payload fills the rest up to 247 or 255 characters in all.
    for (std::size_t total : {std::size_t(247), std::size_t(255)}) {
        SCOPED_TRACE(total);
        ASSERT_LT(head.size() + tail.size(), total);
        const std::string payload(total - head.size() - tail.size(), 'x');
        const ShortString text(head + payload + tail);
        // The length check shows that ShortString kept the whole text.
        ASSERT_EQ(text.length(), total);
        const TExecOutcome outcome = EXECPROGRAM("cmd.exe", text, 'S');
        EXPECT_TRUE(outcome.started);
        EXPECT_EQ(outcome.ending.exitStatus, 0);
        // The file holds the payload whole, so nothing of the text was cut on the way.
        EXPECT_EQ(ReadFile(output), payload);
    }
}

TEST_F(ExecProgramTest, CommandProcessorFailureIsTheCallersToSee)
{
    ModalAnswer answer(ModalAnswer::PressButton("&Ok"));
    const TExecOutcome outcome = EXECPROGRAM("cmd.exe", "/c quorix-no-such-scanner -d test", 'S');
    EXPECT_TRUE(outcome.started);
    // The command processor started, so its failure, status 127 and its error line, goes to the
    // caller and not to a box.
    EXPECT_EQ(outcome.ending.exitStatus, 127);
    EXPECT_EQ(outcome.ending.errorOutput, "quorix-no-such-scanner: not found");
    EXPECT_EQ(answer.Count(), 0);
}

TEST_F(ExecProgramTest, CommandProcessorThatIsNotWaitedForShowsTheStartFailureBox)
{
    const fs::path output = Dir() / "out.txt";
    ModalAnswer answer(ModalAnswer::PressButton("&Ok"));
    // In 'A' mode "cmd.exe" does not start: one box with ENOTSUP as its code, no child process and
    // no output file.
    const TExecOutcome outcome = EXECPROGRAM("cmd.exe", "/c printf x > " + Word(output), 'A');
    EXPECT_FALSE(outcome.started);
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Titles().front().toStdString(), "Information");
    EXPECT_EQ(answer.Texts().front().toStdString(),
              "Executable failed to start. Error Code : " + std::to_string(ENOTSUP));
    EXPECT_TRUE(NoChildLeft());
    EXPECT_FALSE(fs::exists(output));
}

// What failed reaches the caller whole: the output file of the command
// processor, and how much of a long error output was left out.
TEST_F(ExecProgramTest, TheCallerLearnsWhatFailed)
{
    ModalAnswer answer(ModalAnswer::PressButton("&Ok"));
    // The folder "missing" does not exist, so the output file cannot be created.
    const fs::path out = Dir() / "missing" / "out.pnm";
    const TExecOutcome refused = EXECPROGRAM("cmd.exe", "/c printf x > " + Word(out), 'S');
    EXPECT_TRUE(refused.started);
    EXPECT_EQ(refused.ending.exitStatus, 1);
    ASSERT_TRUE(refused.outputFailure.has_value());
    // The failure names the stage, the file and the system's reason text.
    EXPECT_EQ(refused.outputFailure->stage, TOutputFailure::TStage::Create);
    EXPECT_EQ(refused.outputFailure->file, out.string());
    EXPECT_EQ(refused.outputFailure->reason, "No such file or directory");

    // Writes 5000 numbered lines to the error output and ends with status 2.
    const std::string chatty = Script("chatty", "seq 1 5000 >&2\nexit 2\n");
    const TExecOutcome failed = EXECPROGRAM(chatty, "", 'S');
    EXPECT_EQ(failed.ending.exitStatus, 2);
    EXPECT_FALSE(failed.outputFailure.has_value());
    // Only the tail of a long error output is kept: it ends with "\n5000", and when N lines are
    // left out it starts with line N+1, e.g. "4001" after 4000.
    EXPECT_GT(failed.ending.errorLinesLeftOut, 0u);
    EXPECT_EQ(failed.ending.errorOutput.substr(failed.ending.errorOutput.size() - 5), "\n5000");
    // rfind with position 0 checks for a prefix only.
    EXPECT_EQ(failed.ending.errorOutput.rfind(std::to_string(failed.ending.errorLinesLeftOut + 1) + "\n", 0), 0u);
    EXPECT_EQ(answer.Count(), 0);
}

}
