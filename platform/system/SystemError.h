#ifndef QUORIX_PLATFORM_SYSTEM_SYSTEMERROR_H
#define QUORIX_PLATFORM_SYSTEM_SYSTEMERROR_H

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

// The system's text for an error number.
inline std::string SystemErrorText(int error)
{
    return std::generic_category().message(error);
}

// The system's text for the error number of the last failed call.
inline std::string SystemErrorText()
{
    return SystemErrorText(errno);
}

// The system's name and description of a signal, as "SIGKILL: Killed"; for a
// signal without a name (a real-time one) the system's description alone.
inline std::string SignalText(int signal)
{
    const char* name = sigabbrev_np(signal);
    const char* description = sigdescr_np(signal);
    if (name && description)
        return std::string("SIG") + name + ": " + description;
    return strsignal(signal);
}

#endif
