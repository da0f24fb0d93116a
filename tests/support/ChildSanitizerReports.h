#ifndef QUORIX_TESTS_CHILDSANITIZERREPORTS_H
#define QUORIX_TESTS_CHILDSANITIZERREPORTS_H

#include <optional>
#include <string>

// In the sanitizer build, scripts/test names a folder in
// QUORIX_SANITIZER_REPORTS. A test process then sends the sanitizer reports
// of every program it starts (the real quorix, the converter stand-in, and
// what those start in turn) into a folder of its own there, because a child's
// report would otherwise end only in an exit status that nobody may look at.
// Each user that the programs run as writes into a folder of that user's own,
// made by that user with mode 0700: no program writes a report where another
// user could put or change one. Outside that build this does nothing.
class ChildSanitizerReports {
public:
    ChildSanitizerReports();
    ~ChildSanitizerReports();
    ChildSanitizerReports(const ChildSanitizerReports&) = delete;
    ChildSanitizerReports& operator=(const ChildSanitizerReports&) = delete;

    // Prints every report that the children wrote, for every user they ran
    // as; true when there is none.
    bool NoneWritten() const;
};

// While it lives, the programs that this process starts send their reports
// to a folder of the user that the process now runs as (OrdinaryUser makes
// one when it takes another user's identity); the earlier folder is theirs
// again afterwards.
class ChildReportsOfThisUser {
public:
    ChildReportsOfThisUser();
    ~ChildReportsOfThisUser();
    ChildReportsOfThisUser(const ChildReportsOfThisUser&) = delete;
    ChildReportsOfThisUser& operator=(const ChildReportsOfThisUser&) = delete;

    // False when the folder could not be made: the children's reports would be lost.
    bool Ok() const { return ok_; }

private:
    std::optional<std::string> savedAsan_;
    std::optional<std::string> savedUbsan_;
    bool active_ = false;
    bool ok_ = true;
};

#endif
