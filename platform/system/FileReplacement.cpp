#include "system/FileReplacement.h"

#include "system/LinkFollowing.h"
#include "system/PathOps.h"
#include "system/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameTries = 100;

// Absolute, so that a box can name it.
std::string FolderOf(const std::string& path)
{
    return DirectoryPart(FullPath(path));
}

// A short hidden name, whatever the length of the target's own name.
std::string TemporaryName(const std::string& folder)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    std::string name = folder + ".quorix-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[letter(random)];
    return name;
}

// What keeps the target itself from being written, as a shell's redirection
// would find it; 0 when nothing does. The mode of an existing target is kept.
int TargetProblem(const std::string& landing, std::optional<mode_t>& existingMode)
{
    struct stat info {};
    if (::stat(landing.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (::access(landing.c_str(), W_OK) != 0)
        return errno;
    existingMode = info.st_mode & 07777;
    return 0;
}

int FolderProblem(const std::string& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

}

TFileReplacement::TFileReplacement(const std::string& target) : target_(target) {}

TFileReplacement::~TFileReplacement()
{
    Discard();
}

bool TFileReplacement::Open()
{
    const TWriteTarget landing = WriteTargetOf(target_);
    if (landing.Refused())
        return Fail(TStage::Link, target_, LinkRefusalText(target_, landing));
    if (landing.error != 0)
        return Fail(TStage::Create, target_, SystemErrorText(landing.error));
    landing_ = landing.path;
    std::optional<mode_t> existingMode;
    const std::string folder = FolderOf(landing_);
    const int problem = TargetProblem(landing_, existingMode);
    if (problem != 0)
        return Fail(TStage::Create, target_, SystemErrorText(problem));
    if (const int missing = FolderProblem(folder))
        return Fail(TStage::Create, target_, SystemErrorText(missing));
    // The file itself may well be writable: it is the folder that refuses the
    // new file, and writing over the old one in place instead would lose it
    // to a scan that fails.
    if (!CreateTemporary(folder, existingMode))
        return Fail(TStage::Folder, folder, SystemErrorText());
    return true;
}

// Made with 0666 for the umask to apply, as to any new file; the mode of a
// file that is replaced is then put back exactly.
bool TFileReplacement::CreateTemporary(const std::string& folder, std::optional<mode_t> keptMode)
{
    for (int i = 0; i < kNameTries; ++i) {
        const std::string name = TemporaryName(folder);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        file_.Reset(fd);
        temporary_ = name;
        return !keptMode || ::fchmod(file_.Get(), *keptMode) == 0;
    }
    errno = EEXIST;
    return false;
}

// A write that stops part way without an error is tried again for the rest,
// so that a failure always comes with the system's reason.
bool TFileReplacement::Write(const char* data, std::size_t size)
{
    if (!file_.Valid())
        return false;
    while (size > 0) {
        const ssize_t written = ::write(file_.Get(), data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Fail(TStage::Write, target_, SystemErrorText(written < 0 ? errno : EIO));
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The sync and the close are checked: a file that did not reach the disk
// whole must not take the target's place. A file system that cannot sync at
// all (EINVAL) is no reason to refuse. The rename replaces whatever stands at
// the name by then without following it.
bool TFileReplacement::Commit()
{
    if (!file_.Valid())
        return false;
    if (::fsync(file_.Get()) != 0 && errno != EINVAL)
        return Fail(TStage::Write, target_, SystemErrorText());
    if (::close(file_.Release()) != 0)
        return Fail(TStage::Write, target_, SystemErrorText());
    if (::rename(temporary_.c_str(), landing_.c_str()) != 0)
        return Fail(TStage::Write, target_, SystemErrorText());
    temporary_.clear();
    return true;
}

bool TFileReplacement::Fail(TStage stage, const std::string& path, std::string text)
{
    if (failedAt_ == TStage::None) {
        failedAt_ = stage;
        failedPath_ = path;
        errorText_ = std::move(text);
    }
    Discard();
    return false;
}

void TFileReplacement::Discard()
{
    file_.Close();
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}
