#ifndef QUORIX_FRONTEND_EXECPROGRAM_H
#define QUORIX_FRONTEND_EXECPROGRAM_H

#include "base/CountedString.h"
#include "programs/DosExecPgm.h"

#include <cstddef>
#include <optional>
#include <string>

struct TExecOutcome {
    bool started = false;                         // the program (or command processor) was started
    TProgramEnding ending;                        // 'S''s only: for 'A' it is all zero
    std::optional<TOutputFailure> outputFailure;  // for 'S' of "cmd.exe": its redirection failed
};

// Starts a program with an argument text: 'S' waits for its end, 'A' returns
// at once, any other character starts nothing. A start that fails is shown in
// one information box with the system's error number; the outcome lets the
// caller tell what happened to a program that did start.
TExecOutcome EXECPROGRAM(ShortString programName, ShortString argumentText, char runMode);

// The program name, NUL, the argument text, NUL, NUL; with an empty argument
// text the name and two NULs.
std::string BuildArgumentBlock(const ShortString& programName, const ShortString& argumentText);

// The text of the start-failure box. The number shows as a signed 16-bit
// value: the low 16 bits of the return code.
std::string FormatStartFailure(int returnCode);

#endif
