#ifndef QUORIX_TESTS_TESTFILES_H
#define QUORIX_TESTS_TESTFILES_H

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// The files and folders that tests make, read and look into.

// The whole content; "(unreadable)" when the file cannot be opened (a missing
// file or a folder), so that it never passes for an empty file.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);
// The text as one single-quoted shell word.
std::string ShellQuoted(const std::string& text);
// Writes an executable shell script with the given body, making its folders; its path.
std::string WriteScript(const std::filesystem::path& path, const std::string& body);
// The names in the folder, sorted, hidden ones included, so that a temporary
// file left behind shows; none when the folder cannot be listed (or is not there).
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);
// Polls until the file exists; false when it did not appear within the limit.
bool AppearsWithin(const std::filesystem::path& path, std::chrono::milliseconds limit);

// The path with every symbolic link resolved, as "pwd -P" shows it.
std::string PhysicalPath(const std::string& path);
// Lets every user read, enter and write the folder (tests that run part of
// their work as an ordinary user).
void OpenToEveryone(const std::filesystem::path& path);
// Lets every user read the file, and only its owner write it, whatever the umask.
void LetEveryoneRead(const std::filesystem::path& path);
// Lets every user read and run the program or enter the folder, and only its
// owner write it, whatever the umask.
void LetEveryoneRun(const std::filesystem::path& path);

// A temporary folder of the test's own, removed with all it holds when the
// object goes. Its path is physical, as programs that run in it see it.
class TestFolder {
public:
    TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // A shell script of that name in the folder (see WriteScript).
    std::string Script(const std::string& name, const std::string& body) const;

private:
    QTemporaryDir dir_;
    std::filesystem::path path_;
};

#endif
