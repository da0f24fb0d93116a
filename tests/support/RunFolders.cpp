/*
 * A temporary root is created with a HOME, XDG folders and a runtime folder under it, each made
 * mode 0700. The matching variables are pointed at them, and success is marked only when all six
 * are set.
 */
#include "RunFolders.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

RunFolders::RunFolders() : root_(QDir::tempPath() + QStringLiteral("/quorix-test-run-XXXXXX"))
{
    // If the temporary root cannot be made, no variable is changed and Ready() stays false.
    if (!root_.isValid())
        return;
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_STATE_HOME", "home/.local/state"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& [variable, folder] : folders) {
        const QString path = root_.filePath(QString::fromLatin1(folder));
        // The runtime folder must be the user's alone, or Qt will not use it.
        if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
            return;
        qputenv(variable, QFile::encodeName(path));
    }
    ready_ = true;
}
