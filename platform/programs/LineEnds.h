#ifndef QUORIX_PLATFORM_PROGRAMS_LINEENDS_H
#define QUORIX_PLATFORM_PROGRAMS_LINEENDS_H

#include <cstddef>
#include <string_view>
#include <vector>

// The one rule of line ends for what an outside program writes, for the end
// of it that is kept and for the lines that a box shows of it: a line ends at
// LF, at CR LF, or at a lone CR, with which progress output writes over its
// own line. CR LF is one line end, also when its two bytes arrive in two reads.

// Reads a text byte by byte, as it arrives, and tells what each byte is.
class TLineEndReader {
public:
    enum class TByte {
        Text,
        LineEnd,        // a byte that ends a line: CR, or an LF after no CR
        EndContinued,   // the LF of a CR LF, which ended the line already
    };

    // `previous` is the byte before the first one read; '\0' when there is none.
    explicit TLineEndReader(char previous = '\0') : previous_(previous) {}

    TByte Read(char byte)
    {
        const bool continued = byte == '\n' && previous_ == '\r';
        previous_ = byte;
        if (continued)
            return TByte::EndContinued;
        return byte == '\n' || byte == '\r' ? TByte::LineEnd : TByte::Text;
    }

private:
    char previous_;
};

// The line ends in a text whose preceding byte is `previous` ('\0' for none).
std::size_t CountLineEnds(std::string_view text, char previous = '\0');

// Where the first line that begins at or after `from` begins: `from` itself
// when a line begins there, otherwise just after the next line end; npos
// when no line begins within the text. `previous` is the byte before the
// text, for from 0.
std::size_t NextLineStart(std::string_view text, std::size_t from, char previous = '\0');

// The lines of a text, without their line ends. What follows the last line
// end is a line too, also when it is empty.
std::vector<std::string_view> SplitLines(std::string_view text);

// A line of nothing but blanks (spaces and tabs, which a box shows as blanks)
// is empty: it shows nothing, so it can never be the line that says why a
// program failed. Any other byte, a control character too, is something that
// a box shows.
bool IsBlank(char byte);
bool IsEmptyLine(std::string_view line);

#endif
