#ifndef QUORIX_PLATFORM_SYSTEM_RUNTIMEFOLDER_H
#define QUORIX_PLATFORM_SYSTEM_RUNTIMEFOLDER_H

#include <string>

// The folder for the user's files that live only while a program runs, such
// as the single-copy lock and its socket.
struct TRuntimeFolder {
    std::string path;      // the folder to use; empty when none will do
    std::string problem;   // when none will do, each folder tried as "path: reason", joined by "; "
};

// A folder that only this user (the effective one) can reach: one that
// another user may enter or write to would let them take the socket's name
// or hold the lock open, and so catch or stop the user's later copies.
//
// $XDG_RUNTIME_DIR when it is a full path and what it names (after a link
// at its own name) is a folder of this user with no permission for group or
// others. Otherwise the folder "quorix-" and the user id in the temporary
// folder: made with mode 0700 when missing and, found or made, used only
// when it is a real folder (no link) of this user with exactly that mode.
// An empty $XDG_RUNTIME_DIR counts as none.
TRuntimeFolder UserRuntimeFolder();

#endif
