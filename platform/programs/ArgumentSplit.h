#ifndef QUORIX_PLATFORM_PROGRAMS_ARGUMENTSPLIT_H
#define QUORIX_PLATFORM_PROGRAMS_ARGUMENTSPLIT_H

#include <string>
#include <vector>

// Splits an argument text as a program's C runtime would: blanks (space, tab)
// separate, double quotes group and are removed ("" gives an empty argument
// when it stands as a word on its own). Nothing else is special: backslashes,
// single quotes and every other character are kept as they stand.
std::vector<std::string> SplitArguments(const std::string& text);

// A word of a command line. An unquoted ">" stands as a word of its own, even
// without blanks around it, and is marked as the redirection of standard output.
struct TCommandWord {
    std::string text;
    bool redirection = false;

    bool operator==(const TCommandWord& other) const
    {
        return text == other.text && redirection == other.redirection;
    }
};

// Splits a command line by the rules of SplitArguments, with the unquoted ">"
// as the one addition.
std::vector<TCommandWord> SplitCommandWords(const std::string& text);

#endif
