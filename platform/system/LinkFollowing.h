#ifndef QUORIX_PLATFORM_SYSTEM_LINKFOLLOWING_H
#define QUORIX_PLATFORM_SYSTEM_LINKFOLLOWING_H

#include "system/TDescriptor.h"

#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// Symbolic links on the way to a file that the program writes. In a sticky
// folder that everyone may write to (such as /tmp), another user can put a
// link where the user is about to write, or where the user's path passes
// through, and steer the write into a file of the user's. The kernel refuses
// to follow such a link when fs.protected_symlinks is on; the program applies
// the same rule on its own to every link that it meets on the way, whether
// the kernel's rule is on or not.

// Where a link lies and whose it is.
struct TLinkPlace {
    uid_t linkOwner = 0;
    uid_t folderOwner = 0;
    mode_t folderMode = 0;
};

// The kernel's rule: a link is followed outside a sticky world-writable
// folder, or when it belongs to the follower or to the folder's owner.
bool LinkMayBeFollowed(const TLinkPlace& place, uid_t follower);

// Where a write to a path lands: the folder that holds the file, opened while
// the path was resolved, and the file's name in it. Whatever is made,
// replaced or renamed relative to that open folder (openat, renameat) lands
// where the links were judged, whatever is put at one of the path's names
// afterwards.
struct TWriteTarget {
    TDescriptor folder;                    // an O_PATH descriptor; valid only when the path resolved
    std::string folderPath;                // the folder as the links led to it, absolute, with its closing "/"
    std::string name;                      // the file's name in the folder, after the links at the path's end
    std::optional<struct stat> existing;   // what stands at that name, when something does

    // The link that may not be followed, and its owner.
    std::string refusedLink;
    uid_t refusedLinkOwner = 0;
    bool refusedOnTheWay = false;   // the link stood in a folder part of the path, not at its end
    // The system's error number when the path does not resolve (a folder that
    // is missing or is no folder, too many links, a folder named as the file, ...).
    int error = 0;

    bool Refused() const { return !refusedLink.empty(); }
    bool Resolved() const { return folder.Valid(); }
    std::string Path() const { return folderPath + name; }
};

// Resolves the path a part at a time for the user the program runs as: every
// link met, in a folder part or at the end, is followed only where the rule
// above allows. A name that does not exist yet at the end is where the file
// will be made.
TWriteTarget WriteTargetOf(const std::string& path);

// Why a write to the path was not made: the text for a refused link.
std::string LinkRefusalText(const std::string& path, const TWriteTarget& target);

// The name of a user, or "user id N" when the system knows none.
std::string UserName(uid_t user);

#endif
