// Start-up time and memory of quorix beside a bare Qt window of the same size,
// started alternately on a display of the benchmark's own. It reports; it
// judges nothing. See the README for how to run it.

#include "DesktopSession.h"
#include "MapWatch.h"
#include "TestFiles.h"
#include "TimedStart.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the program may take to show its window before the run counts as failed.
constexpr std::chrono::seconds kMapTimeout(30);
// The peak resident set is read this long after the window was mapped.
constexpr std::chrono::seconds kSettleTime(2);
// A program that sits idle for this long must use no CPU time.
constexpr std::chrono::seconds kIdleTime(5);

struct Options {
    // Starts per program. ParseOptions rejects zero or less, so each program ends with at least
    // one sample, and Median and Minimum never get an empty list.
    int runs = 11;
    std::string settingsFile;   // copied into quorix's start directory as Quorix.ini
    std::vector<std::string> quorix;   // the built one when none is named
    std::string bare = BARE_WINDOW_BINARY;
};

// One start of one program. startMs runs from just before the fork to the moment the map event was
// taken off the connection.
struct Sample {
    double startMs = 0;
    double cpuMs = 0;   // CPU time the program had used when its window was mapped
    double peakMiB = 0;
    // Set only for programs with checkIdle, and left empty even then when /proc could not be read
    // before or after the idle wait.
    std::optional<long long> idleTicks;
};

// A program to measure and its results. startFiles are written into its start directory before
// every start, and samples grows by one per run.
struct Program {
    std::string label;
    std::string path;
    bool checkIdle = false;
    std::vector<std::pair<std::string, std::string>> startFiles;
    std::vector<Sample> samples;
};

// Starts one program at a time on the shared display and turns what it sees into a Sample.
class Measurer {
public:
    Measurer(const DesktopSession& session, MapWatch& watch, const RunUser& user)
        : session_(session), watch_(watch), user_(user)
    {
    }

    // Each failure prints the program's output and gives none. The TimedStart ends with this
    // method and kills its process on every return, so no start outlives its measurement.
    std::optional<Sample> Measure(const Program& program)
    {
        TimedStart start(program.path, session_.Display().toStdString(), user_, program.startFiles);
        if (!start.Started())
            return Failed(program, "could not be started", start);
        // The deadline counts from the fork, so the 30 s also cover exec and library loading; the
        // lambda lets the watch give up as soon as the child has ended.
        const std::optional<Clock::time_point> mapped =
            watch_.WaitForMap(start.Pid(), start.StartedAt() + kMapTimeout, [&start] { return start.Running(); });
        if (!mapped)
            return Failed(program, "showed no window", start);
        // Read right after the map, summing the threads still alive; none means the process's task
        // folder could not be listed.
        const std::optional<double> cpu = CpuMilliseconds(start.Pid());
        if (!cpu)
            return Failed(program, "ended as its window was mapped", start);
        Sample sample;
        // Example: a fork at t and a map seen at t + 412.5 ms give startMs 412.5.
        sample.startMs = std::chrono::duration<double, std::milli>(*mapped - start.StartedAt()).count();
        sample.cpuMs = *cpu;
        // Sleeps until 2 s after the map, not 2 s after this point, so the time spent reading the
        // CPU counts toward the settle time.
        std::this_thread::sleep_until(*mapped + kSettleTime);
        const std::optional<long> peak = PeakResidentKiB(start.Pid());
        if (!peak || !start.Running())
            return Failed(program, "ended before its memory was read", start);
        // VmHWM is given in KiB: 102400 KiB gives 100.0 MiB.
        sample.peakMiB = *peak / 1024.0;
        // The idle check adds 5 s to each start of a program that has it.
        if (program.checkIdle)
            sample.idleTicks = IdleTicks(start);
        if (!start.Running())
            return Failed(program, "ended while it sat idle", start);
        return sample;
    }

private:
    // User plus system CPU ticks over the idle wait; none when the stat file could not be read at
    // either end.
    static std::optional<long long> IdleTicks(TimedStart& start)
    {
        const std::optional<long long> before = CpuTicks(start.Pid());
        std::this_thread::sleep_for(kIdleTime);
        const std::optional<long long> after = CpuTicks(start.Pid());
        if (!before || !after)
            return std::nullopt;
        return *after - *before;
    }

