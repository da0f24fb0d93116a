/*
 * Checks the line-end helpers: SplitLines and CountLineEnds on whole texts and on texts read in
 * two pieces, NextLineStart from a given position, and IsEmptyLine. LF, CR LF and a lone CR each
 * end one line, so a text with n line ends splits into n + 1 lines, and the last of them is empty
 * when the text ends in a line end.
 */
#include "programs/LineEnds.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string_view>;

struct TSplitCase {
    std::string what;
    std::string text;
    Lines lines;
};

TEST(LineEnds, ALineEndsAtLfAtCrLfOrAtALoneCr)
{
    // In "a\r\r\nb" the first CR is lone and ends "a", then CR LF ends an empty line; in "a\n\rb"
    // the LF and the CR after it are two separate line ends, not one.
    const std::vector<TSplitCase> cases = {
        {"no text", "", {""}},
        {"no line end", "a", {"a"}},
        {"LF", "a\nb\n", {"a", "b", ""}},
        {"CR LF is one line end", "a\r\nb", {"a", "b"}},
        {"a lone CR", "50%\r100%\r", {"50%", "100%", ""}},
        {"CR CR LF: a lone CR, then CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR: two line ends", "a\n\rb", {"a", "", "b"}},
        {"empty lines", "\n\r\n\r", {"", "", "", ""}},
    };
    for (const TSplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SplitLines(c.text), c.lines);
        // Holds because each case splits into exactly one line more than it has line ends, ""
        // included with its one empty line.
        EXPECT_EQ(CountLineEnds(c.text), c.lines.size() - 1);
    }
}

// A text read in two pieces, as two reads from a pipe bring it.
struct TPiecesCase {
    std::string what;
    std::string first;
    std::string second;
    std::size_t lineEnds;
};

TEST(LineEnds, ACrLfSplitAcrossTwoReadsIsStillOneLineEnd)
{
    const std::vector<TPiecesCase> cases = {
        {"CR | LF", "a\r", "\nb", 1},
        {"CR | CR LF", "a\r", "\r\n", 2},
        {"LF | LF", "a\n", "\n", 2},
        {"CR | text", "a\r", "b\r", 2},
    };
    for (const TPiecesCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The second count gets the first piece's last byte, so an LF that opens it right after a
        // CR is not counted twice: "a\r" gives 1 and "\nb" after '\r' gives 0, the same 1 as
        // "a\r\nb" read at once.
        const std::size_t inPieces = CountLineEnds(c.first) + CountLineEnds(c.second, c.first.back());
        EXPECT_EQ(inPieces, c.lineEnds);
        EXPECT_EQ(CountLineEnds(c.first + c.second), c.lineEnds);
    }
}

struct TLineStartCase {
    std::string what;
    std::string text;
    std::size_t from;
    char previous;
    std::size_t lineStart;
};

TEST(LineEnds, TheNextLineStartSkipsAWholeLineEnd)
{
    constexpr std::size_t none = std::string_view::npos;
    // The fourth field is the byte before the text. A position is a line start when the byte
    // before it ends a line, but not the LF of a CR LF: in "ab\r\ncd" from 3 the search passes
    // that LF and gives 4. The result is npos when no line starts inside the text, also after a
    // final line end.
    const std::vector<TLineStartCase> cases = {
        {"after an LF", "ab\ncd", 3, '\0', 3},
        {"in the middle of a line", "ab\ncd", 1, '\0', 3},
        {"between CR and LF", "ab\r\ncd", 3, '\0', 4},
        {"after CR LF", "ab\r\ncd", 2, '\0', 4},
        {"after a lone CR", "ab\rcd", 1, '\0', 3},
        {"no line end follows", "abcd", 1, '\0', none},
        {"a line end last", "abc\n", 1, '\0', none},
        {"at the front, after an LF before the text", "ab", 0, '\n', 0},
        {"at the front, after a CR before the text", "ab", 0, '\r', 0},
        {"at the front, between CR and LF", "\nab", 0, '\r', 1},
        {"at the front, in the middle of a line", "a\nb", 0, 'x', 2},
    };
    for (const TLineStartCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NextLineStart(c.text, c.from, c.previous), c.lineStart);
    }
}

TEST(LineEnds, ALineOfNothingButBlanksIsEmpty)
{
    for (const std::string_view line : {"", " ", "\t", " \t  "}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(IsEmptyLine(line));
    }
    // Only spaces and tabs count as blanks: a vertical tab, an escape byte, the two UTF-8 bytes of
    // a no-break space and a NUL byte each make the line non-empty.
    const std::vector<std::string> nonEmpty = {".", " x ", "\v", "\x1B", "\xC2\xA0", std::string(1, '\0')};
    for (const std::string& line : nonEmpty) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(IsEmptyLine(line));
    }
}

}
