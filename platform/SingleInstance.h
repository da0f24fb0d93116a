#ifndef QUORIX_PLATFORM_SINGLEINSTANCE_H
#define QUORIX_PLATFORM_SINGLEINSTANCE_H

#include <functional>
#include <memory>
#include <string>

class QLocalServer;

// The single-copy test. The first copy of a program holds a lock for its
// whole life and listens on a local socket of the same name; a later copy
// finds the lock taken and can ask the first one, over the socket, to raise
// its window. The name is the program file's name in capitals, so copies
// started from anywhere count as the same program.
class SingleInstance {
public:
    // onRaiseRequest runs in the first copy when a later one asks.
    explicit SingleInstance(std::function<void()> onRaiseRequest, const std::string& name = ProgramName());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool IsFirst() const { return lockFd_ >= 0; }
    void AskFirstToRaise() const;

    // The program file's name in capitals.
    static std::string ProgramName();
    // Where the lock and the socket live: $XDG_RUNTIME_DIR, else the temporary
    // folder with the user id in the name.
    static std::string LockPath(const std::string& name);
    static std::string SocketName(const std::string& name);

private:
    void Listen();

    std::string name_;
    int lockFd_ = -1;
    std::function<void()> onRaiseRequest_;
    std::unique_ptr<QLocalServer> server_;
};

#endif
