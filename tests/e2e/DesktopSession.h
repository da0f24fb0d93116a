#ifndef QUORIX_TESTS_DESKTOPSESSION_H
#define QUORIX_TESTS_DESKTOPSESSION_H

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

// The real quorix binary on a desktop of the test's own: Xvfb on a free
// display number with openbox as its window manager, both stopped when the
// session ends. Every run of the program gets the session's own home, cache
// and runtime folders, so runs of different tests share no lock or cache.
class DesktopSession {
public:
    struct ToolResult {
        bool finished = false;
        int exitCode = -1;
        QString output;
        QString errorOutput;
    };

    // ServerOnly: no window manager, so that a window a program maps is a
    // child of the root window and no frame comes between.
    enum class Desktop { WithWindowManager, ServerOnly };

    explicit DesktopSession(const QString& screen = QStringLiteral("1280x1024x24"),
                            Desktop desktop = Desktop::WithWindowManager)
    {
        if (!home_.isValid() || !runtime_.isValid() || !StartServer(screen))
            return;
        if (desktop == Desktop::ServerOnly)
            ready_ = true;
        else
            StartWindowManager();
    }

    ~DesktopSession()
    {
        Stop(windowManager_);
        Stop(server_);
    }

    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool Ready() const { return ready_; }
    QString Display() const { return display_; }

    // What the program sees: this display, the xcb platform, private user folders.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral(".cache")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral(".config")));
        return environment;
    }

    // Starts the program (the real quorix unless another file is named) with
    // the start directory as its current directory, in the session's
    // environment unless another is given; true once it runs.
    bool StartQuorix(QProcess& process, const QString& startDir,
                     const QString& program = QStringLiteral(QUORIX_BINARY),
                     const std::optional<QProcessEnvironment>& environment = std::nullopt) const
    {
        process.setProgram(program);
        process.setWorkingDirectory(startDir);
        process.setProcessEnvironment(environment.value_or(Environment()));
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start();
        return process.waitForStarted(10000);
    }

    ToolResult Tool(const QString& program, const QStringList& arguments, int timeoutMs = 20000) const
    {
        QProcess tool;
        tool.setProcessEnvironment(Environment());
        tool.start(program, arguments);
        ToolResult result;
        if (!tool.waitForFinished(timeoutMs)) {
            tool.kill();
            tool.waitForFinished();
            return result;
        }
        result.finished = tool.exitStatus() == QProcess::NormalExit;
        result.exitCode = tool.exitCode();
        result.output = QString::fromLocal8Bit(tool.readAllStandardOutput());
        result.errorOutput = QString::fromLocal8Bit(tool.readAllStandardError());
        return result;
    }

    // The windows whose title is exactly the text, mapped or not.
    QStringList WindowsTitled(const QString& title) const
    {
        return Search({QStringLiteral("--name"), TitlePattern(title)}, 20000).value_or(QStringList());
    }

    // Waits until a window with exactly this title is on the screen; its id,
    // or empty after the timeout.
    QString WaitForWindow(const QString& title, int timeoutMs = 20000) const
    {
        QString window;
        const bool shown = PollUntil(
            [&] {
                const std::optional<QStringList> found =
                    Search({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), TitlePattern(title)}, timeoutMs);
                if (found && !found->isEmpty())
                    window = found->front();
                return !window.isEmpty();
            },
            timeoutMs);
        return shown ? window : QString();
    }

    // The widths of the frame that the window manager drew around the window
    // (left, right, top, bottom); none while it has not framed it.
    std::optional<QList<int>> FrameExtents(const QString& window) const
    {
        const ToolResult extents =
            Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
        const QRegularExpressionMatch widths =
            QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents.output);
        if (extents.exitCode != 0 || !widths.hasMatch())
            return std::nullopt;
        return QList<int>{widths.captured(1).toInt(), widths.captured(2).toInt(), widths.captured(3).toInt(),
                          widths.captured(4).toInt()};
    }

    // Waits until the window manager has framed the window; false after the timeout.
    bool WaitUntilFramed(const QString& window, int timeoutMs = 10000) const
    {
        return PollUntil([&] { return FrameExtents(window).has_value(); }, timeoutMs);
    }

    // Presses a key in a window, as the user would in a message box. The
    // tool's own result tells nothing: a key that ends the program takes the
    // window away before the key is released. The release then misses, the
    // key stays down on the server and would reach the next window to take
    // the focus, so it is released once more on its own.
    void PressKey(const QString& window, const QString& key) const
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), window, key});
        Tool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), key});
    }

    // Asks the window manager to close the window, as its close button does.
    bool CloseGracefully(const QString& title) const
    {
        return Tool(QStringLiteral("wmctrl"), {QStringLiteral("-F"), QStringLiteral("-c"), title}).exitCode == 0;
    }

    // Looks until the condition holds, for at most the time given; true when
    // it held. The looks are 50 ms apart: QTest::qWaitFor looks every 10 ms,
    // too often when each look starts a program, as the looks at the desktop
    // do; they then compete with the programs under test for the machine.
    static bool PollUntil(const std::function<bool()>& holds, int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!holds()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(static_cast<int>(std::min<qint64>(kLookEveryMs, deadline.remainingTime())));
        }
        return true;
    }

    // xdotool takes an extended regular expression.
    static QString TitlePattern(const QString& title)
    {
        QString pattern = QStringLiteral("^");
        for (const QChar c : title) {
            if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
                pattern += QLatin1Char('\\');
            pattern += c;
        }
        return pattern + QLatin1Char('$');
    }

