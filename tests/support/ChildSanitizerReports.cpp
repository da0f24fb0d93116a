#include "ChildSanitizerReports.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A later flag in an options text overrides an earlier one of the same name.
void SendReportsTo(const char* variable, const fs::path& prefix)
{
    const char* options = std::getenv(variable);
    std::string updated = options ? options : "";
    if (!updated.empty())
        updated += ':';
    updated += "log_path=" + prefix.string();
    ::setenv(variable, updated.c_str(), 1);
}

// The name ends in a random part, so that nobody else can know the folder
// before it exists (the folder above may not be listed by others either).
fs::path MakeFolder(const fs::path& pattern)
{
    std::string name = pattern.string();
    if (!::mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), "no folder " + name);
    return name;
}

// Root's test processes run some programs as another user (OrdinaryUser),
// whose reports must land here too: anyone may then add a file, but only root
// may list the folder or remove what another user put in it.
void OpenForReportsOfOtherUsers(const fs::path& folder)
{
    if (::geteuid() != 0)
        return;
    using fs::perms;
    fs::permissions(folder,
                    perms::owner_all | perms::group_write | perms::group_exec | perms::others_write |
                        perms::others_exec | perms::sticky_bit);
}

}

ChildSanitizerReports::ChildSanitizerReports()
{
    const char* base = std::getenv("QUORIX_SANITIZER_REPORTS");
    if (!base || base[0] == '\0')
        return;
    folder_ = MakeFolder(fs::path(base) / ("children-of-" + std::to_string(::getpid()) + "-XXXXXX"));
    OpenForReportsOfOtherUsers(folder_);
    // The variables are read by each child's sanitizer runtime at its start;
    // this process has read its own already and keeps reporting on its standard error.
    SendReportsTo("ASAN_OPTIONS", folder_ / "report");
    SendReportsTo("UBSAN_OPTIONS", folder_ / "report");
}

ChildSanitizerReports::~ChildSanitizerReports()
{
    if (folder_.empty())
        return;
    std::error_code ignored;
    fs::remove(folder_, ignored);   // only when empty: reports stay for the run to show
}

bool ChildSanitizerReports::NoneWritten() const
{
    if (folder_.empty())
        return true;
    bool none = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        none = false;
        std::cerr << "A program started by this test wrote a sanitizer report (" << entry.path().string()
                  << "):\n" << std::ifstream(entry.path()).rdbuf() << '\n';
    }
    return none;
}
