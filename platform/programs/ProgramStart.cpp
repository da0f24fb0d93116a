#include "programs/ProgramStart.h"

#include "programs/OutputTail.h"
#include "system/TDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class TPipe {
public:
    // Both ends close on exec: a program gets only the descriptors that its child sets up on purpose.
    // An unwanted pipe is made without ends.
    explicit TPipe(bool wanted = true)
    {
        if (!wanted)
            return;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            error_ = errno;
            return;
        }
        readEnd_.emplace(fds[0]);
        writeEnd_.emplace(fds[1]);
    }

    int Error() const { return error_; }
    int ReadEnd() const { return readEnd_ ? readEnd_->Get() : -1; }
    // Only the reading side: the program's writes must block as they always do.
    bool MakeReadEndNonBlocking()
    {
        const int flags = ::fcntl(ReadEnd(), F_GETFL);
        return flags >= 0 && ::fcntl(ReadEnd(), F_SETFL, flags | O_NONBLOCK) == 0;
    }
    int WriteEnd() const { return writeEnd_ ? writeEnd_->Get() : -1; }
    void CloseWriteEnd() { writeEnd_.reset(); }

private:
    int error_ = 0;
    std::optional<TDescriptor> readEnd_;
    std::optional<TDescriptor> writeEnd_;
};

// The argument vector is built before fork, so that the child allocates nothing before exec.
class TArgv {
public:
    explicit TArgv(const TProgramRun& run) : file_(run.file), texts_(run.arguments)
    {
        if (texts_.empty())
            texts_.push_back(file_);
        for (std::string& text : texts_)
            pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }

