#ifndef QUORIX_TESTS_TIMEDSTART_H
#define QUORIX_TESTS_TIMEDSTART_H

#include <QTemporaryDir>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

// Who the measured programs run as: when the benchmark runs as root, the
// user "nobody", as a desktop user would; otherwise the caller.
struct RunUser {
    uid_t uid = 0;
    gid_t gid = 0;
    bool switched = false;
    std::string name;

    static RunUser Ordinary();
};

// One start of a program as a first start on a fresh account: a home, XDG
// folders and a start directory of its own, removed when the object goes.
// The start directory holds the given files (name -> content) and nothing
// else. The clock starts just before the fork; the program ends with the object.
class TimedStart {
public:
    using Clock = std::chrono::steady_clock;

    TimedStart(const std::string& program, const std::string& display, const RunUser& user,
               const std::vector<std::pair<std::string, std::string>>& startFiles);
    ~TimedStart();
    TimedStart(const TimedStart&) = delete;
    TimedStart& operator=(const TimedStart&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    Clock::time_point StartedAt() const { return startedAt_; }
    bool Running();
    // How the program ended, once Running() has seen it end: "exit status N"
    // (127: it could not be started, for instance because the user it runs
    // as cannot read it) or "signal N".
    std::string Ending() const { return ending_; }
    // What the program wrote to its standard output and error.
    std::string Output() const;

private:
    bool MakeFolders(const RunUser& user, const std::vector<std::pair<std::string, std::string>>& startFiles);
    std::vector<std::string> Environment(const std::string& display) const;
    void Stop();

    QTemporaryDir root_;
    pid_t pid_ = -1;
    Clock::time_point startedAt_;
    std::string ending_;
};

// From /proc/<pid>: the peak resident set (VmHWM) in KiB; the CPU time used
// so far (user and system) in clock ticks; the same to the nanosecond, from
// the scheduler's account of each thread, in milliseconds.
std::optional<long> PeakResidentKiB(pid_t pid);
std::optional<long long> CpuTicks(pid_t pid);
std::optional<double> CpuMilliseconds(pid_t pid);

#endif
