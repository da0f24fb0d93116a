#ifndef QUORIX_PLATFORM_PROGRAMS_OUTPUTTAIL_H
#define QUORIX_PLATFORM_PROGRAMS_OUTPUTTAIL_H

#include "programs/LineEnds.h"

#include <cstddef>
#include <optional>
#include <string>

// The end of a program's output, which is where a program says what went
// wrong last: at most a fixed number of bytes, and the number of lines that
// came before them. Lines and empty lines are those of LineEnds.h.
class TOutputTail {
public:
    explicit TOutputTail(std::size_t keep) : keep_(keep) {}

    void Append(const char* data, std::size_t size);

    // The kept end: the output up to the last byte of its last non-empty
    // line, so that no number of empty lines after it can push it out, and
    // at most the limit of it. When earlier output was dropped it begins at
    // the start of a line, unless the kept bytes hold no line end: then it is
    // the end of the last non-empty line, which alone passes the limit.
    // Empty when the output holds no non-empty line.
    std::string Text() const;
    // The lines before Text(); a line cut by the limit counts as left out,
    // unless its end is the whole of Text().
    std::size_t LinesLeftOut() const;

private:
    struct TKept {
        std::string text;
        std::size_t linesLeftOut = 0;
    };
    // What is kept of the output up to `end`, a position in the whole output
    // that held_ covers with the limit's bytes and one before them.
    TKept KeptUpTo(std::size_t end) const;
    TKept Kept() const;
    void Read(char byte, std::size_t at);
    void DropFront();

    std::size_t keep_;
    std::string held_;                         // the output from heldFrom_ on
    std::size_t heldFrom_ = 0;
    char beforeHeld_ = '\0';                   // the byte before held_; '\0' when none
    std::size_t droppedLines_ = 0;             // the line ends before held_
    TLineEndReader reader_;
    bool lineHasText_ = false;                 // the line being read holds more than blanks so far
    std::optional<std::size_t> lastTextEnd_;   // where the last non-empty line that has ended ends
    std::optional<TKept> settled_;             // taken before the dropped front would take what it needs
};

#endif
