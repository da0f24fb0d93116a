/*
 * Lets only one copy of the program run for each user. The constructor opens a lock file in the
 * runtime folder and tries to take an exclusive flock without waiting. If that succeeds, this copy
 * is the first and starts listening for raise requests on a socket. If it fails, the descriptor is
 * closed and IsFirst reports false. A later copy then calls AskFirstToRaise, which sends to the
 * socket path built from the same name.
 */
#include "SingleInstance.h"

#include "RaiseRequestSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// XDG_RUNTIME_DIR is used only when it is set and names an existing directory; otherwise Qt's
// temporary path is used.
std::string RuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime)).isDir())
        return runtime.toStdString();
    return QDir::tempPath().toStdString();
}

}

SingleInstance::SingleInstance(std::function<void()> onRaiseRequest, const std::string& name)
    : name_(name)
{
    lock_.Reset(::open(LockPath(name_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock_.Valid())
        return;
    // LOCK_NB makes a second copy fail at once instead of waiting for the first to exit; closing
    // the descriptor makes lock_ invalid, and no socket is created.
    if (::flock(lock_.Get(), LOCK_EX | LOCK_NB) != 0) {
        lock_.Close();
        return;
    }
    raiseRequests_ = std::make_unique<RaiseRequestSocket>(SocketPath(name_), std::move(onRaiseRequest));
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::AskFirstToRaise() const
{
    RaiseRequestSocket::Send(SocketPath(name_));
}

std::string SingleInstance::ProgramName()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Falls back to the application name when the executable path yields no file name.
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    return name.toUpper().toStdString();
}

std::string SingleInstance::LockPath(const std::string& name)
{
    return RuntimeFolder() + "/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

std::string SingleInstance::SocketPath(const std::string& name)
{
    return RuntimeFolder() + "/" + name + "-" + std::to_string(::getuid()) + ".socket";
}
