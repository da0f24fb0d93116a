#include "ChildSanitizerReports.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kAsanOptions = "ASAN_OPTIONS";
const char* const kUbsanOptions = "UBSAN_OPTIONS";

// The report folders that this process made, one for each user its
// children ran as.
std::vector<fs::path>& Folders()
{
    static std::vector<fs::path> folders;
    return folders;
}

fs::path ReportsBase()
{
    const char* base = std::getenv("QUORIX_SANITIZER_REPORTS");
    return base ? fs::path(base) : fs::path();
}

std::optional<std::string> Value(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* variable, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(variable, value->c_str(), 1);
    else
        ::unsetenv(variable);
}

// A later flag in an options text overrides an earlier one of the same name.
// The path is quoted: the sanitizers' options end at a blank.
void SendReportsTo(const char* variable, const fs::path& prefix)
{
    std::string updated = Value(variable).value_or("");
    if (!updated.empty())
        updated += ':';
    updated += "log_path='" + prefix.string() + "'";
    ::setenv(variable, updated.c_str(), 1);
}

// Made by the user it is for, with mode 0700 (mkdtemp's); the name ends in a
// random part, so that nobody else can know it before it exists. The
// variables are read by each child's sanitizer runtime at its start; this
// process has read its own already and keeps reporting on its standard error.
std::error_code SendChildReportsToFolderOfThisUser()
{
    std::string name =
        (ReportsBase() / ("user-" + std::to_string(::geteuid()) + "-of-" + std::to_string(::getpid()) + "-XXXXXX"))
            .string();
    if (!::mkdtemp(name.data()))
        return {errno, std::generic_category()};
    Folders().push_back(name);
    SendReportsTo(kAsanOptions, fs::path(name) / "report");
    SendReportsTo(kUbsanOptions, fs::path(name) / "report");
    return {};
}

}

ChildSanitizerReports::ChildSanitizerReports()
{
    if (ReportsBase().empty())
        return;
    if (const std::error_code error = SendChildReportsToFolderOfThisUser())
        throw std::system_error(error, "no folder for sanitizer reports in " + ReportsBase().string());
}

ChildSanitizerReports::~ChildSanitizerReports()
{
    std::error_code ignored;
    for (const fs::path& folder : Folders())
        fs::remove(folder, ignored);   // only when empty: reports stay for the run to show
}

bool ChildSanitizerReports::NoneWritten() const
{
    bool none = true;
    for (const fs::path& folder : Folders()) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            none = false;
            std::cerr << "A program started by this test wrote a sanitizer report (" << entry.path().string() << "):\n"
                      << std::ifstream(entry.path()).rdbuf() << '\n';
        }
    }
    return none;
}

ChildReportsOfThisUser::ChildReportsOfThisUser()
{
    if (ReportsBase().empty())
        return;
    savedAsan_ = Value(kAsanOptions);
    savedUbsan_ = Value(kUbsanOptions);
    const std::error_code error = SendChildReportsToFolderOfThisUser();
    ok_ = !error;
    active_ = ok_;
    if (error)
        std::cerr << "No folder for sanitizer reports of user " << ::geteuid() << " in " << ReportsBase().string()
                  << ": " << error.message() << '\n';
}

ChildReportsOfThisUser::~ChildReportsOfThisUser()
{
    if (!active_)
        return;
    Restore(kAsanOptions, savedAsan_);
    Restore(kUbsanOptions, savedUbsan_);
}
