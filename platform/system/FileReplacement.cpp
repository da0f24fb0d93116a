#include "system/FileReplacement.h"

#include "system/RegularFile.h"
#include "system/SystemError.h"

#include <cerrno>
#include <cstdlib>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameTries = 100;
constexpr mode_t kNewFileMode = 0666;
// Only the user may read what is being written.
constexpr mode_t kFillingMode = 0600;

// A short hidden name, whatever the length of the target's own name.
std::string TemporaryName()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    std::string name = ".quorix-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[letter(random)];
    return name;
}

// The umask is read from the system's account of the process, because
// umask() can only be read by setting it, and another thread that made a
// file in that moment would get the wrong mode.
mode_t CurrentUmask()
{
    const std::optional<std::string> status = ReadRegularFile("/proc/self/status").content;
    const std::string key = "\nUmask:";
    const std::size_t at = status ? status->find(key) : std::string::npos;
    if (at != std::string::npos)
        return static_cast<mode_t>(std::strtoul(status->c_str() + at + key.size(), nullptr, 8)) & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// In a sticky folder only a file's owner, the folder's owner or root may
// replace a file: known before anything is written, not at the rename.
bool MayReplace(const struct stat& folder, const struct stat& file)
{
    const uid_t user = ::geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || user == 0 || file.st_uid == user || folder.st_uid == user;
}

std::string OwnerRefusalText(uid_t owner)
{
    return "It belongs to another user (" + UserName(owner) +
        "), and in its folder only a file's owner or the folder's owner may replace a file.";
}

}

TFileReplacement::TFileReplacement(const std::string& target) : target_(target) {}

TFileReplacement::~TFileReplacement()
{
    Discard();
}

bool TFileReplacement::Open()
{
    TWriteTarget target = WriteTargetOf(target_);
    if (target.Refused())
        return Fail(TStage::Link, target_, LinkRefusalText(target_, target));
    if (!target.Resolved())
        return Fail(TStage::Create, target_, SystemErrorText(target.error));
    if (!CheckTarget(target))
        return false;
    folder_ = std::move(target.folder);
    folderPath_ = target.folderPath;
    name_ = target.name;
    // The file itself may well be writable: it is the folder that refuses the
    // new file, and writing over the old one in place instead would lose it
    // to a scan that fails.
    if (!CreateTemporary())
        return Fail(TStage::Folder, folderPath_, SystemErrorText());
    return true;
}

// What keeps the target itself from being written, as a shell's redirection
// would find it. The mode of an existing target is kept.
bool TFileReplacement::CheckTarget(const TWriteTarget& target)
{
    targetExisted_ = target.existing.has_value();
    if (!targetExisted_)
        return true;
    const struct stat& file = *target.existing;
    if (S_ISDIR(file.st_mode))
        return Fail(TStage::Create, target_, SystemErrorText(EISDIR));
    if (::faccessat(target.folder.Get(), target.name.c_str(), W_OK, 0) != 0)
        return Fail(TStage::Create, target_, SystemErrorText());
    struct stat folder {};
    if (::fstat(target.folder.Get(), &folder) != 0)
        return Fail(TStage::Create, target_, SystemErrorText());
    if (!MayReplace(folder, file))
        return Fail(TStage::Owner, target_, OwnerRefusalText(file.st_uid));
    keptMode_ = file.st_mode & 07777;
    return true;
}

bool TFileReplacement::CreateTemporary()
{
    for (int i = 0; i < kNameTries; ++i) {
        const std::string name = TemporaryName();
        const int fd =
            ::openat(folder_.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFillingMode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        file_.Reset(fd);
        temporary_ = name;
        return true;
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

// The file gets its final mode only once it is whole, and before it takes
// the target's name. The sync and the close are checked: a file that did not
// reach the disk whole must not take the target's place. A file system that
// cannot sync at all (EINVAL) is no reason to refuse. The rename replaces
// whatever stands at the name by then without following it.
bool TFileReplacement::Commit()
{
    if (!file_.Valid())
        return false;
    if (::fchmod(file_.Get(), keptMode_.value_or(kNewFileMode & ~CurrentUmask())) != 0)
        return Fail(TStage::Write, target_, SystemErrorText());
    if (::fsync(file_.Get()) != 0 && errno != EINVAL)
        return Fail(TStage::Write, target_, SystemErrorText());
    if (::close(file_.Release()) != 0)
        return Fail(TStage::Write, target_, SystemErrorText());
    if (::renameat(folder_.Get(), temporary_.c_str(), folder_.Get(), name_.c_str()) != 0)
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
        ::unlinkat(folder_.Get(), temporary_.c_str(), 0);
    temporary_.clear();
}
