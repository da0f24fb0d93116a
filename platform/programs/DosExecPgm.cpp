#include "programs/DosExecPgm.h"

#include "programs/ArgumentSplit.h"

#include <cerrno>
#include <utility>

namespace {

struct TArgumentBlock {
    std::string name;
    std::string argumentText;
};

std::optional<TArgumentBlock> ReadArgumentBlock(const std::string& block)
{
    const std::size_t nameEnd = block.find('\0');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    TArgumentBlock read{block.substr(0, nameEnd), {}};
    if (block.size() == nameEnd + 2 && block[nameEnd + 1] == '\0')
        return read;
    const std::size_t textEnd = block.find('\0', nameEnd + 1);
    if (textEnd == std::string::npos || block.size() != textEnd + 2 || block[textEnd + 1] != '\0')
        return std::nullopt;
    read.argumentText = block.substr(nameEnd + 1, textEnd - nameEnd - 1);
    return read;
}

TExecResult Refused(int error)
{
    TExecResult result;
    result.returnCode = error;
    return result;
}

// The command processor runs in this process and starts its program itself.
// Started detached, it would have to run in a forked copy of a threaded
// process, where its allocations, file streams and own fork may deadlock;
// nothing starts it so.
TExecResult RunCommandProcessorWaited(TExecFlag flag, const std::string& argumentText)
{
    if (flag == TExecFlag::Async)
        return Refused(ENOTSUP);
    TCommandResult run = RunCommandProcessor(argumentText);
    TExecResult result;
    result.ending = std::move(run.ending);
    result.outputFailure = std::move(run.outputFailure);
    return result;
}

}

TExecResult DosExecPgm(TExecFlag flag, const std::string& argumentBlock, const std::string& programName)
{
    const std::optional<TArgumentBlock> block = ReadArgumentBlock(argumentBlock);
    if (!block)
        return Refused(EINVAL);
    if (programName == kCommandProcessorName)
        return RunCommandProcessorWaited(flag, block->argumentText);
    TProgramRun run;
    run.file = programName;
    run.arguments.push_back(block->name);
    for (std::string& argument : SplitArguments(block->argumentText))
        run.arguments.push_back(std::move(argument));
    return {StartProgram(flag, run), std::nullopt};
}
