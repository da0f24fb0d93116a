#include "system/RaiseRequestSocket.h"

#include "system/SystemError.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

const char* const kPathTooLong = "the path is too long for a socket";

// The socket address of the path; none when the path does not fit into one.
std::optional<sockaddr_un> AddressOf(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

const sockaddr* Generic(const sockaddr_un& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

std::string Failed(const char* what)
{
    return std::string(what) + ": " + SystemErrorText();
}

}

RaiseRequestSocket::RaiseRequestSocket(const std::string& path, std::function<void()> onRequest)
    : path_(path), onRequest_(std::move(onRequest))
{
    Listen();
}

RaiseRequestSocket::~RaiseRequestSocket()
{
    notifier_.reset();
    if (!Listening())
        return;
    listener_.Close();
    ::unlink(path_.c_str());
}

std::string RaiseRequestSocket::Send(const std::string& path)
{
    const std::optional<sockaddr_un> address = AddressOf(path);
    if (!address)
        return kPathTooLong;
    // Non-blocking: a connection to a copy that is hung, or whose queue is
    // full, fails at once instead of holding this copy up.
    const TDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.Valid())
        return Failed("cannot make a socket");
    if (::connect(socket.Get(), Generic(*address), sizeof *address) != 0)
        return errno == ENOENT || errno == ECONNREFUSED ? Failed("nobody listens on the socket")
                                                        : Failed("cannot connect to the socket");
    return {};
}

void RaiseRequestSocket::Listen()
{
    problem_ = OpenListener();
    if (!problem_.empty()) {
        listener_.Close();
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { AcceptPending(); });
}

std::string RaiseRequestSocket::OpenListener()
{
    const std::optional<sockaddr_un> address = AddressOf(path_);
    if (!address)
        return kPathTooLong;
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        return Failed("cannot remove what lies at the socket's name");
    listener_.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener_.Valid())
        return Failed("cannot make a socket");
    if (::bind(listener_.Get(), Generic(*address), sizeof *address) != 0)
        return Failed("cannot bind the socket");
    // Only the user's own copies may ask, whatever folder the socket is in.
    if (::chmod(path_.c_str(), 0600) != 0 || ::listen(listener_.Get(), SOMAXCONN) != 0) {
        const std::string problem = Failed("cannot listen on the socket");
        ::unlink(path_.c_str());
        return problem;
    }
    return {};
}

// Each connection is a request of its own; the peer may already have gone.
void RaiseRequestSocket::AcceptPending()
{
    for (;;) {
        const TDescriptor peer(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!peer.Valid()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Anything but an empty queue would wake the loop again at once, for ever.
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                notifier_->setEnabled(false);
            return;
        }
        if (onRequest_)
            onRequest_();
    }
}
