/*
 * Reports exceptions that escape event handlers and ends the program when the user asks.
 * DispatchEvent runs the call and sends any caught exception to Report, which asks in the Critical
 * Error box. Yes leads to TerminateWithReport, whose box is followed by ProgramEnd(0). ProgramEnd
 * hands the exit to an installed handler if there is one, and otherwise exits at once.
 */
#include "base/ExceptionReport.h"

#include "base/CountedString.h"
#include "base/Exceptions.h"
#include "base/Mnemonic.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {

TProgramEndHandler& ProgramEndHandler()
{
    static TProgramEndHandler handler;
    return handler;
}

std::string AddressText(std::uint32_t address)
{
    char buffer[16];
    // Eight upper-case hex digits follow the "$": 0x1A2B gives "$00001A2B".
    std::snprintf(buffer, sizeof buffer, "$%08X", address);
    return buffer;
}

// The box's own text stays as the class library words it, cut where it cuts
// it; the detail goes below it, whole.
void ShowDetail(QMessageBox& box, const std::string& detail)
{
    if (detail.empty())
        return;
    box.setInformativeText(DisplayText(detail));
}

bool AskCriticalError(const std::string& message, std::uint32_t address, const std::string& detail)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Critical Error"),
                    DisplayText(CriticalErrorText(message, address)), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    ShowDetail(box, detail);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void Report(const std::string& message, std::optional<std::uint32_t> address, const std::string& detail)
{
    // Without an address, the Critical Error box shows $00000000, while the termination box leaves
    // out the " at" part.
    if (AskCriticalError(message, address.value_or(0), detail))
        TerminateWithReport(message, address, detail);
}

}

std::string CriticalErrorText(const std::string& message, std::uint32_t address)
{
    // ShortString cuts the whole text at 255 characters, so a long message loses the question at
    // its end.
    return ShortString(message + " at " + AddressText(address) + " !\r\nTerminate program ?").str();
}

std::string TerminationText(const std::string& message, std::optional<std::uint32_t> address)
{
    std::string text = "Exception occured: " + message;
    if (address)
        text += " at " + AddressText(*address);
    return ShortString(text + "\r\nProgram is terminated.").str();
}

void TerminateWithReport(const std::string& message, std::optional<std::uint32_t> address, const std::string& detail)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Exception occured"),
                    DisplayText(TerminationText(message, address)), QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    ShowDetail(box, detail);
    box.exec();
    ProgramEnd(0);
}

bool DispatchEvent(const std::function<void()>& call)
{
    try {
        call();
        return true;
    } catch (const Exception& error) {
        Report(error.what(), error.Address(), error.Detail());
    } catch (const std::exception& error) {
        Report(error.what(), std::nullopt, {});
    }
    return false;
}

void ProgramEnd(int exitCode)
{
    if (ProgramEndHandler()) {
        // When the handler returns, TerminateWithReport and Report return too, and DispatchEvent
        // yields false.
        ProgramEndHandler()(exitCode);
        return;
    }
    // The settings and the lock are the program's own business; nothing else
    // may run on the way out (no close handler, no destructors of the window).
    std::fflush(nullptr);
    // std::_Exit is not sure to flush C streams, which is why every output stream is flushed just
    // before it.
    std::_Exit(exitCode);
}

void SetProgramEndHandler(TProgramEndHandler handler)
{
    ProgramEndHandler() = std::move(handler);
}
