#ifndef QUORIX_PLATFORM_PATHOPS_H
#define QUORIX_PLATFORM_PATHOPS_H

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

#endif
