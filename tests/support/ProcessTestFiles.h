#ifndef QUORIX_TESTS_PROCESSTESTFILES_H
#define QUORIX_TESTS_PROCESSTESTFILES_H

#include <chrono>
#include <filesystem>
#include <string>

#include <sys/resource.h>

// Small file and process helpers for the tests that start programs.

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);
// Writes an executable shell script with the given body.
std::string WriteScript(const std::filesystem::path& path, const std::string& body);
// True when this process has no child at all, not even a zombie.
bool NoChildLeft();
bool AppearsWithin(const std::filesystem::path& path, std::chrono::milliseconds limit);

// Makes a folder current for the life of the object.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path& path);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path saved_;
};

// Holds the process's file-size limit at a few bytes while it lives, so that
// a write of this process is cut short (EFBIG) as a full disk would cut it.
// SIGXFSZ is ignored meanwhile, so that the write fails instead of ending
// the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return active_; }

private:
    rlimit previous_ {};
    void (*previousSignal_)(int);
    bool active_ = false;
};

#endif
