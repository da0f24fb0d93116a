#ifndef QUORIX_PLATFORM_PROGRAMS_DOSEXECPGM_H
#define QUORIX_PLATFORM_PROGRAMS_DOSEXECPGM_H

#include "programs/CommandProcessor.h"
#include "programs/ProgramStart.h"

#include <optional>
#include <string>

struct TExecResult : TRunResult {
    std::optional<TOutputFailure> outputFailure;   // the command processor under Sync: its redirection failed
};

// The system's program start. argumentBlock: name, NUL, argument text, NUL,
// NUL (or name, NUL, NUL); a block of another shape is refused with EINVAL.
// The argument text is split with SplitArguments, and the program started
// with StartProgram. programName "cmd.exe" selects the built-in command
// processor (CommandProcessor.h), which runs only when it is waited for:
// under Async it is refused with ENOTSUP.
TExecResult DosExecPgm(TExecFlag flag, const std::string& argumentBlock, const std::string& programName);

#endif
