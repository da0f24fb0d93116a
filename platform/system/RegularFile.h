#ifndef QUORIX_PLATFORM_SYSTEM_REGULARFILE_H
#define QUORIX_PLATFORM_SYSTEM_REGULARFILE_H

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <sys/stat.h>

// A regular file read whole, or why it was not.
struct TFileRead {
    std::optional<std::string> content;   // none when the file was not read
    std::string problem;                  // why not: the system's error text, or what the file is instead
    struct stat info {};                  // of the file that was opened and read
};

// The whole content of a regular file of at most `limit` bytes; none for
// anything else by that name (a folder, a pipe, a device), for a larger file,
// or when it cannot be opened or read. The name is judged before it is
// opened, so that no device is ever opened (a tape would rewind), and what
// was opened is judged again, so that nothing put in its place in between is
// read; opening never waits, not even for a pipe that no one writes to, and
// never makes a terminal the program's own. A file that grows while it is
// read is cut off at the limit and refused.
TFileRead ReadRegularFile(const std::string& name, std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

#endif
