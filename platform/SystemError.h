#ifndef QUORIX_PLATFORM_SYSTEMERROR_H
#define QUORIX_PLATFORM_SYSTEMERROR_H

#include <cerrno>
#include <string>
#include <system_error>

// The system's text for the error number of the last failed call.
inline std::string SystemErrorText()
{
    return std::generic_category().message(errno);
}

#endif
