/*
 * Starts a program through DosExecPgm, passing a NUL-separated block of its name and argument
 * text, and either waits for its end or returns at once according to the run-mode character. A
 * non-zero return code is shown in an information box and gives a default outcome. Only a zero
 * code gives started true, with the ending and any output failure moved over from the result.
 */
#include "ExecProgram.h"

#include "dialogs/MessageBox.h"
#include "programs/DosExecPgm.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace {

std::optional<TExecFlag> FlagFor(char runMode)
{
    switch (runMode) {
    case 'S': return TExecFlag::Sync;
    case 'A': return TExecFlag::Async;
    default: return std::nullopt;
    }
}

}

std::string BuildArgumentBlock(const ShortString& programName, const ShortString& argumentText)
{
    std::string block = programName.str() + '\0';
    if (!argumentText.empty())
        block += argumentText.str() + '\0';
    return block + '\0';
}

std::string FormatStartFailure(int returnCode)
{
    // Example: a return code of 0x1FFFF keeps 0xFFFF, which shows as -1.
    const auto shown = static_cast<std::int16_t>(static_cast<std::uint16_t>(returnCode & 0xFFFF));
    return "Executable failed to start. Error Code : " + std::to_string(shown);
}

// Whether the program started is decided on the whole return code, so that a
// failure whose low 16 bits happen to be 0 is never taken for a start.
TExecOutcome EXECPROGRAM(ShortString programName, ShortString argumentText, char runMode)
{
    const std::optional<TExecFlag> flag = FlagFor(runMode);
    if (!flag)
        return {};
    TExecResult result = DosExecPgm(*flag, BuildArgumentBlock(programName, argumentText), programName.str());
    if (result.returnCode != 0) {
        ShowMessageBox(FormatStartFailure(result.returnCode), TMsgDlgType::Information, mbOK);
        return {};
    }
    TExecOutcome outcome;
    outcome.started = true;
    outcome.ending = std::move(result.ending);
    outcome.outputFailure = std::move(result.outputFailure);
    return outcome;
}
