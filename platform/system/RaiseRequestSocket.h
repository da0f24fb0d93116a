#ifndef QUORIX_PLATFORM_SYSTEM_RAISEREQUESTSOCKET_H
#define QUORIX_PLATFORM_SYSTEM_RAISEREQUESTSOCKET_H

#include "system/TDescriptor.h"

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

// The socket over which a later copy of the program asks the running one to
// bring its window forward: a Unix-domain stream socket whose every
// connection is one request. Nothing is read or written over it.
class RaiseRequestSocket {
public:
    // Listens at the path; onRequest runs in the event loop for each request.
    // Whatever lies at the path is removed first: only the holder of the
    // single-copy lock listens, so a socket found there was left by a copy
    // that crashed.
    RaiseRequestSocket(const std::string& path, std::function<void()> onRequest);
    // Stops listening and removes the socket file.
    ~RaiseRequestSocket();
    RaiseRequestSocket(const RaiseRequestSocket&) = delete;
    RaiseRequestSocket& operator=(const RaiseRequestSocket&) = delete;

    bool Listening() const { return listener_.Valid(); }
    // Why it does not listen; empty when it does.
    const std::string& Problem() const { return problem_; }

    // Asks the copy that listens at the path. Returns at once, with why the
    // request was not delivered (the system's reason where there is one),
    // empty when it was; it never waits for a copy that does not answer.
    static std::string Send(const std::string& path);

private:
    void Listen();
    std::string OpenListener();
    void AcceptPending();

    std::string path_;
    std::function<void()> onRequest_;
    TDescriptor listener_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::string problem_;
};

#endif
