#ifndef QUORIX_PLATFORM_PROGRAMSTART_H
#define QUORIX_PLATFORM_PROGRAMSTART_H

#include <cstddef>
#include <string>
#include <vector>

enum class TExecFlag { Sync, Async };

struct TExecResult {
    int returnCode = 0;        // 0: started; otherwise the system's error number (errno) of the failed start
    int exitStatus = 0;        // Sync only: the program's exit status (128+signal when killed by a signal)
    std::string errorOutput;   // Sync only: what the program wrote to its standard error (first 8 KiB kept)
};

// How much of a waited program's standard error is kept; the rest is read and dropped.
constexpr std::size_t kErrorOutputKept = 8192;

// One program to start. The file is searched in PATH when it holds no "/".
struct TProgramRun {
    std::string file;
    std::vector<std::string> arguments;   // argument 0 first; the file's name when empty
    int standardOutput = -1;              // becomes the program's standard output; -1 keeps the caller's
};

// Sync waits for the end, capturing standard error; Async starts the program
// detached, in its own session, and returns at once. Either way the start
// itself is checked: a program that cannot be executed gives its errno.
TExecResult StartProgram(TExecFlag flag, const TProgramRun& run);

// The system's program start. argumentBlock: name, NUL, argument text, NUL,
// NUL (or name, NUL, NUL); a block of another shape is refused with EINVAL.
// The argument text is split with SplitArguments. programName "cmd.exe"
// selects the built-in command processor (CommandProcessor.h). The program
// inherits the caller's environment and current directory.
TExecResult DosExecPgm(TExecFlag flag, const std::string& argumentBlock, const std::string& programName);

#endif
