#ifndef QUORIX_PLATFORM_BASE_EXCEPTIONREPORT_H
#define QUORIX_PLATFORM_BASE_EXCEPTIONREPORT_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The one dispatch point for event handlers and window creation: runs the
// call and reports an exception that escapes it in the "Critical Error" box.
// No goes on (returns false); Yes shows the "Exception occured" box and ends
// the program with exit code 0. Returns true when the call completed.
bool DispatchEvent(const std::function<void()>& call);

// Shows the "Exception occured" box for an exception that reached the top of
// the program, then ends it with exit code 0. The detail (Exception::Detail)
// stands below the box's text.
void TerminateWithReport(const std::string& message, std::optional<std::uint32_t> address,
                         const std::string& detail = {});

// The texts of the two boxes, each cut at 255 characters.
std::string CriticalErrorText(const std::string& message, std::uint32_t address);
std::string TerminationText(const std::string& message, std::optional<std::uint32_t> address);

// Ends the process with the exit code, without returning. Tests that must
// survive replace the ending; the replacement's return makes the caller
// abandon what it was doing.
void ProgramEnd(int exitCode);
using TProgramEndHandler = std::function<void(int exitCode)>;
void SetProgramEndHandler(TProgramEndHandler handler);

#endif
