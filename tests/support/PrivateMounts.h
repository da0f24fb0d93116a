#ifndef QUORIX_TESTS_PRIVATEMOUNTS_H
#define QUORIX_TESTS_PRIVATEMOUNTS_H

#include <QTemporaryDir>

#include <string>

// File systems that only the calling thread and the programs it starts see:
// the thread is given a mount namespace of its own, a private copy of the
// machine's, so that nothing mounted there reaches the machine. The thread
// cannot go back to the machine's namespace once threads started after it
// share its file-system state; it stays in its copy, where nothing else
// differs once the objects below are gone. Both need root; Problem() says
// why the file system could not be made, empty when it was.

// A small tmpfs on a folder, for a disk that fills up.
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& folder, const std::string& size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    const std::string& Problem() const { return problem_; }

private:
    std::string folder_;
    std::string problem_;
    bool mounted_ = false;
};

// A root folder that stands in for the machine's: a tmpfs with the machine's
// top-level folders bound into it and its top-level links copied. Programs
// run from it as from the machine's root, and every path below a top-level
// folder names the same file as before; what is written into "/" itself goes
// into the tmpfs and is gone with it. Other threads keep the machine's root.
class StandInRoot {
public:
    StandInRoot();
    ~StandInRoot();
    StandInRoot(const StandInRoot&) = delete;
    StandInRoot& operator=(const StandInRoot&) = delete;

    const std::string& Problem() const { return problem_; }

private:
    std::string Enter();

    QTemporaryDir mountPoint_;
    std::string problem_;
    bool mounted_ = false;
    int machineRoot_ = -1;
};

#endif