private:
    static constexpr qint64 kLookEveryMs = 50;

    // xdotool's window search, repeated while it fails on a window that went
    // away during the search; none when it never completed.
    std::optional<QStringList> Search(const QStringList& criteria, int timeoutMs) const
    {
        std::optional<QStringList> windows;
        const bool completed = PollUntil(
            [&] {
                const ToolResult found =
                    Tool(QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + criteria);
                if (found.finished && !found.errorOutput.contains(QStringLiteral("X Error")))
                    windows = found.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                return windows.has_value();
            },
            timeoutMs);
        return completed ? windows : std::nullopt;
    }

    bool StartServer(const QString& screen)
    {
        // -displayfd: the server picks a free display number and tells it on its output.
        // -noreset: a tool that looks at the desktop may be the server's only
        // client for a moment; when it goes, the server would reset and turn
        // away a client that connects meanwhile, such as the window manager.
        // -r: no auto-repeat; on a loaded machine a key pressed by a tool can
        // stay down long enough to repeat into the next window.
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), screen, QStringLiteral("-noreset"),
                                               QStringLiteral("-r"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp")});
        if (!server_.waitForStarted(5000))
            return false;
        const QDeadlineTimer deadline(15000);
        while (!server_.canReadLine() && server_.state() == QProcess::Running && !deadline.hasExpired())
            server_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        bool isNumber = false;
        const int number = QString::fromLatin1(server_.readLine()).trimmed().toInt(&isNumber);
        if (!isNumber)
            return false;
        display_ = QStringLiteral(":%1").arg(number);
        return true;
    }

    void StartWindowManager()
    {
        windowManager_.setProcessEnvironment(Environment());
        windowManager_.setStandardOutputFile(QProcess::nullDevice());
        windowManager_.setStandardErrorFile(QProcess::nullDevice());
        windowManager_.start(QStringLiteral("openbox"), {});
        if (!windowManager_.waitForStarted(5000))
            return;
        ready_ = PollUntil(
            [this] {
                return windowManager_.state() == QProcess::Running &&
                       Tool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}, 5000).exitCode == 0;
            },
            15000);
    }

    static void Stop(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QTemporaryDir home_;
    QTemporaryDir runtime_;
    QProcess server_;
    QProcess windowManager_;
    QString display_;
    bool ready_ = false;
};

#endif
