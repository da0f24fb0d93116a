#ifndef QUORIX_PLATFORM_SINGLEINSTANCE_H
#define QUORIX_PLATFORM_SINGLEINSTANCE_H

#include "TDescriptor.h"

#include <functional>
#include <memory>
#include <string>

class RaiseRequestSocket;

// The single-copy test. The first copy of a program holds a lock for its
// whole life and listens on a socket of the same name; a later copy finds
// the lock taken and can ask the first one, over the socket, to raise its
// window. The name is the program file's name in capitals, so copies
// started from anywhere count as the same program.
class SingleInstance {
public:
    // onRaiseRequest runs in the first copy when a later one asks.
    explicit SingleInstance(std::function<void()> onRaiseRequest, const std::string& name = ProgramName());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool IsFirst() const { return lock_.Valid(); }
    void AskFirstToRaise() const;

    // The program file's name in capitals.
    static std::string ProgramName();
    // Where the lock and the socket live: $XDG_RUNTIME_DIR, else the temporary
    // folder with the user id in the name.
    static std::string LockPath(const std::string& name);
    static std::string SocketPath(const std::string& name);

private:
    std::string name_;
    TDescriptor lock_;
    // Declared after the lock, so that it goes first: its file is removed
    // while the lock still shows that it belongs to this copy.
    std::unique_ptr<RaiseRequestSocket> raiseRequests_;
};

#endif
