/*
 * Starts a program in a fresh set of folders under root_, with its own home, XDG folders and start
 * directory, its stdout and stderr caught in a file, and as another user when one is given. The
 * constructor builds folders, environment and arguments before forking, so the child only changes
 * folder, redirects output, changes user and execs; a failure in those steps ends it with status
 * 127. Running reaps the child without blocking and records how it ended, and Stop kills and reaps
 * it. The free functions read a process's memory and CPU figures from /proc.
 */
#include "TimedStart.h"

#include "TestFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each name becomes a subfolder of root_ with mode 0700. start is the working directory, and the
// others are named in the environment.
const char* const kUserFolders[] = {"home", "start", "runtime", "cache", "config", "data", "state"};

std::string ProcFile(pid_t pid, const char* name)
{
    return ReadFile("/proc/" + std::to_string(pid) + "/" + name);
}

}

// The caller's ids, except that root is replaced by nobody when that account exists; without it
// the programs run as root with switched false.
RunUser RunUser::Ordinary()
{
    RunUser user;
    user.uid = ::getuid();
    user.gid = ::getgid();
    if (user.uid == 0) {
        if (const passwd* nobody = ::getpwnam("nobody")) {
            user.uid = nobody->pw_uid;
            user.gid = nobody->pw_gid;
            user.switched = true;
        }
    }
    const passwd* entry = ::getpwuid(user.uid);
    // Without a passwd entry the numeric id stands as the name.
    user.name = entry ? entry->pw_name : std::to_string(user.uid);
    return user;
}

TimedStart::TimedStart(const std::string& program, const std::string& display, const RunUser& user,
                       const std::vector<std::pair<std::string, std::string>>& startFiles)
{
    if (!MakeFolders(user, startFiles))
        return;
    // Everything the child needs is built before the fork: between fork and
    // exec it only changes its folder and user.
    const std::vector<std::string> environment = Environment(display);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const std::string startDir = root_.filePath("start").toStdString();
    const std::string outputFile = root_.filePath("output").toStdString();
    // O_CLOEXEC keeps this descriptor out of the exec'd program; the copies that dup2 makes on 1
    // and 2 do not carry the flag, so only they remain.
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0)
        return;

    // Taken just before the fork, so the start time includes fork and exec.
    startedAt_ = Clock::now();
    pid_ = ::fork();
    if (pid_ == 0) {
        if (::chdir(startDir.c_str()) != 0 || ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(output, STDERR_FILENO) < 0)
            ::_exit(127);
        // setgroups and setgid come before setuid, because after setuid the process may no longer
        // change its groups.
        if (user.switched && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(127);
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(output);
}

TimedStart::~TimedStart()
{
    Stop();
}

// Fails when the temporary root is invalid, when a folder already exists or cannot be set to 0700,
// or when ownership cannot be given to the switched user; the constructor then starts nothing.
bool TimedStart::MakeFolders(const RunUser& user, const std::vector<std::pair<std::string, std::string>>& startFiles)
{
    if (!root_.isValid())
        return false;
    std::vector<std::string> made = {root_.path().toStdString()};
    for (const char* name : kUserFolders) {
        made.push_back(root_.filePath(QString::fromLatin1(name)).toStdString());
        std::error_code error;
        if (!fs::create_directory(made.back(), error) || ::chmod(made.back().c_str(), 0700) != 0)
            return false;
    }
    for (const auto& [name, content] : startFiles) {
        made.push_back(root_.filePath(QStringLiteral("start/") + QString::fromStdString(name)).toStdString());
        WriteFile(made.back(), content);
    }
    // The root, every folder and every start file go to the user, so a program running as nobody
    // can write its settings and caches.
    for (const std::string& path : made) {
        if (user.switched && ::chown(path.c_str(), user.uid, user.gid) != 0)
            return false;
    }
    return true;
}

std::vector<std::string> TimedStart::Environment(const std::string& display) const
{
    const auto folder = [this](const char* name) { return root_.filePath(QString::fromLatin1(name)).toStdString(); };
    // The environment is built from scratch; of the caller's own, only LANG, LC_ALL and
    // LD_LIBRARY_PATH reach the program.
    std::vector<std::string> environment = {
        "PATH=/usr/local/bin:/usr/bin:/bin",
        "DISPLAY=" + display,
        "QT_QPA_PLATFORM=xcb",
        "HOME=" + folder("home"),
        "XDG_RUNTIME_DIR=" + folder("runtime"),
        "XDG_CACHE_HOME=" + folder("cache"),
        "XDG_CONFIG_HOME=" + folder("config"),
        "XDG_DATA_HOME=" + folder("data"),
        "XDG_STATE_HOME=" + folder("state"),
    };
    // Qt wants a UTF-8 locale and says so on every start when it has none.
    const char* language = std::getenv("LANG");
    environment.push_back(std::string("LANG=") + (language ? language : "C.UTF-8"));
    for (const char* name : {"LC_ALL", "LD_LIBRARY_PATH"}) {
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    }
    return environment;
}

bool TimedStart::Running()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    // 0 means still running. When the child has ended, pid_ becomes -1, so later calls and Stop do
    // nothing, and ending_ keeps the exit status or the signal. An error from waitpid also counts
    // as not running but keeps pid_.
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == 0)
        return true;
    if (ended == pid_) {
        pid_ = -1;
        ending_ = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                    : "signal " + std::to_string(WTERMSIG(status));
    }
    return false;
}

std::string TimedStart::Output() const
{
    return ReadFile(root_.filePath(QStringLiteral("output")).toStdString());
}

void TimedStart::Stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // The wait is retried on EINTR, so the killed child is always reaped.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

std::optional<long> PeakResidentKiB(pid_t pid)
{
    std::istringstream status(ProcFile(pid, "status"));
    std::string line;
    while (std::getline(status, line)) {
        // strtol skips the blanks after the label; the figure stays in kB. None when no such line
        // is read.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return std::nullopt;
}

// The fields after the command name, which may itself hold blanks and
// parentheses: utime and stime are the 12th and 13th of them.
std::optional<long long> CpuTicks(pid_t pid)
{
    const std::string stat = ProcFile(pid, "stat");
    // The last closing parenthesis is the one that ends the command name, so a name such as "a) b"
    // cannot shift the fields.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    long long ticks = 0;
    // Example: a 12th field of 30 and a 13th of 7 give 37 ticks; fewer than 13 fields give none.
    for (int index = 1; index <= 13 && fields >> field; ++index) {
        if (index >= 12)
            ticks += std::strtoll(field.c_str(), nullptr, 10);
        if (index == 13)
            return ticks;
    }
    return std::nullopt;
}

// Threads that have already ended are not counted; Qt's threads live as long
// as the program.
std::optional<double> CpuMilliseconds(pid_t pid)
{
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    long long nanoseconds = 0;
    for (const fs::directory_entry& task : fs::directory_iterator(tasks, error))
        nanoseconds += std::strtoll(ReadFile(task.path() / "schedstat").c_str(), nullptr, 10);
    if (error)
        return std::nullopt;
    return nanoseconds / 1e6;
}
