#include "system/LinkFollowing.h"

#include "system/PathOps.h"

#include <cerrno>
#include <optional>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's own limit on links in a row.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path)
{
    const std::string folder = DirectoryPart(path);
    return folder.empty() ? "." : folder;
}

// A relative link is read from the folder that holds it.
std::string LinkTarget(const std::string& link, const std::string& content)
{
    if (!content.empty() && content.front() == '/')
        return content;
    return DirectoryPart(link) + content;
}

std::optional<std::string> ReadLink(const std::string& link)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

TWriteTarget Lands(const std::string& path)
{
    TWriteTarget target;
    target.path = path;
    return target;
}

TWriteTarget CannotRead(int error)
{
    TWriteTarget target;
    target.error = error;
    return target;
}

TWriteTarget RefusedAt(const std::string& link, uid_t owner)
{
    TWriteTarget target;
    target.refusedLink = link;
    target.refusedLinkOwner = owner;
    return target;
}

std::string UserName(uid_t user)
{
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(4096);
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return "user id " + std::to_string(user);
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

// A path that does not exist yet (or whose folder does not) is its own
// target: what refuses it is the creation that follows.
TWriteTarget WriteTargetOf(const std::string& path)
{
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat entry {};
        if (::lstat(current.c_str(), &entry) != 0)
            return errno == ENOENT ? Lands(current) : CannotRead(errno);
        if (!S_ISLNK(entry.st_mode))
            return Lands(current);
        if (links == kMostLinks)
            return CannotRead(ELOOP);
        struct stat folder {};
        if (::stat(FolderOf(current).c_str(), &folder) != 0)
            return CannotRead(errno);
        if (!LinkMayBeFollowed({entry.st_uid, folder.st_uid, folder.st_mode}, ::geteuid()))
            return RefusedAt(current, entry.st_uid);
        const std::optional<std::string> content = ReadLink(current);
        if (!content)
            return CannotRead(errno);
        current = LinkTarget(current, *content);
    }
}

std::string LinkRefusalText(const std::string& path, const TWriteTarget& target)
{
    const std::string link = "a symbolic link of another user (" + UserName(target.refusedLinkOwner)
        + ") in a folder that everyone may write to, and such a link is not followed.";
    if (target.refusedLink == path)
        return "It is " + link;
    return "It leads to " + target.refusedLink + ", " + link;
}
