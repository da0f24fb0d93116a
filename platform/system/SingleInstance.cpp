/*
 * Decides at construction whether this copy is the first. It finds the runtime folder, opens and
 * checks a lock file there, and takes a non-blocking exclusive flock. Only when that succeeds does
 * it start a RaiseRequestSocket. Any failure other than the lock being held is written to standard
 * error, kept in problem_, and leaves the copy counting as first. A later copy calls
 * AskFirstToRaise, which reaches the first copy's socket because both copies build the same paths.
 */
#include "system/SingleInstance.h"

#include "system/RaiseRequestSocket.h"
#include "system/RuntimeFolder.h"
#include "system/SystemError.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Falls back to "quorix" while the application name is still unset.
std::string ReportingName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? std::string("quorix") : name.toStdString();
}

}

SingleInstance::SingleInstance(std::function<void()> onRaiseRequest, const std::string& name)
    : name_(name)
{
    const TRuntimeFolder folder = UserRuntimeFolder();
    // folder_ stays empty and anotherCopyRuns_ stays false, so IsFirst is true.
    if (folder.path.empty()) {
        RunAlone(folder.problem);
        return;
    }
    folder_ = folder.path;
    TakeLock(std::move(onRaiseRequest));
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::TakeLock(std::function<void()> onRaiseRequest)
{
    const std::string lockPath = PathInFolder(".lock");
    const std::string problem = OpenLock(lockPath);
    if (!problem.empty()) {
        lock_.Close();
        RunAlone(lockPath + ": " + problem);
        return;
    }
    // LOCK_NB means this never waits; only EWOULDBLOCK, a lock held elsewhere, marks another copy
    // as running.
    if (::flock(lock_.Get(), LOCK_EX | LOCK_NB) != 0) {
        anotherCopyRuns_ = errno == EWOULDBLOCK;
        const std::string error = SystemErrorText();
        lock_.Close();
        if (!anotherCopyRuns_)
            RunAlone(lockPath + ": " + error);
        return;
    }
    // The socket is made only while the lock is held, since RaiseRequestSocket first removes
    // whatever is at its path.
    raiseRequests_ = std::make_unique<RaiseRequestSocket>(PathInFolder(".socket"), std::move(onRaiseRequest));
    // A socket that cannot listen still leaves this copy first; the failure is only reported.
    if (!raiseRequests_->Listening())
        Report("a later copy cannot bring this one forward (" + PathInFolder(".socket") + ": " +
               raiseRequests_->Problem() + ")");
}

// The open follows no link, so a link planted at the lock's name changes
// nothing where it points; and only a regular file of this user counts as
// the lock, since another user could hold any other for ever.
std::string SingleInstance::OpenLock(const std::string& path)
{
    lock_.Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock_.Valid())
        return errno == ELOOP ? "it is a symbolic link" : SystemErrorText();
    struct stat status {};
    if (::fstat(lock_.Get(), &status) != 0)
        return SystemErrorText();
    if (!S_ISREG(status.st_mode))
        return "it is not a regular file";
    if (status.st_uid != ::geteuid())
        return "it belongs to user " + std::to_string(status.st_uid);
    return {};
}

void SingleInstance::RunAlone(const std::string& why)
{
    Report("single-copy lock not taken (" + why + "); running as the only copy");
}

void SingleInstance::Report(const std::string& problem)
{
    // Each report replaces the one before, so Problem gives the latest.
    problem_ = problem;
    std::fprintf(stderr, "%s: %s\n", ReportingName().c_str(), problem.c_str());
    std::fflush(stderr);
}

void SingleInstance::AskFirstToRaise()
{
    const std::string socket = PathInFolder(".socket");
    const std::string problem = RaiseRequestSocket::Send(socket);
    if (!problem.empty())
        Report("cannot bring the running copy forward (" + socket + ": " + problem + ")");
}

std::string SingleInstance::PathInFolder(const char* suffix) const
{
    // For folder "/run/user/1000", name "QUORIX", uid 1000 and suffix ".lock", this gives
    // "/run/user/1000/QUORIX-1000.lock".
    return folder_ + "/" + name_ + "-" + std::to_string(::getuid()) + suffix;
}

std::string SingleInstance::ProgramName()
{
    // When the executable's path gives no file name, the application name is used instead.
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    return name.toUpper().toStdString();
}
