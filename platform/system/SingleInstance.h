#ifndef QUORIX_PLATFORM_SYSTEM_SINGLEINSTANCE_H
#define QUORIX_PLATFORM_SYSTEM_SINGLEINSTANCE_H

#include "system/TDescriptor.h"

#include <functional>
#include <memory>
#include <string>

class RaiseRequestSocket;

// The single-copy test. The first copy of a program holds a lock for its
// whole life and listens on a socket of the same name; a later copy finds
// the lock taken and can ask the first one, over the socket, to raise its
// window. The name is the program file's name in capitals, so copies
// started from anywhere count as the same program. Both live in the user's
// runtime folder (UserRuntimeFolder), which only the user can reach.
//
// Only a lock that another copy holds counts as another copy running. When
// the lock cannot be made (no folder that is the user's alone, something
// else at its name, a link, another user's file), the reason goes to
// standard error as one line and this copy runs as the only one.
class SingleInstance {
public:
    // onRaiseRequest runs in the first copy when a later one asks.
    explicit SingleInstance(std::function<void()> onRaiseRequest, const std::string& name = ProgramName());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool IsFirst() const { return !anotherCopyRuns_; }
    // A request that cannot reach the first copy is said on standard error
    // as one line, with the socket's path and the reason.
    void AskFirstToRaise();
    // What kept this copy from holding the lock, from listening or from
    // reaching the first copy; empty when nothing did.
    const std::string& Problem() const { return problem_; }

    // The program file's name in capitals.
    static std::string ProgramName();

private:
    void TakeLock(std::function<void()> onRaiseRequest);
    std::string OpenLock(const std::string& path);
    // why: each place that was tried, as "path: reason".
    void RunAlone(const std::string& why);
    void Report(const std::string& problem);
    std::string PathInFolder(const char* suffix) const;

    std::string name_;
    std::string folder_;
    bool anotherCopyRuns_ = false;
    std::string problem_;
    TDescriptor lock_;
    // Declared after the lock, so that it goes first: its file is removed
    // while the lock still shows that it belongs to this copy.
    std::unique_ptr<RaiseRequestSocket> raiseRequests_;
};

#endif
