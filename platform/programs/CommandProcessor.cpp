/*
 * Carries a command line from text to a finished run. RunCommandProcessor checks the "/c " prefix,
 * and RunCommandLine reads the words into a TCommandLine. Run then opens the redirection target
 * through TFileReplacement before the program starts, feeds the program's standard output into it,
 * and commits it only after a clean end. Each refusal becomes a TCommandResult with a status and
 * an error-output line.
 */
#include "programs/CommandProcessor.h"

#include "programs/ArgumentSplit.h"
#include "programs/ProgramStart.h"
#include "system/FileReplacement.h"
#include "system/PathOps.h"
#include "system/SystemError.h"

#include <cerrno>
#include <optional>
#include <vector>

namespace {

constexpr int kOutputFailed = 1;
constexpr int kMalformed = 2;
constexpr int kCannotExecute = 126;
constexpr int kNotFound = 127;

void AppendLine(std::string& text, const std::string& line)
{
    // Adds a newline only when the text so far lacks one, so an empty error output takes the line
    // with no blank line before it.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    text += line;
}

// Empty when the words make a command.
std::string ReadCommand(const std::vector<TCommandWord>& words, TCommandLine& command)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!words[i].redirection) {
            command.arguments.push_back(words[i].text);
            continue;
        }
        if (command.outputFile)
            return "more than one \">\" in the command";
        // The word after ">" must be a plain, non-empty word: a trailing ">", "> >" and > "" are
        // all refused.
        if (i + 1 == words.size() || words[i + 1].redirection || words[i + 1].text.empty())
            return "missing file name after \">\"";
        // The pre-increment consumes the file name, so the loop does not take it as an argument.
        command.outputFile = words[++i].text;
    }
    if (command.arguments.empty())
        return "no program named in the command";
    return {};
}

// The result of a command line that ended with this status.
TCommandResult Ended(int status, std::string errorOutput)
{
    TCommandResult result;
    result.ending.exitStatus = status;
    result.ending.errorOutput = std::move(errorOutput);
    return result;
}

TCommandResult CannotStart(const std::string& program, int error)
{
    // ENOENT from starting the program maps to 127, and any other error to 126.
    if (error == ENOENT)
        return Ended(kNotFound, program + ": not found");
    return Ended(kCannotExecute, program + ": " + SystemErrorText(error));
}

TOutputFailure::TStage StageOf(const TFileReplacement& output)
{
    switch (output.FailedAt()) {
    case TFileReplacement::TStage::Link: return TOutputFailure::TStage::Link;
    case TFileReplacement::TStage::Owner: return TOutputFailure::TStage::Owner;
    case TFileReplacement::TStage::Folder: return TOutputFailure::TStage::Folder;
    case TFileReplacement::TStage::Create: return TOutputFailure::TStage::Create;
    // None and Write both map to Write, the stage of a failure after the program started.
    case TFileReplacement::TStage::None:
    case TFileReplacement::TStage::Write: break;
    }
    return TOutputFailure::TStage::Write;
}

void AddOutputFailure(TCommandResult& result, const TFileReplacement& output)
{
    const std::string refused = FullPath(output.FailedPath());
    result.outputFailure = TOutputFailure{StageOf(output), refused, output.ErrorText(), output.TargetExisted()};
    AppendLine(result.ending.errorOutput, refused + ": " + output.ErrorText());
}

TCommandResult Run(const TCommandLine& command)
{
    std::optional<TFileReplacement> output;
    if (command.outputFile) {
        // The target is opened before anything starts, so a refused target means the program never
        // runs.
        output.emplace(*command.outputFile);
        if (!output->Open()) {
            TCommandResult refused = Ended(kOutputFailed, {});
            AddOutputFailure(refused, *output);
            return refused;
        }
    }
    TProgramRun program;
    program.file = command.arguments.front();
    program.arguments = command.arguments;
    if (output)
        program.outputSink = [&output](const char* data, std::size_t size) { output->Write(data, size); };
    const TRunResult run = StartProgram(TExecFlag::Sync, program);
    if (run.returnCode != 0)
        return CannotStart(program.file, run.returnCode);
    TCommandResult result;
    result.ending = run.ending;
    if (!output)
        return result;
    const bool written = output->FailedAt() == TFileReplacement::TStage::None;
    // A nonzero program status skips Commit, so the target stays as it was, with no output failure
    // reported. After a clean status a failed Commit falls through, as does any failed write.
    if (written && (result.ending.exitStatus != 0 || output->Commit()))
        return result;
    // A program that failed keeps its own status rather than 1.
    if (result.ending.exitStatus == 0)
        result.ending.exitStatus = kOutputFailed;
    AddOutputFailure(result, *output);
    return result;
}

}

TCommandLine ReadCommandLine(const std::string& commandLine)
{
    TCommandLine command;
    command.problem = ReadCommand(SplitCommandWords(commandLine), command);
    return command;
}

TCommandResult RunCommandLine(const std::string& commandLine)
{
    const TCommandLine command = ReadCommandLine(commandLine);
    if (!command.problem.empty())
        return Ended(kMalformed, std::string(kCommandProcessorName) + ": " + command.problem);
    return Run(command);
}

TCommandResult RunCommandProcessor(const std::string& argumentText)
{
    const std::string prefix = kRunCommandSwitch;
    // On a text shorter than the prefix, compare only looks at what exists, so "/c" alone is
    // refused.
    if (argumentText.compare(0, prefix.size(), prefix) != 0)
        return Ended(kMalformed,
                     std::string(kCommandProcessorName) + ": the command text must begin with \"" + prefix + "\"");
    return RunCommandLine(argumentText.substr(prefix.size()));
}
