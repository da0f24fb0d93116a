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

std::string ModeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

bool IsUsableRuntimeDir(const std::string& path)
{
    struct stat status {};
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Why the folder is not this user's own private folder; empty when it is.
std::string PrivateFolderProblem(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return SystemErrorText();
    if (S_ISLNK(status.st_mode))
        return "it is a symbolic link, not a folder";
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (status.st_uid != ::geteuid())
        return "it belongs to user " + std::to_string(status.st_uid);
    if ((status.st_mode & 07777) != kPrivateMode)
        return "its mode is " + ModeText(status.st_mode) + ", not " + ModeText(kPrivateMode);
    return {};
}

TRuntimeFolder PrivateTemporaryFolder()
{
    // Qt's temporary folder is TMPDIR (else /tmp) with its links resolved,
    // and empty when that folder does not exist.
    const QString temporary = QDir::tempPath();
    const std::string parent =
        temporary.isEmpty() ? qgetenv("TMPDIR").toStdString() : QFile::encodeName(temporary).toStdString();
    TRuntimeFolder folder;
    folder.path = parent + "/quorix-" + std::to_string(::getuid());
    if (temporary.isEmpty()) {
        folder.problem = "the temporary folder does not exist";
        return folder;
    }
    if (::mkdir(folder.path.c_str(), kPrivateMode) != 0 && errno != EEXIST) {
        folder.problem = SystemErrorText();
        return folder;
    }
    folder.problem = PrivateFolderProblem(folder.path);
    return folder;
}

}

TRuntimeFolder UserRuntimeFolder()
{
    const std::string runtime = qgetenv("XDG_RUNTIME_DIR").toStdString();
    if (IsUsableRuntimeDir(runtime))
        return {runtime, {}};
    return PrivateTemporaryFolder();
}
