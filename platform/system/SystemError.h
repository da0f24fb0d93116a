#ifndef QUORIX_PLATFORM_SYSTEM_SYSTEMERROR_H
#define QUORIX_PLATFORM_SYSTEM_SYSTEMERROR_H

#include <cerrno>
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

#endif
