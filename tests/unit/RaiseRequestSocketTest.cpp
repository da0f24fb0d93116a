/*
 * Exercises RaiseRequestSocket, which listens on a Unix-domain socket path and calls a handler
 * once per accepted connection, together with its static Send, which connects to such a path and
 * returns an empty string on success or a text naming the problem. Each test works inside the
 * fixture's own temporary folder, at the path SocketPath builds. The handlers count calls in
 * requests_ through the captured this. The cases are a stale socket file, the file's mode and its
 * removal, a listener whose queue is full, and a path too long for a socket address.
 */
#include "system/RaiseRequestSocket.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class RaiseRequestSocketTest : public ::testing::Test {
protected:
    // Every socket path lives in this temporary folder, so a folder that could not be made stops
    // the test before any socket is touched.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A fixed name inside a fresh folder gives each test its own socket, and tests never reach one
    // another's.
    std::string SocketPath() const { return dir_.filePath(QStringLiteral("QUORIX-0.socket")).toStdString(); }

    // What a copy that crashed leaves behind: a socket file that nobody listens on.
    void LeaveStaleSocket() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The copy relies on SocketPath() fitting in sun_path together with its terminating zero.
        std::strcpy(address.sun_path, SocketPath().c_str());
        // Binding without listening creates the socket file, and closing the descriptor leaves the
        // file in place, so connections to it are refused.
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }

    QTemporaryDir dir_;
    int requests_ = 0;
};

TEST_F(RaiseRequestSocketTest, AStaleSocketIsReplacedAndEveryConnectionIsOneRequest)
{
    LeaveStaleSocket();
    // Send puts its own prefix before the system's reason, so a file with no listener behind it
    // reads as a refused connection.
    EXPECT_EQ(RaiseRequestSocket::Send(SocketPath()), "nobody listens on the socket: Connection refused")
        << "nobody listens on a stale socket";

    // The constructor must take the stale file's place, so Listening() being true shows that the
    // old file was replaced.
    RaiseRequestSocket socket(SocketPath(), [this] { ++requests_; });
    ASSERT_TRUE(socket.Listening()) << socket.Problem();
    EXPECT_TRUE(socket.Problem().empty());

    EXPECT_EQ(RaiseRequestSocket::Send(SocketPath()), "");
    EXPECT_EQ(RaiseRequestSocket::Send(SocketPath()), "");
    // qWaitFor runs the event loop until the predicate holds or it times out, so handler calls
    // that arrive through the loop get counted, and two Sends must make exactly two calls.
    EXPECT_TRUE(QTest::qWaitFor([this] { return requests_ == 2; }));
    EXPECT_EQ(requests_, 2);
}

TEST_F(RaiseRequestSocketTest, OnlyTheUserMayConnectAndTheFileGoesWithTheSocket)
{
    {
        // The inner scope ends the socket's life before the checks that follow the closing brace.
        RaiseRequestSocket socket(SocketPath(), [this] { ++requests_; });
        ASSERT_TRUE(socket.Listening()) << socket.Problem();
        struct stat status {};
        ASSERT_EQ(::lstat(SocketPath().c_str(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
        // Masking with 07777 drops the file-type bits, so 0600 means read and write for the owner
        // only, with no special bits set.
        EXPECT_EQ(status.st_mode & 07777, 0600u);
    }
    // Once the object is gone the file is gone too, so Send now fails with no such file rather
    // than with a refused connection.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(SocketPath())));
    EXPECT_EQ(RaiseRequestSocket::Send(SocketPath()), "nobody listens on the socket: No such file or directory");
}

// A copy that is hung listens but accepts nothing: once its queue is full a
// request fails at once, with the system's reason, instead of waiting.
TEST_F(RaiseRequestSocketTest, ACopyThatTakesNoRequestsIsNotWaitedFor)
{
    const TDescriptor hung(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_TRUE(hung.Valid());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, SocketPath().c_str());
    ASSERT_EQ(::bind(hung.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A backlog of 0 with no accept ever made means queued connections are never taken, so the
    // queue soon fills.
    ASSERT_EQ(::listen(hung.Get(), 0), 0);

    std::string problem;
    // A backlog of 0 may still admit a few connections, so up to 8 tries are made, stopping at the
    // first one that reports a problem.
    for (int request = 0; request < 8 && problem.empty(); ++request)
        problem = RaiseRequestSocket::Send(SocketPath());
    // The expected text shows that Send gets the system's reason at once instead of blocking on
    // the full queue.
    EXPECT_EQ(problem, "cannot connect to the socket: Resource temporarily unavailable");
}

TEST_F(RaiseRequestSocketTest, APathThatFitsNoSocketAddressIsReportedAndSendsNothing)
{
    // The folder path plus a 120-character name is longer than sun_path holds, so the constructor
    // and Send must both report it before making any socket.
    const std::string tooLong = dir_.path().toStdString() + "/" + std::string(120, 'x');
    RaiseRequestSocket socket(tooLong, [this] { ++requests_; });
    EXPECT_FALSE(socket.Listening());
    EXPECT_EQ(socket.Problem(), "the path is too long for a socket");
    EXPECT_EQ(RaiseRequestSocket::Send(tooLong), "the path is too long for a socket");
}

}