    static std::optional<Sample> Failed(const Program& program, const char* what, const TimedStart& start)
    {
        // stdout is flushed first, so the error appears after the lines already printed for this
        // run.
        std::fflush(stdout);
        std::cerr << "\n" << program.label << " (" << program.path << ") " << what;
        if (!start.Ending().empty())
            std::cerr << ", then ended with " << start.Ending();
        std::cerr << ". Its output:\n" << start.Output() << "\n";
        return std::nullopt;
    }

    const DesktopSession& session_;
    MapWatch& watch_;
    // Held by value, while the session and the watch are references that must outlive the
    // Measurer.
    RunUser user_;
};

// Middle value of a sorted copy, or with an even count the mean of the two middle ones: {3, 1, 4,
// 2} sorts to {1, 2, 3, 4} and gives 2.5.
double Median(const std::vector<double>& values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Needs at least one value; a positive run count ensures that here.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// Pulls one field out of every sample through a pointer to member, so the statistics and the
// summary can loop over the three measures.
std::vector<double> Column(const Program& program, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample& sample : program.samples)
        values.push_back(sample.*field);
    return values;
}

// Prints one line per start as it finishes; the idle column shows ? when the ticks could not be
// read.
void PrintSample(int run, const Program& program, const Sample& sample)
{
    std::printf("%4d  %-9s %9.1f ms (CPU %6.1f ms) %7.1f MiB", run, program.label.c_str(), sample.startMs,
                sample.cpuMs, sample.peakMiB);
    if (program.checkIdle)
        std::printf("   idle %s ticks", sample.idleTicks ? std::to_string(*sample.idleTicks).c_str() : "?");
    std::printf("\n");
}

// A single run without a reading makes the whole verdict unknown, even when the other runs read
// fine.
std::string IdleVerdict(const Program& program)
{
    long long most = 0;
    for (const Sample& sample : program.samples) {
        if (!sample.idleTicks)
            return "could not be read in every run";
        most = std::max(most, *sample.idleTicks);
    }
    return most == 0 ? "0 ticks in every run" : "up to " + std::to_string(most) + " ticks in a run";
}

// The statistic is taken for each program separately before dividing: medians of 600 and 200 ms
// give 3.000.
double Ratio(const Program& program, const Program& bare, double Sample::*field,
             double (*statistic)(const std::vector<double>&))
{
    return statistic(Column(program, field)) / statistic(Column(bare, field));
}

// Prints the median and minimum of each measure per program, then each quorix build divided by the
// bare window, then the idle verdicts.
void PrintSummary(const std::vector<Program>& programs)
{
    struct Measure {
        const char* title;
        double Sample::*field;
    };
    const Measure measures[] = {{"start to window mapped (ms)", &Sample::startMs},
                                {"CPU time until mapped (ms)", &Sample::cpuMs},
                                {"peak RSS, VmHWM (MiB)", &Sample::peakMiB}};
    // ProgramsOf puts the bare window last, so the back of the list is the divisor of every ratio;
    // the address test below leaves out its own row.
    const Program& bare = programs.back();
    std::printf("\n%-17s", "");
    for (const Measure& measure : measures)
        std::printf(" %29s", measure.title);
    std::printf("\n%-17s", "");
    for (std::size_t i = 0; i < std::size(measures); ++i)
        std::printf(" %14s %14s", "median", "minimum");
    std::printf("\n");
    for (const Program& program : programs) {
        std::printf("%-17s", program.label.c_str());
        for (const Measure& measure : measures) {
            const std::vector<double> values = Column(program, measure.field);
            std::printf(" %14.1f %14.1f", Median(values), Minimum(values));
        }
        std::printf("\n");
    }
    for (const Program& program : programs) {
        if (&program == &bare)
            continue;
        std::printf("%-17s", (program.label + " / bare").c_str());
        for (const Measure& measure : measures)
            std::printf(" %13.3fx %13.3fx", Ratio(program, bare, measure.field, Median),
                        Ratio(program, bare, measure.field, Minimum));
        std::printf("\n");
    }
    std::printf("\n");
    for (const Program& program : programs) {
        if (program.checkIdle)
            std::printf("CPU time of %s while idle for %lld s: %s\n", program.label.c_str(),
                        static_cast<long long>(kIdleTime.count()), IdleVerdict(program).c_str());
    }
}

