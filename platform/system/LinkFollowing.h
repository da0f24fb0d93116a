#ifndef QUORIX_PLATFORM_SYSTEM_LINKFOLLOWING_H
#define QUORIX_PLATFORM_SYSTEM_LINKFOLLOWING_H

#include <string>

#include <sys/types.h>

// Symbolic links at a file that the program writes. In a sticky folder that
// everyone may write to (such as /tmp), another user can put a link where
// the user is about to write, and steer the write into a file of the user's.
// The kernel refuses to follow such a link when fs.protected_symlinks is on;
// a program that reads the link itself and writes to its target passes that
// rule by, so the program applies the same rule on its own, whether the
// kernel's is on or not.

// Where a link lies and whose it is.
struct TLinkPlace {
    uid_t linkOwner = 0;
    uid_t folderOwner = 0;
    mode_t folderMode = 0;
};

// The kernel's rule: a link is followed outside a sticky world-writable
// folder, or when it belongs to the follower or to the folder's owner.
bool LinkMayBeFollowed(const TLinkPlace& place, uid_t follower);

// Where a write to a path lands.
struct TWriteTarget {
    // The path itself, or the end of the chain of links at it. Empty when
    // a link was refused or the chain could not be read.
    std::string path;
    // The link that may not be followed, and its owner.
    std::string refusedLink;
    uid_t refusedLinkOwner = 0;
    // The system's error number when the chain could not be read (a folder
    // that is missing or is no folder, too many links, ...).
    int error = 0;

    bool Refused() const { return !refusedLink.empty(); }
};

// Follows the links at the path's last part, one after another, by the rule
// above, for the user the program runs as. A path with no link at its end,
// or none at all yet, is its own target.
TWriteTarget WriteTargetOf(const std::string& path);

// Why a write to the path was not made: the text for a refused link.
std::string LinkRefusalText(const std::string& path, const TWriteTarget& target);

#endif
