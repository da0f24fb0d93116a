#ifndef QUORIX_PLATFORM_PROGRAMS_PROGRAMSTART_H
#define QUORIX_PLATFORM_PROGRAMS_PROGRAMSTART_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class TExecFlag { Sync, Async };

// How a waited program ended, as every layer above hands it on to the box
// that may report it.
struct TProgramEnding {
    int exitStatus = 0;        // the program's exit status (128+signal when ended by a signal)
    int signal = 0;            // the signal that ended the program; 0 when it exited
    std::string errorOutput;   // the end of what the program wrote to its standard error (TOutputTail)
    std::size_t errorLinesLeftOut = 0;   // the lines of standard error before errorOutput
};

struct TRunResult {
    int returnCode = 0;      // 0: started; otherwise the system's error number (errno) of the failed start
    TProgramEnding ending;   // Sync's only
};

// How much of a waited program's standard error is kept: its last 8 KiB.
constexpr std::size_t kErrorOutputKept = 8192;

// Receives a waited program's standard output piece by piece, as it arrives.
using TOutputSink = std::function<void(const char* data, std::size_t size)>;

// One program to start. The file is searched in PATH when it holds no "/".
struct TProgramRun {
    std::string file;
    std::vector<std::string> arguments;   // argument 0 first; the file's name when empty
    TOutputSink outputSink;               // Sync only: takes the standard output through a pipe; none keeps the caller's
};

// Sync waits for the end, capturing standard error. The wait ends when the
// program ends: output that a process it left behind still holds open is
// taken as far as it is there, not waited for. Async starts the program
// detached, in its own session, and returns at once. Either way the start
// itself is checked: a program that cannot be executed gives its errno.
// The program inherits the caller's environment and current directory.
TRunResult StartProgram(TExecFlag flag, const TProgramRun& run);

#endif