// Every option needs a value. An unknown option, or one at the end without its value, fails the
// parse, and main then prints the usage.
bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        // atoi gives 0 for text that is not a number, and the final check rejects 0.
        if (option == "--runs" && hasValue)
            options.runs = std::atoi(argv[++i]);
        else if (option == "--quorix" && hasValue)
            options.quorix.push_back(std::filesystem::absolute(argv[++i]).string());
        else if (option == "--ini" && hasValue)
            options.settingsFile = argv[++i];
        else if (option == "--bare" && hasValue)
            options.bare = std::filesystem::absolute(argv[++i]).string();
        else
            return false;
    }
    if (options.quorix.empty())
        options.quorix.push_back(QUORIX_BINARY);
    // A named settings file must exist as a regular file. Checking it here stops the benchmark
    // before Xvfb is started.
    return options.runs > 0 && (options.settingsFile.empty() || std::filesystem::is_regular_file(options.settingsFile));
}

// Every build of quorix to compare, then the bare window last.
std::vector<Program> ProgramsOf(const Options& options)
{
    // The settings file is read once, and the same text is written into the start directory at
    // every start of every quorix build.
    std::vector<std::pair<std::string, std::string>> startFiles;
    if (!options.settingsFile.empty())
        startFiles.emplace_back("Quorix.ini", ReadFile(options.settingsFile));
    std::vector<Program> programs;
    for (std::size_t i = 0; i < options.quorix.size(); ++i) {
        // A single build is labelled quorix; several are numbered from 1 in the order they were
        // given.
        const std::string label = options.quorix.size() == 1 ? "quorix" : "quorix " + std::to_string(i + 1);
        programs.push_back({label, options.quorix[i], true, startFiles, {}});
    }
    programs.push_back({"bare", options.bare, false, {}, {}});
    return programs;
}

}

// Parses the options, starts an Xvfb display, then measures every program in turn for each run and
// prints the summary; it exits with 2 on bad arguments and 1 on any failure.
int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: " << argv[0]
                  << " [--runs N (default 11)] [--quorix PATH (repeat it to compare builds)] [--bare PATH]"
                     " [--ini FILE (quorix's settings at every start)]\n";
        return 2;
    }
    QCoreApplication application(argc, argv);
    // The string gives the Xvfb screen as width x height x depth.
    const DesktopSession session(QStringLiteral("1280x1024x24"), DesktopSession::Desktop::ServerOnly);
    if (!session.Ready()) {
        std::cerr << "Xvfb could not be started\n";
        return 1;
    }
    MapWatch watch(session.Display().toStdString());
    if (!watch.Ready()) {
        std::cerr << "cannot watch the display " << session.Display().toStdString() << "\n";
        return 1;
    }
    // Under root the programs run as nobody when that account exists; the header line says whether
    // the user was switched.
    const RunUser user = RunUser::Ordinary();
    std::printf("%d starts each, alternately, on Xvfb %s without a window manager, as the user %s%s\n",
                options.runs, session.Display().toStdString().c_str(), user.name.c_str(),
                user.switched ? "" : " (the caller)");
    std::vector<Program> programs = ProgramsOf(options);
    for (const Program& program : programs)
        std::printf("%-9s %s\n", program.label.c_str(), program.path.c_str());
    std::printf("\n");

    Measurer measurer(session, watch, user);
    // Programs take turns within each run rather than one program doing all its starts first, so
    // slow drifts of the machine fall on all of them alike.
    for (int run = 1; run <= options.runs; ++run) {
        for (Program& program : programs) {
            const std::optional<Sample> sample = measurer.Measure(program);
            // One failed start ends the whole benchmark with status 1 and no summary.
            if (!sample)
                return 1;
            program.samples.push_back(*sample);
            PrintSample(run, program, *sample);
            std::fflush(stdout);
        }
    }
    PrintSummary(programs);
    return 0;
}
