/*
 * Reads a named file whole while refusing anything that is not a regular file within the limit.
 * The name is checked with stat before opening, the opened descriptor is checked again with fstat,
 * and then the file is read in 64 KiB chunks until end of file. Every failure returns a TFileRead
 * with no content and a problem text.
 */
#include "system/RegularFile.h"

#include "system/SystemError.h"
#include "system/TDescriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Why a file of this kind and size is not read; empty when it is.
std::string KindProblem(const struct stat& info, std::uint64_t limit)
{
    // Folders are tested first, so they get the system's own EISDIR text instead of the generic
    // wording below.
    if (S_ISDIR(info.st_mode))
        return SystemErrorText(EISDIR);
    if (!S_ISREG(info.st_mode))
        return "It is not a regular file.";
    // A size equal to the limit passes; only larger sizes are refused.
    if (static_cast<std::uint64_t>(info.st_size) > limit)
        return "It is larger than " + std::to_string(limit) + " bytes.";
    return {};
}

// Content stays none and info stays zeroed, so callers test content alone.
TFileRead NotRead(std::string problem)
{
    TFileRead read;
    read.problem = std::move(problem);
    return read;
}

}

TFileRead ReadRegularFile(const std::string& name, std::uint64_t limit)
{
    struct stat named {};
    if (::stat(name.c_str(), &named) != 0)
        return NotRead(SystemErrorText());
    if (std::string problem = KindProblem(named, limit); !problem.empty())
        return NotRead(std::move(problem));
    // O_NONBLOCK: a pipe put at the name meanwhile must not hold the open.
    const TDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    TFileRead read;
    // fstat fills the info that the result keeps, describing what was actually opened.
    if (!file.Valid() || ::fstat(file.Get(), &read.info) != 0)
        return NotRead(SystemErrorText());
    // Catches something put at the name between the stat and the open.
    if (std::string problem = KindProblem(read.info, limit); !problem.empty())
        return NotRead(std::move(problem));
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        // A read cut short by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return NotRead(SystemErrorText());
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
        // Checked after each chunk: with limit 100, a first chunk of 65536 bytes already exceeds
        // it, so a file that grew is refused.
        if (content.size() > limit)
            return NotRead("It is larger than " + std::to_string(limit) + " bytes.");
    }
    read.content = std::move(content);
    return read;
}
