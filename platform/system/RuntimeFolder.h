#ifndef QUORIX_PLATFORM_SYSTEM_RUNTIMEFOLDER_H
#define QUORIX_PLATFORM_SYSTEM_RUNTIMEFOLDER_H

#include <string>

// The folder for the user's files that live only while a program runs, such
// as the single-copy lock and its socket.
struct TRuntimeFolder {
    std::string path;     // where the folder is, or would have been
    std::string problem;  // why it cannot be used; empty when it can
};

// $XDG_RUNTIME_DIR when it names a folder by its full path. Otherwise the
// folder "quorix-" and the user id in the temporary folder: made with mode
// 0700 when missing and, found or made, used only when it is a real folder
// (no link) of this user with exactly that mode, so that no other user can
// have put anything into it.
TRuntimeFolder UserRuntimeFolder();

#endif
