/*
 * Tests SplitArguments and SplitCommandWords against tables of command texts. Blanks and tabs
 * separate words, and double quotes group text and join with the text next to them. An unclosed
 * quote runs to the end. Single quotes, backslashes and shell characters stay plain text, and only
 * an unquoted > is marked as a redirection.
 */
#include "programs/ArgumentSplit.h"

#include <gtest/gtest.h>

namespace {

struct TSplitCase {
    std::string text;
    std::vector<std::string> expected;
};

TEST(SplitArguments, SplitsAsTheProgramsRuntimeDoes)
{
    const std::vector<TSplitCase> cases = {
        {"", {}},
        {" \t  ", {}},
        {"a b  c", {"a", "b", "c"}},
        {"a\tb \t c", {"a", "b", "c"}},
        {" -quiet -out bmp -resize 430 592 /x/preview.pnm",
         {"-quiet", "-out", "bmp", "-resize", "430", "592", "/x/preview.pnm"}},
        {"\"/home/me/my scans/page 1.pnm\"", {"/home/me/my scans/page 1.pnm"}},
        {"-o \"a  b\" c", {"-o", "a  b", "c"}},
        {"\"tab\tinside\"", {"tab\tinside"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"a\"\"", {"a"}},
        {"pre\"fix mid\"post", {"prefix midpost"}},
        {"a \"b c", {"a", "b c"}},
        {"'a b'", {"'a", "b'"}},
        {"a\\ b", {"a\\", "b"}},
        {"$HOME * a;b > out", {"$HOME", "*", "a;b", ">", "out"}},
    };
    for (const TSplitCase& c : cases) {
        // The brackets make leading and trailing blanks of the text visible in a failure.
        SCOPED_TRACE("text: [" + c.text + "]");
        EXPECT_EQ(SplitArguments(c.text), c.expected);
    }
}

struct TWordsCase {
    std::string text;
    std::vector<TCommandWord> expected;
};

TEST(SplitCommandWords, MarksOnlyTheUnquotedRedirection)
{
    const TCommandWord redirect{">", true};
    // Each unquoted > becomes its own marked word even when it touches other text, so >> gives two
    // marks. A quoted empty target stays an empty word.
    const std::vector<TWordsCase> cases = {
        {"prog > out", {{"prog"}, redirect, {"out"}}},
        {"prog>out", {{"prog"}, redirect, {"out"}}},
        {"prog >\"my file.pnm\"", {{"prog"}, redirect, {"my file.pnm"}}},
        {"prog \">\" x", {{"prog"}, {">"}, {"x"}}},
        {"prog \"a>b\"", {{"prog"}, {"a>b"}}},
        {"prog >> out", {{"prog"}, redirect, redirect, {"out"}}},
        {"\"/opt/my tools/scan\" -d \"test:0\" > \"\"", {{"/opt/my tools/scan"}, {"-d"}, {"test:0"}, redirect, {""}}},
    };
    for (const TWordsCase& c : cases) {
        SCOPED_TRACE("text: [" + c.text + "]");
        EXPECT_EQ(SplitCommandWords(c.text), c.expected);
    }
}

}
