#ifndef QUORIX_TESTS_TESTPROCESS_H
#define QUORIX_TESTS_TESTPROCESS_H

#include "ChildSanitizerReports.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

// What a test changes about its own process for a while (its current folder,
// environment, user and file-size limit), and what it learns of the
// programs that the process started.

// True when this process has no child at all, not even a zombie.
bool NoChildLeft();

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

// Environment variables set for the life of the object, then restored.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::string& value);
    void Unset(const std::string& name);

private:
    void Remember(const std::string& name);

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// While it lives, a process that runs as root runs as the user "nobody":
// permissions then count again, as they do for an ordinary user. Anything
// that user must reach has to be open to everyone (OpenToEveryone). The
// sanitizer reports of the programs started meanwhile go to a folder of that
// user's own. For a test that does not run as root it changes nothing.
class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when the process runs as root and could not change its user.
    bool Ok() const { return ok_; }

private:
    void SwitchBack();

    bool switched_ = false;
    bool ok_ = true;
    std::optional<ChildReportsOfThisUser> reports_;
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

// A program started without waiting passes to init once the process that
// started it has ended. While this object lives it passes to this process
// instead, so that a test learns for certain whether such a program was
// started at all, without waiting for anything it would do. The programs it
// took in are waited for when it goes.
class DetachedProgramWatch {
public:
    DetachedProgramWatch();
    ~DetachedProgramWatch();
    DetachedProgramWatch(const DetachedProgramWatch&) = delete;
    DetachedProgramWatch& operator=(const DetachedProgramWatch&) = delete;

    bool Active() const { return active_; }
    // True when no program was started without waiting since the watch began
    // (and the process has no other child).
    bool NoneStarted() const { return NoChildLeft(); }

private:
    bool active_ = false;
};

#endif
