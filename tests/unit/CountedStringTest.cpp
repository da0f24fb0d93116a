/*
 * Checks that counted strings truncate instead of overflowing. A copy or an append keeps at most
 * the destination's capacity, which is 4 for TCountedString<4> and 255 for ShortString, and this
 * holds when copying between the two types too.
 */
#include "base/CountedString.h"

#include <gtest/gtest.h>

#include <string>

TEST(CountedStringTest, CopyIsCutAtTheDestinationsCapacity)
{
    struct Case {
        std::string source;
        std::string intoFour;
        std::string intoFull;
    };
    const std::string long300(300, 'x');
    const Case cases[] = {
        {"", "", ""},
        {"215", "215", "215"},
        {"1234", "1234", "1234"},
        {"12345", "1234", "12345"},
        {long300, "xxxx", std::string(255, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.size());
        TCountedString<4> four = c.source;
        ShortString full = c.source;
        EXPECT_EQ(four.str(), c.intoFour);
        EXPECT_EQ(full.str(), c.intoFull);
        // Copying the 255-character string into the 4-character one cuts it again, so the result
        // matches a direct copy from the source.
        TCountedString<4> fromFull = full;
        EXPECT_EQ(fromFull.str(), c.intoFour);
    }
}

TEST(CountedStringTest, AppendingStopsAt255Characters)
{
    ShortString text = std::string(250, 'a');
    // 250 + 9 = 259 characters would not fit, so only the first five of the nine, bcdef, are kept.
    text += "bcdefghij";
    EXPECT_EQ(text.length(), 255u);
    EXPECT_EQ(text.str().substr(250), "bcdef");

    const ShortString joined = ShortString(std::string(200, 'p')) + std::string(100, 'q');
    EXPECT_EQ(joined.length(), 255u);
    EXPECT_EQ(joined.str().back(), 'q');
}

TEST(CountedStringTest, AppendingToASmallStringKeepsItsCapacity)
{
    TCountedString<4> small = "12";
    // 2 + 3 = 5 characters, so the 5 is dropped; the sum does not move the string to a larger
    // capacity.
    small += "345";
    EXPECT_EQ(small.str(), "1234");
}
