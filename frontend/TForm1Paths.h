#ifndef QUORIX_FRONTEND_TFORM1PATHS_H
#define QUORIX_FRONTEND_TFORM1PATHS_H

#include <string>

// True when the file-name part of the path (what follows its last "/"), with
// the letters a to z read as capitals, equals programName, given in capitals.
// Browse accepts scanimage and nconvert by this test alone.
bool IsProgramFile(const std::string& path, const std::string& programName);

#endif
