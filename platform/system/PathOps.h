#ifndef QUORIX_PLATFORM_SYSTEM_PATHOPS_H
#define QUORIX_PLATFORM_SYSTEM_PATHOPS_H

#include <string>

// Paths as the program handles them: "/" is the one separator.

// The path up to and including its last "/"; empty when it has none.
std::string DirectoryPart(const std::string& path);
// What follows the last "/"; the whole text when there is none.
std::string FileNamePart(const std::string& path);
// True when the name is found: a file, a directory or anything else.
bool PathExists(const std::string& name);
// The name made absolute against the current directory (the file need not
// exist); empty when the current directory cannot be had.
std::string FullPath(const std::string& name);
// Makes a directory current; an empty text changes nothing and a failure is ignored.
void ChangeDirectory(const std::string& directory);
// Deletes a file; a failure is ignored.
void DeleteFile(const std::string& name);
// True when the user may create files in the directory.
bool DirectoryWritable(const std::string& directory);
// True when the directory belongs to the user or to root and neither its
// group nor others may write to it: no one else can put a file or a link
// into it. An empty text names the current directory.
bool DirectoryPrivateToUser(const std::string& directory);
// Creates the directory and the missing ones above it. Returns the system's
// reason when it cannot, empty when the directory is there (an empty text
// names the current directory: nothing is created).
std::string CreateDirectories(const std::string& directory);
// The value of an environment variable, such as a folder that it names;
// empty when the variable is not set.
std::string EnvironmentValue(const char* name);

#endif