    const char* File() const { return file_.c_str(); }
    char* const* Pointers() const { return pointers_.data(); }

private:
    std::string file_;
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

TRunResult StartFailed(int error)
{
    TRunResult result;
    result.returnCode = error;
    return result;
}

// Also runs between fork and exec: it must not allocate.
void WriteAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

void ReportStartError(int reportFd, int error)
{
    WriteAll(reportFd, reinterpret_cast<const char*>(&error), sizeof error);
}

// 0 when the report pipe closed without a word, that is when exec succeeded.
int ReadStartError(int reportFd)
{
    int error = 0;
    std::size_t got = 0;
    char* bytes = reinterpret_cast<char*>(&error);
    while (got < sizeof error) {
        const ssize_t n = ::read(reportFd, bytes + got, sizeof error - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got == sizeof error ? error : 0;
}

// How a program ended. A program ended by a signal has 128 + the signal as
// its exit status, as a shell gives it, so that it is never taken for one
// that succeeded.
struct TEndStatus {
    int exitStatus = -1;   // -1 when the end cannot be learnt: it must not pass for success
    int signal = 0;
};

TEndStatus EndOf(int status)
{
    if (WIFEXITED(status))
        return {WEXITSTATUS(status), 0};
    if (WIFSIGNALED(status))
        return {128 + WTERMSIG(status), WTERMSIG(status)};
    return {};
}

TEndStatus WaitForEnd(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return {};
    }
    return EndOf(status);
}

// A front end started without standard streams may have got a pipe as descriptor 0, 1 or 2;
// moving it up keeps it from being overwritten while the streams are put in place.
int AboveStandardStreams(int fd)
{
    return fd < 0 || fd > STDERR_FILENO ? fd : ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

// Blocked signals and an ignored SIGPIPE would survive exec and change how the program behaves.
void RestoreSignals()
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &standard, nullptr);
}

// Runs between fork and exec, in a copy of a threaded process: nothing here may allocate or lock.
[[noreturn]] void ExecInChild(const TArgv& argv, int standardOutput, int standardError, int reportFd)
{
    reportFd = AboveStandardStreams(reportFd);
    const int output = AboveStandardStreams(standardOutput);
    const int errors = AboveStandardStreams(standardError);
    if ((standardOutput >= 0 && (output < 0 || ::dup2(output, STDOUT_FILENO) < 0))
        || (standardError >= 0 && (errors < 0 || ::dup2(errors, STDERR_FILENO) < 0))) {
        ReportStartError(reportFd, errno);
        ::_exit(127);
    }
    RestoreSignals();
    ::execvp(argv.File(), argv.Pointers());
    ReportStartError(reportFd, errno);
    ::_exit(127);
}

// One output pipe of a waited program, and where its bytes go.
struct TStream {
    int fd;
    TOutputSink deliver;
    bool open = true;
};

constexpr std::size_t kReadChunk = 65536;

// Reads once what the pipe holds; false once the stream has ended.
bool ReadOnce(TStream& stream, std::vector<char>& buffer)
{
    for (;;) {
        const ssize_t n = ::read(stream.fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return true;
        if (n <= 0)
            return false;
        stream.deliver(buffer.data(), static_cast<std::size_t>(n));
        return true;
    }
}

// What the pipe holds at this moment and not a byte more: a process that the
// program left behind may hold it open and go on writing for ever.
void TakeWhatIsThere(TStream& stream, std::vector<char>& buffer)
{
    int pending = 0;
    if (::ioctl(stream.fd, FIONREAD, &pending) != 0)
        return;
    while (pending > 0) {
        const ssize_t n = ::read(stream.fd, buffer.data(), std::min(buffer.size(), static_cast<std::size_t>(pending)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        stream.deliver(buffer.data(), static_cast<std::size_t>(n));
        pending -= static_cast<int>(n);
    }
}

// Close-on-exec, as every pidfd is.
int OpenPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// The end of a started program. A pidfd makes the end an event that poll
// sees beside the pipes; where the kernel has none, the end is looked for
// after each poll, which then wakes at short intervals.
class TProgramEnd {
public:
    explicit TProgramEnd(pid_t pid) : pid_(pid), pidfd_(OpenPidFd(pid)) {}

    int PollDescriptor() const { return pidfd_.Get(); }
    int PollTimeout() const { return pidfd_.Get() >= 0 ? -1 : kLookAgainMs; }

    // How the program ended, once it has; it is then reaped.
    std::optional<TEndStatus> Ended(bool pidfdReady) const
    {
        if (pidfd_.Get() >= 0)
            return pidfdReady ? std::optional<TEndStatus>(WaitForEnd(pid_)) : std::nullopt;
        int status = 0;
        pid_t found = 0;
        do
            found = ::waitpid(pid_, &status, WNOHANG);
        while (found < 0 && errno == EINTR);
        if (found == 0)
            return std::nullopt;
        return found == pid_ ? EndOf(status) : TEndStatus {};
    }

private:
    static constexpr int kLookAgainMs = 50;

    pid_t pid_;
    TDescriptor pidfd_;
};

// Reads the pipes while the program runs, so that a program that writes much
// is never blocked on a full pipe, until the program itself has ended.
TEndStatus CollectUntilEnd(pid_t pid, std::vector<TStream>& streams)
{
    const TProgramEnd end(pid);
    std::vector<char> buffer(kReadChunk);
    for (;;) {
        std::vector<pollfd> watched;
        for (const TStream& stream : streams) {
            if (stream.open)
                watched.push_back({stream.fd, POLLIN, 0});
        }
        if (end.PollDescriptor() >= 0)
            watched.push_back({end.PollDescriptor(), POLLIN, 0});
        if (watched.empty())
            return WaitForEnd(pid);
        if (::poll(watched.data(), watched.size(), end.PollTimeout()) < 0) {
            if (errno == EINTR)
                continue;
            return WaitForEnd(pid);
        }
        bool pidfdReady = false;
        for (const pollfd& entry : watched) {
            if (entry.revents == 0)
                continue;
            if (entry.fd == end.PollDescriptor()) {
                pidfdReady = true;
                continue;
            }
            for (TStream& stream : streams) {
                if (stream.fd == entry.fd && !ReadOnce(stream, buffer))
                    stream.open = false;
            }
        }
        if (const std::optional<TEndStatus> ended = end.Ended(pidfdReady)) {
            for (TStream& stream : streams) {
                if (stream.open)
                    TakeWhatIsThere(stream, buffer);
            }
            return *ended;
        }
    }
}

TRunResult RunAndWait(const TArgv& argv, const TProgramRun& run)
{
    TPipe report;
    TPipe errors;
    TPipe output(static_cast<bool>(run.outputSink));
    for (const TPipe* pipe : {&report, &errors, &output}) {
        if (pipe->Error())
            return StartFailed(pipe->Error());
    }
    if (!errors.MakeReadEndNonBlocking() || (run.outputSink && !output.MakeReadEndNonBlocking()))
        return StartFailed(errno);
    const pid_t pid = ::fork();
    if (pid < 0)
        return StartFailed(errno);
    if (pid == 0)
        ExecInChild(argv, output.WriteEnd(), errors.WriteEnd(), report.WriteEnd());
    report.CloseWriteEnd();
    errors.CloseWriteEnd();
    output.CloseWriteEnd();
    TRunResult result;
    result.returnCode = ReadStartError(report.ReadEnd());
    if (result.returnCode != 0) {
        WaitForEnd(pid);
        return result;
    }
    TOutputTail errorTail(kErrorOutputKept);
    std::vector<TStream> streams;
    streams.push_back(
        {errors.ReadEnd(), [&errorTail](const char* data, std::size_t size) { errorTail.Append(data, size); }});
    if (run.outputSink)
        streams.push_back({output.ReadEnd(), run.outputSink});
    const TEndStatus ended = CollectUntilEnd(pid, streams);
    result.ending.exitStatus = ended.exitStatus;
    result.ending.signal = ended.signal;
    result.ending.errorOutput = errorTail.Text();
    result.ending.errorLinesLeftOut = errorTail.LinesLeftOut();
    return result;
}

// The middle process ends at once: its child passes to init, which reaps it, so no program
// started without waiting is ever left as a zombie of the front end.
[[noreturn]] void DetachAndExec(const TArgv& argv, int reportFd)
{
    ::setsid();
    const pid_t pid = ::fork();
    if (pid == 0)
        ExecInChild(argv, -1, -1, reportFd);
    if (pid < 0)
        ReportStartError(reportFd, errno);
    ::_exit(0);
}

TRunResult StartDetached(const TArgv& argv)
{
    TPipe report;
    if (report.Error())
        return StartFailed(report.Error());
    const pid_t pid = ::fork();
    if (pid < 0)
        return StartFailed(errno);
    if (pid == 0)
        DetachAndExec(argv, report.WriteEnd());
    report.CloseWriteEnd();
    WaitForEnd(pid);
    return StartFailed(ReadStartError(report.ReadEnd()));
}

}

TRunResult StartProgram(TExecFlag flag, const TProgramRun& run)
{
    const TArgv argv(run);
    if (flag == TExecFlag::Sync)
        return RunAndWait(argv, run);
    return StartDetached(argv);
}
