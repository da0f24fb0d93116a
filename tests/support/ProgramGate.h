#ifndef QUORIX_TESTS_PROGRAMGATE_H
#define QUORIX_TESTS_PROGRAMGATE_H

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

// A named pipe at which a test's program waits until the test opens the gate:
// until then the test knows for certain that the program has not finished,
// without timing anything. The test holds the pipe open for writing, so a
// program never waits to open it, and a program still waiting when the test
// process ends goes on then.
//
// A runner that wrongly waited for the program would wait for ever: so that
// this fails the test instead of hanging it, the gate opens by itself after
// the deadline.
class ProgramGate {
public:
    explicit ProgramGate(const std::filesystem::path& path,
                         std::chrono::seconds deadline = std::chrono::seconds(30));
    ~ProgramGate();
    ProgramGate(const ProgramGate&) = delete;
    ProgramGate& operator=(const ProgramGate&) = delete;

    // The shell line with which a program waits at the gate.
    std::string WaitLine() const;
    // Lets the program go on; once is enough.
    void Open();

private:
    void OpenAtDeadline(std::chrono::seconds deadline);

    std::filesystem::path path_;
    int writeEnd_ = -1;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    std::thread deadline_;
};

#endif
