#include "system/LinkFollowing.h"

#include "system/PathOps.h"

#include <cerrno>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The kernel's own limit on links met while one path is resolved.
constexpr int kMostLinks = 40;

std::optional<std::string> ReadLink(const TDescriptor& link)
{
    std::vector<char> buffer(256);
    for (;;) {
        // An empty name reads the link that the descriptor itself holds.
        const ssize_t length = ::readlinkat(link.Get(), "", buffer.data(), buffer.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string WithoutLastFolder(const std::string& folderPath)
{
    if (folderPath.size() <= 1)
        return folderPath;
    const std::size_t slash = folderPath.rfind('/', folderPath.size() - 2);
    return folderPath.substr(0, slash + 1);
}

// Resolves a path as the kernel does, a part at a time, each part opened
// relative to the folder before it and without following a link, so that
// every link is judged before it is followed and the folder reached is the
// folder that was judged.
class TPathWalk {
public:
    explicit TPathWalk(const std::string& path);
    TWriteTarget Run();

private:
    void PutInFront(const std::string& path);
    bool StartAt(bool root);
    bool EnterParent();
    bool Follow(const TDescriptor& link, const struct stat& linkInfo, const std::string& name, bool atEnd);
    TWriteTarget Found(const std::string& name, std::optional<struct stat> existing);
    TWriteTarget Failed(int error);

    std::string path_;
    std::vector<std::string> pending_;   // the parts still to resolve, the next one at the back
    TDescriptor folder_;
    std::string folderPath_;
    int links_ = 0;
    TWriteTarget refused_;
};

TPathWalk::TPathWalk(const std::string& path) : path_(path) {}

// A path that ends in "/" keeps an empty last part: it names a folder.
void TPathWalk::PutInFront(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos) {
            parts.push_back(part);
            break;
        }
        if (!part.empty())
            parts.push_back(part);
        start = slash + 1;
    }
    pending_.insert(pending_.end(), parts.rbegin(), parts.rend());
}

bool TPathWalk::StartAt(bool root)
{
    folder_.Reset(::open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    folderPath_ = root ? "/" : FullPath("");
    return folder_.Valid() && !folderPath_.empty();
}

// ".." is never a link: it leads to the folder that holds the one reached,
// as the kernel takes it.
bool TPathWalk::EnterParent()
{
    TDescriptor parent(::openat(folder_.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.Valid())
        return false;
    folder_ = std::move(parent);
    folderPath_ = WithoutLastFolder(folderPath_);
    return true;
}

// The link and the folder that holds it are judged by what was opened, and
// the link read through the same descriptor: nothing put at its name in
// between is followed.
bool TPathWalk::Follow(const TDescriptor& link, const struct stat& linkInfo, const std::string& name, bool atEnd)
{
    if (++links_ > kMostLinks) {
        errno = ELOOP;
        return false;
    }
    struct stat folderInfo {};
    if (::fstat(folder_.Get(), &folderInfo) != 0)
        return false;
    if (!LinkMayBeFollowed({linkInfo.st_uid, folderInfo.st_uid, folderInfo.st_mode}, ::geteuid())) {
        refused_.refusedLink = folderPath_ + name;
        refused_.refusedLinkOwner = linkInfo.st_uid;
        refused_.refusedOnTheWay = !atEnd;
        return false;
    }
    const std::optional<std::string> content = ReadLink(link);
    if (!content)
        return false;
    if (!content->empty() && content->front() == '/' && !StartAt(true))
        return false;
    PutInFront(*content);
    return true;
}

TWriteTarget TPathWalk::Run()
{
    if (path_.empty())
        return Failed(ENOENT);
    if (!StartAt(path_.front() == '/'))
        return Failed(errno);
    PutInFront(path_);
    while (!pending_.empty()) {
        const std::string part = pending_.back();
        pending_.pop_back();
        const bool atEnd = pending_.empty();
        if (part.empty() || part == "." || part == "..") {
            if (part == ".." && !EnterParent())
                return Failed(errno);
            if (atEnd)
                return Failed(EISDIR);
            continue;
        }
        TDescriptor entry(::openat(folder_.Get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry.Valid())
            return atEnd && errno == ENOENT ? Found(part, std::nullopt) : Failed(errno);
        struct stat info {};
        if (::fstat(entry.Get(), &info) != 0)
            return Failed(errno);
        if (S_ISLNK(info.st_mode)) {
            if (!Follow(entry, info, part, atEnd))
                return refused_.Refused() ? std::move(refused_) : Failed(errno);
            continue;
        }
        if (atEnd)
            return Found(part, info);
        if (!S_ISDIR(info.st_mode))
            return Failed(ENOTDIR);
        folder_ = std::move(entry);
        folderPath_ += part + "/";
    }
    return Failed(ENOENT);
}

TWriteTarget TPathWalk::Found(const std::string& name, std::optional<struct stat> existing)
{
    TWriteTarget target;
    target.folder = std::move(folder_);
    target.folderPath = folderPath_;
    target.name = name;
    target.existing = existing;
    return target;
}

TWriteTarget TPathWalk::Failed(int error)
{
    TWriteTarget target;
    target.error = error;
    return target;
}

}

bool LinkMayBeFollowed(const TLinkPlace& place, uid_t follower)
{
    if (place.linkOwner == follower)
        return true;
    const mode_t shared = S_ISVTX | S_IWOTH;
    if ((place.folderMode & shared) != shared)
        return true;
    return place.folderOwner == place.linkOwner;
}

TWriteTarget WriteTargetOf(const std::string& path)
{
    return TPathWalk(path).Run();
}

std::string LinkRefusalText(const std::string& path, const TWriteTarget& target)
{
    const std::string link = "a symbolic link of another user (" + UserName(target.refusedLinkOwner)
        + ") in a folder that everyone may write to, and such a link is not followed.";
    if (target.refusedOnTheWay)
        return "It leads through " + target.refusedLink + ", " + link;
    if (target.refusedLink == FullPath(path))
        return "It is " + link;
    return "It leads to " + target.refusedLink + ", " + link;
}

std::string UserName(uid_t user)
{
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(4096);
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return "user id " + std::to_string(user);
}
