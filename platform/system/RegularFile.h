#ifndef QUORIX_PLATFORM_SYSTEM_REGULARFILE_H
#define QUORIX_PLATFORM_SYSTEM_REGULARFILE_H

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// The whole content of a regular file of at most `limit` bytes; none for
// anything else by that name (a folder, a pipe, a device), for a larger file,
// or when it cannot be opened or read. The file is judged by what was
// opened, not by its name, so that nothing can be put in its place in
// between; opening never waits, not even for a pipe that no one writes to.
// A file that grows while it is read is cut off at the limit and refused.
std::optional<std::string> ReadRegularFile(const std::string& name,
                                           std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

#endif
