#ifndef QUORIX_TESTS_CHILDSANITIZERREPORTS_H
#define QUORIX_TESTS_CHILDSANITIZERREPORTS_H

#include <filesystem>

// In the sanitizer build, scripts/test names a folder in
// QUORIX_SANITIZER_REPORTS. A test process then sends the sanitizer reports
// of every program it starts (the real quorix, the converter stand-in, and
// what those start in turn) into a folder of its own there, because a child's
// report would otherwise end only in an exit status that nobody may look at.
// When the test process runs as root, the programs it runs as another user
// may write their reports there as well. Outside that build this does nothing.
class ChildSanitizerReports {
public:
    ChildSanitizerReports();
    ~ChildSanitizerReports();
    ChildSanitizerReports(const ChildSanitizerReports&) = delete;
    ChildSanitizerReports& operator=(const ChildSanitizerReports&) = delete;

    // Prints every report that the children wrote; true when there is none.
    bool NoneWritten() const;

private:
    std::filesystem::path folder_;
};

#endif
