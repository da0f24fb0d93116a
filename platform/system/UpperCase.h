#ifndef QUORIX_PLATFORM_SYSTEM_UPPERCASE_H
#define QUORIX_PLATFORM_SYSTEM_UPPERCASE_H

#include <string>

// The text with the letters a to z as capitals and every other byte as it
// stands, whatever locale the process runs in.
std::string UpperCase(std::string text);

#endif
