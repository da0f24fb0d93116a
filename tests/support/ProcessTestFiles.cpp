/*
 * Whole-file reads and writes, an executable shell script, a check for leftover children, polling
 * for a file to appear, and two scope guards. CurrentDirectory swaps the working directory and
 * FileSizeLimit lowers the file-size limit; each puts the previous setting back in its destructor.
 */
#include "ProcessTestFiles.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string WriteScript(const fs::path& path, const std::string& body)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body;
    // Others may run it too: some tests run part of their work as another user.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                              | fs::perms::others_read | fs::perms::others_exec);
    return path.string();
}

bool NoChildLeft()
{
    int status = 0;
    // With WNOHANG, waitpid returns 0 while a live child exists and reaps and returns a zombie's
    // pid, so only -1 with ECHILD means there are no children at all.
    return ::waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

bool AppearsWithin(const fs::path& path, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // Polls every 20 ms; the final exists() after the loop still counts a file that appears right
    // at the deadline.
    while (!fs::exists(path) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(path);
}

CurrentDirectory::CurrentDirectory(const fs::path& path) : saved_(fs::current_path())
{
    fs::current_path(path);
}

CurrentDirectory::~CurrentDirectory()
{
    fs::current_path(saved_);
}

// SIGXFSZ is ignored in the initializer, before the limit is lowered, so a write past the limit
// fails with EFBIG instead of ending the process.
FileSizeLimit::FileSizeLimit(rlim_t bytes) : previousSignal_(std::signal(SIGXFSZ, SIG_IGN))
{
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
}
