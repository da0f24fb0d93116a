#ifndef QUORIX_PLATFORM_PROGRAMS_OUTPUTTAIL_H
#define QUORIX_PLATFORM_PROGRAMS_OUTPUTTAIL_H

#include <cstddef>
#include <string>

// The end of a program's output, which is where a program says what went
// wrong last: at most a fixed number of bytes, and the number of lines that
// came before them.
class TOutputTail {
public:
    explicit TOutputTail(std::size_t keep) : keep_(keep) {}

    void Append(const char* data, std::size_t size);

    // The kept end. When earlier output was dropped it begins at the start of
    // a line, unless the kept bytes hold no line break at all.
    std::string Text() const;
    // The lines before Text(); a line cut by the limit counts as left out.
    std::size_t LinesLeftOut() const;

private:
    struct TCut {
        std::size_t start;   // where Text() begins within held_
        std::size_t linesLeftOut;
    };
    TCut Cut() const;

    std::size_t keep_;
    std::string held_;
    bool dropped_ = false;
    std::size_t droppedLines_ = 0;
    bool droppedAtLineEnd_ = false;
};

#endif
