/*
 * Test helpers for files: whole-file reads and writes, shell quoting, executable scripts, sorted
 * folder listings, waiting for a file to appear, resolving links, and setting permission bits
 * exactly. ReadFile and WriteFile use binary streams, so bytes pass unchanged. WriteScript builds
 * on WriteFile and LetEveryoneRun. TestFolder owns a QTemporaryDir and keeps its link-free path,
 * which Script and operator/ build on.
 */
#include "TestFiles.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    // The is_directory check catches a folder that the stream managed to open. The error_code
    // overload keeps it from throwing.
    if (!in || fs::is_directory(path, error))
        return "(unreadable)";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    // close() flushes the buffer, so checking the stream after it also catches a failed final
    // write.
    if (!out)
        ADD_FAILURE() << "cannot write " << path.string();
}

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string WriteScript(const fs::path& path, const std::string& body)
{
    fs::create_directories(path.parent_path());
    WriteFile(path, "#!/bin/sh\n" + body);
    // Others may run it too: some tests run part of their work as another user.
    LetEveryoneRun(path);
    return path.string();
}

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload, a missing or unlistable folder gives no iterations instead of
    // throwing, so the result is empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool AppearsWithin(const fs::path& path, std::chrono::milliseconds limit)
{
    return QTest::qWaitFor([&path] { return fs::exists(path); }, static_cast<int>(limit.count()));
}

std::string PhysicalPath(const std::string& path)
{
    std::error_code error;
    const fs::path physical = fs::canonical(path, error);
    return error ? path : physical.string();
}

void OpenToEveryone(const fs::path& path)
{
    fs::permissions(path, fs::perms::all);
}

void LetEveryoneRun(const fs::path& path)
{
    // Sets mode 0755 exactly. The default replace option of permissions() overwrites every bit, so
    // the umask plays no part; LetEveryoneRead gives 0644 the same way.
    fs::permissions(path,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec);
}

void LetEveryoneRead(const fs::path& path)
{
    fs::permissions(path,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// path_ can be built from dir_ here only because dir_ is declared before path_ and is therefore
// constructed first.
TestFolder::TestFolder() : path_(PhysicalPath(dir_.path().toStdString()))
{
    if (!dir_.isValid())
        ADD_FAILURE() << "no temporary folder: " << dir_.errorString().toStdString();
}

std::string TestFolder::Script(const std::string& name, const std::string& body) const
{
    return WriteScript(path_ / name, body);
}
