/*
 * Path helpers built on POSIX calls: splitting at the last "/", making a name absolute against
 * getcwd, checking existence without following a final link, and judging whether a directory is
 * writable or private to the user. Most failures come back as false or empty text.
 */
#include "system/PathOps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

std::string DirectoryPart(const std::string& path)
{
    const auto slash = path.rfind('/');
    // For "a/b/c" the slash at 3 gives "a/b/"; for "/x" it gives "/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNamePart(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool PathExists(const std::string& name)
{
    struct stat info {};
    // lstat does not follow a final link, so a dangling link counts as existing.
    return !name.empty() && ::lstat(name.c_str(), &info) == 0;
}

std::string FullPath(const std::string& name)
{
    if (!name.empty() && name.front() == '/')
        return name;
    std::vector<char> buffer(4096);
    // A current directory longer than the 4096-byte buffer makes getcwd fail, and the result is
    // empty.
    if (!::getcwd(buffer.data(), buffer.size()))
        return {};
    std::string current(buffer.data());
    // At the root getcwd gives "/", which already ends in "/", so no second slash is added.
    if (current.empty() || current.back() != '/')
        current += '/';
    return current + name;
}

void ChangeDirectory(const std::string& directory)
{
    if (!directory.empty())
        (void)::chdir(directory.c_str());
}

void DeleteFile(const std::string& name)
{
    (void)std::remove(name.c_str());
}

bool DirectoryWritable(const std::string& directory)
{
    return ::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) == 0;
}

bool DirectoryPrivateToUser(const std::string& directory)
{
    struct stat info {};
    if (::stat(directory.empty() ? "." : directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    const bool owned = info.st_uid == ::geteuid() || info.st_uid == 0;
    return owned && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string CreateDirectories(const std::string& directory)
{
    if (directory.empty())
        return {};
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    return error ? error.message() : std::string();
}

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}
