#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string RuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime)).isDir())
        return runtime.toStdString();
    return QDir::tempPath().toStdString();
}

}

SingleInstance::SingleInstance(std::function<void()> onRaiseRequest, const std::string& name)
    : name_(name), onRaiseRequest_(std::move(onRaiseRequest))
{
    const int fd = ::open(LockPath(name_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    lockFd_ = fd;
    Listen();
}

SingleInstance::~SingleInstance()
{
    server_.reset();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void SingleInstance::Listen()
{
    const QString socketName = QString::fromStdString(SocketName(name_));
    // The lock proves no copy runs, so a socket left by a copy that crashed is stale.
    QLocalServer::removeServer(socketName);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            peer->deleteLater();
            if (onRaiseRequest_)
                onRaiseRequest_();
        }
    });
    server_->listen(socketName);
}

void SingleInstance::AskFirstToRaise() const
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(SocketName(name_)));
    if (socket.waitForConnected(1000))
        socket.disconnectFromServer();
}

std::string SingleInstance::ProgramName()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    return name.toUpper().toStdString();
}

std::string SingleInstance::LockPath(const std::string& name)
{
    return RuntimeFolder() + "/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

std::string SingleInstance::SocketName(const std::string& name)
{
    return RuntimeFolder() + "/" + name + "-" + std::to_string(::getuid()) + ".socket";
}
