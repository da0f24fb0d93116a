/*
 * Scoped changes to the test process: working folder, environment variables, effective user,
 * file-size limit and child subreaping. Each constructor saves the state it replaces and its
 * destructor puts it back. OrdinaryUser keeps the saved user and group ids at 0, so the drop to
 * kNobody can be undone.
 */
#include "TestProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

}

bool NoChildLeft()
{
    int status = 0;
    // With WNOHANG, a live child makes waitpid return 0 and an exited child is reaped. Only ECHILD
    // means no child at all.
    return ::waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

CurrentDirectory::CurrentDirectory(const fs::path& path) : saved_(fs::current_path())
{
    fs::current_path(path);
}

CurrentDirectory::~CurrentDirectory()
{
    fs::current_path(saved_);
}

ScopedEnvironment::~ScopedEnvironment()
{
    // Restoring in reverse order means a name changed twice ends at the value saved first, which
    // is the one from before the object.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
}

void ScopedEnvironment::Remember(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value)
{
    Remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::Unset(const std::string& name)
{
    Remember(name);
    ::unsetenv(name.c_str());
}

// Root keeps its saved user id, so that it can come back.
OrdinaryUser::OrdinaryUser()
{
    if (::geteuid() != 0)
        return;
    // The group goes first: once the effective user is no longer 0, the process lacks the
    // privilege to change groups.
    if (::setresgid(kNobody, kNobody, 0) != 0) {
        ok_ = false;
        return;
    }
    if (::setresuid(kNobody, kNobody, 0) != 0) {
        (void)::setresgid(0, 0, 0);
        ok_ = false;
        return;
    }
    switched_ = true;
    if (!reports_.emplace().Ok()) {
        SwitchBack();
        ok_ = false;
    }
}

OrdinaryUser::~OrdinaryUser()
{
    SwitchBack();
}

void OrdinaryUser::SwitchBack()
{
    reports_.reset();
    if (!switched_)
        return;
    switched_ = false;
    // The user id comes back first, because only with an effective user id of 0 may the group ids
    // be set back to 0.
    if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0)
        std::abort();   // the rest of the test run must not go on as another user
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) : previousSignal_(std::signal(SIGXFSZ, SIG_IGN))
{
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise it back
    // without privilege.
    limited.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
}

// The kernel's child subreaper: the orphans of this process's descendants
// come to this process, not to init.
DetachedProgramWatch::DetachedProgramWatch() : active_(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0) {}

DetachedProgramWatch::~DetachedProgramWatch()
{
    if (!active_)
        return;
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    int status = 0;
    // Reaps every remaining child, retrying after a signal interrupts the wait. The loop ends when
    // waitpid fails with ECHILD.
    while (::waitpid(-1, &status, 0) > 0 || errno == EINTR) {
    }
}
