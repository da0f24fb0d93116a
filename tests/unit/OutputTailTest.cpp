/*
 * Checks TOutputTail, which takes a program's output in pieces through Append and keeps at most a
 * given number of bytes from its end, up to the last line holding more than blanks; LinesLeftOut
 * counts the lines dropped before the kept text.
 */
#include "programs/OutputTail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Twenty lines "Progress: 10%" to "Progress: 29%", each ended by a lone CR: 14 bytes each.
std::string ProgressLines()
{
    // "Progress: NN%" and a CR make 14 bytes, so the twenty lines take 280 bytes and a cut at 100
    // falls inside the eighth line.
    std::string text;
    for (int percent = 10; percent < 30; ++percent)
        text += "Progress: " + std::to_string(percent) + "%\r";
    return text;
}

struct TTailCase {
    std::string what;
    std::size_t keep;
    std::vector<std::string> pieces;   // as the reads from the pipe bring them
    std::string text;
    std::size_t linesLeftOut;
};

TEST(OutputTail, KeepsTheEndUpToTheLastNonEmptyLine)
{
    const std::string progress = ProgressLines();
    const std::string longLine = std::string(40, 'x') + "end of it";
    // With keep 16, "before" and a 49-byte line, the kept text is that line's last 16 bytes and
    // only "before" counts as left out; the 41 empty lines after it are neither kept nor counted.
    // In the last case empty lines precede more text, so ten of them and "  more" fill the 16
    // bytes and 31 of the 42 lines are left out.
    const std::vector<TTailCase> cases = {
        {"a short output, up to its last line", 16, {"one\ntwo\n"}, "one\ntwo", 0},
        {"progress lines ended by a lone CR, then the error", 32,
         {progress.substr(0, 100), progress.substr(100) + "scanimage: I/O error", "\n"}, "scanimage: I/O error",
         20},
        {"a CR LF split across two reads where the kept end begins", 5, {"xxxxxxx\r", "\nlast\n"}, "last", 1},
        {"more than the limit of empty lines after the last line", 16,
         {"first\njammed\n", Repeated(" \n", 40), "\r\n\r"}, "first\njammed", 0},
        {"a last line longer than the limit, then empty lines", 16,
         {"before\n" + longLine.substr(0, 20), longLine.substr(20), Repeated("\n", 41)}, "xxxxxxxend of it", 1},
        {"a last line of blanks and a tab", 16, {"error\n   \t"}, "error", 0},
        {"nothing but empty lines", 4, {" \n\t\r\n", "\r\r", Repeated("\n", 20)}, "", 0},
        {"a line with text after the settled one", 16, {"error\n", Repeated("\n", 40), "  more"},
         Repeated("\n", 10) + "  more", 31},
    };
    for (const TTailCase& c : cases) {
        SCOPED_TRACE(c.what);
        TOutputTail tail(c.keep);
        for (const std::string& piece : c.pieces)
            tail.Append(piece.data(), piece.size());
        EXPECT_EQ(tail.Text(), c.text);
        EXPECT_EQ(tail.LinesLeftOut(), c.linesLeftOut);
    }
}

}
