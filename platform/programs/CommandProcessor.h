#ifndef QUORIX_PLATFORM_PROGRAMS_COMMANDPROCESSOR_H
#define QUORIX_PLATFORM_PROGRAMS_COMMANDPROCESSOR_H

#include "programs/ProgramStart.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The program name that selects the built-in command processor.
inline constexpr char kCommandProcessorName[] = "cmd.exe";
// What the command processor's argument text begins with, before the command line.
inline constexpr char kRunCommandSwitch[] = "/c ";

// The command processor's redirection that failed. Before the program is
// started: a link on the way to the output file may not be followed (Link),
// the file is another user's in a sticky folder and may not be replaced
// (Owner), it cannot be created (Create), or its folder does not let the new
// file be made in it (Folder); the program is then not started. After it: the
// output could not be written or put in place (Write); a file that was there
// then stays as it was.
struct TOutputFailure {
    enum class TStage { Link, Owner, Create, Folder, Write };

    TStage stage = TStage::Create;
    std::string file;     // what refused, made absolute: the output file, or at Folder its folder
    std::string reason;   // the system's error text, or why the link or the file is refused
    bool fileExisted = false;   // a file stood at the output file's name, and stays as it was
};

struct TCommandResult {
    // The program's, or the command processor's own when it refused the
    // command line or the output file.
    TProgramEnding ending;
    std::optional<TOutputFailure> outputFailure;
};

// A command line as the command processor reads it, before anything runs.
struct TCommandLine {
    std::vector<std::string> arguments;      // the program first
    std::optional<std::string> outputFile;   // the target of the one ">", if any
    std::string problem;                     // why the words make no command; empty when they do
};

// Splits a command line into words (SplitCommandWords) and reads the program,
// its arguments and the redirection from them. It starts nothing.
TCommandLine ReadCommandLine(const std::string& commandLine);

// Runs a command line: words, double quotes, an unquoted ">" redirecting
// standard output into the next word, and nothing else interpreted. The first
// word is run with the rest as arguments, searched in PATH when it has no "/",
// in the current directory with the caller's environment. The redirection is
// atomic: the command processor reads the program's standard output from a
// pipe into a temporary file beside the target (TFileReplacement), which
// replaces the target only when the program ended with status 0 and every
// write succeeded. A write that fails stops the writing, but the pipe is read
// on, so that the program runs to its normal end.
// Status: the program's (128 + the signal, given in signal, when a signal
// ended it); 127 with "<name>: not found" or 126 with
// "<name>: <reason>" when it cannot be started; 2 for a malformed command
// line; 1 when the output file cannot be created, written or put in place
// (the program's own status when it failed too). An output failure is
// described in outputFailure and, as "<file>: <reason>", in the error output;
// when it fails before the program runs, the program is not started.
TCommandResult RunCommandLine(const std::string& commandLine);

// Runs the argument text that the command processor receives: "/c " followed
// by the command line. Any other text is refused with status 2.
TCommandResult RunCommandProcessor(const std::string& argumentText);

#endif
