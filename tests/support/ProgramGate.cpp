/*
 * A named pipe is created and kept open for writing, and a deadline thread waits on opened_. Open
 * writes one line under the mutex and wakes that thread. The destructor opens the gate if no one
 * did, joins the thread, then closes the pipe.
 */
#include "ProgramGate.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ProgramGate::ProgramGate(const std::filesystem::path& path, std::chrono::seconds deadline) : path_(path)
{
    // On failure no thread is started, and writeEnd_ stays -1, so Open writes nothing.
    if (::mkfifo(path_.c_str(), 0666) != 0) {
        ADD_FAILURE() << "no named pipe " << path_.string() << ": " << std::strerror(errno);
        return;
    }
    // Opened for reading too: a pipe opened for writing alone waits for a reader.
    writeEnd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (writeEnd_ < 0)
        ADD_FAILURE() << "cannot open " << path_.string() << ": " << std::strerror(errno);
    // The thread starts last, once writeEnd_ is set, because OpenAtDeadline may call Open, which
    // writes to it.
    deadline_ = std::thread(&ProgramGate::OpenAtDeadline, this, deadline);
}

ProgramGate::~ProgramGate()
{
    // Opening here wakes the deadline thread, so the join returns at once instead of after the
    // full deadline.
    Open();
    if (deadline_.joinable())
        deadline_.join();
    if (writeEnd_ >= 0)
        ::close(writeEnd_);
}

std::string ProgramGate::WaitLine() const
{
    return "read go < " + ShellQuoted(path_.string()) + "\n";
}

void ProgramGate::Open()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // open_ makes repeated calls do nothing, so "go" is written at most once.
        if (open_)
            return;
        open_ = true;
        if (writeEnd_ >= 0 && ::write(writeEnd_, "go\n", 3) != 3)
            ADD_FAILURE() << "the gate " << path_.string() << " did not open: " << std::strerror(errno);
    }
    opened_.notify_all();
}

void ProgramGate::OpenAtDeadline(std::chrono::seconds deadline)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers both a spurious wakeup and an Open that ran before this wait began.
        if (opened_.wait_for(lock, deadline, [this] { return open_; }))
            return;
    }
    ADD_FAILURE() << "the gate " << path_.string() << " was not opened within " << deadline.count()
                  << " s: the test was held up, so it opens by itself";
    Open();
}
