#include "ChildSanitizerReports.h"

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

}

ChildSanitizerReports::ChildSanitizerReports()
{
    const char* base = std::getenv("QUORIX_SANITIZER_REPORTS");
    if (!base || base[0] == '\0')
        return;
    folder_ = fs::path(base) / ("children-of-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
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
