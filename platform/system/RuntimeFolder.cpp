#include "system/RuntimeFolder.h"

#include "system/SystemError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const mode_t kPrivateMode = 0700;
const mode_t kGroupAndOthers = 0077;

// A folder that was looked at, and why it will not do; no reason when it will.
struct TCandidateFolder {
    std::string path;
    std::string reason;
};

std::string ModeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Why the status is not that of a folder of this user; empty when it is.
std::string OwnFolderProblem(const struct stat& status)
{
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (status.st_uid != ::geteuid())
        return "it belongs to user " + std::to_string(status.st_uid);
    return {};
}

// The link at the folder's own name is followed, as every other program
// that uses $XDG_RUNTIME_DIR follows it, so what counts is the folder reached.
std::string RuntimeDirProblem(const std::string& path)
{
    if (path.front() != '/')
        return "it is not a full path";
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return SystemErrorText();
    const std::string problem = OwnFolderProblem(status);
    if (!problem.empty())
        return problem;
    if ((status.st_mode & kGroupAndOthers) != 0)
        return "its mode is " + ModeText(status.st_mode) + ", open to others";
    return {};
}

// Quorix made this folder itself, so anything but exactly what it makes is
// someone else's work.
std::string PerUserFolderProblem(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return SystemErrorText();
    if (S_ISLNK(status.st_mode))
        return "it is a symbolic link, not a folder";
    const std::string problem = OwnFolderProblem(status);
    if (!problem.empty())
        return problem;
    if ((status.st_mode & 07777) != kPrivateMode)
        return "its mode is " + ModeText(status.st_mode) + ", not " + ModeText(kPrivateMode);
    return {};
}

TCandidateFolder PerUserTemporaryFolder()
{
    // Qt's temporary folder is TMPDIR (else /tmp) with its links resolved,
    // and empty when that folder does not exist.
    const QString temporary = QDir::tempPath();
    const std::string parent =
        temporary.isEmpty() ? qgetenv("TMPDIR").toStdString() : QFile::encodeName(temporary).toStdString();
    const std::string path = parent + "/quorix-" + std::to_string(::getuid());
    if (temporary.isEmpty())
        return {path, "the temporary folder does not exist"};
    if (::mkdir(path.c_str(), kPrivateMode) != 0 && errno != EEXIST)
        return {path, SystemErrorText()};
    return {path, PerUserFolderProblem(path)};
}

std::string Refusal(const TCandidateFolder& folder)
{
    return folder.path + ": " + folder.reason;
}
}

TRuntimeFolder UserRuntimeFolder()
{
    std::string refused;
    const std::string runtime = qgetenv("XDG_RUNTIME_DIR").toStdString();
    if (!runtime.empty()) {
        const TCandidateFolder folder{runtime, RuntimeDirProblem(runtime)};
        if (folder.reason.empty())
            return {folder.path, {}};
        refused = Refusal(folder) + "; ";
    }
    const TCandidateFolder fallback = PerUserTemporaryFolder();
    if (fallback.reason.empty())
        return {fallback.path, {}};
    return {{}, refused + Refusal(fallback)};
}
