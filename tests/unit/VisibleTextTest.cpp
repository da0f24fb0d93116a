#include "VisibleText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kMark = "\xEF\xBF\xBD";   // U+FFFD

struct TVisibleCase {
    std::string what;
    std::string text;
    std::string shown;
};

// Each character that would act on the drawing, at the edges of its range,
// and its neighbours that show as themselves.
TEST(VisibleText, CharactersThatWouldActAreShownAsAMark)
{
    const std::vector<TVisibleCase> cases = {
        {"NUL", std::string(1, '\0'), kMark},
        {"ESC", "\x1B[2J", kMark + "[2J"},
        {"unit separator U+001F", "a\x1F" "b", "a" + kMark + "b"},
        {"vertical tab and form feed", "\v\f", kMark + kMark},
        {"a lone CR or LF inside a line", "a\rb\nc", "a" + kMark + "b" + kMark + "c"},
        {"DEL", "\x7F", kMark},
        {"C1 U+0080", "\xC2\x80", kMark},
        {"C1 next line U+0085", "\xC2\x85", kMark},
        {"C1 U+009F", "\xC2\x9F", kMark},
        {"arabic letter mark U+061C", "\xD8\x9C", kMark},
        {"left-to-right mark U+200E", "\xE2\x80\x8E", kMark},
        {"right-to-left mark U+200F", "\xE2\x80\x8F", kMark},
        {"line separator U+2028", "\xE2\x80\xA8", kMark},
        {"paragraph separator U+2029", "\xE2\x80\xA9", kMark},
        {"left-to-right embedding U+202A", "\xE2\x80\xAA", kMark},
        {"right-to-left override U+202E", "error: \xE2\x80\xAE" "txt.exe", "error: " + kMark + "txt.exe"},
        {"left-to-right isolate U+2066", "\xE2\x81\xA6", kMark},
        {"pop directional isolate U+2069", "\xE2\x81\xA9", kMark},
    };
    for (const TVisibleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VisibleText(c.text), c.shown);
    }
}

TEST(VisibleText, OrdinaryTextStaysAsItIs)
{
    const std::vector<TVisibleCase> cases = {
        {"printable ASCII", " ~scanimage: Error during device I/O", " ~scanimage: Error during device I/O"},
        {"a tab is a blank", "a\tb", "a b"},
        {"no-break space U+00A0, right after the C1 controls", "\xC2\xA0", "\xC2\xA0"},
        {"umlauts", "Ger\xC3\xA4t", "Ger\xC3\xA4t"},
        {"a three-byte character", "\xE4\xB8\xAD", "\xE4\xB8\xAD"},
        {"U+2027 and U+202F, beside the controls", "\xE2\x80\xA7\xE2\x80\xAF", "\xE2\x80\xA7\xE2\x80\xAF"},
        {"U+2065 and U+206A, beside the isolates", "\xE2\x81\xA5\xE2\x81\xAA", "\xE2\x81\xA5\xE2\x81\xAA"},
        {"a four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const TVisibleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VisibleText(c.text), c.shown);
    }
}

// A byte that begins no well-formed character is a mark of its own, and the
// next byte is read afresh.
TEST(VisibleText, BytesThatAreNoCharacterAreShownAsAMark)
{
    const std::vector<TVisibleCase> cases = {
        {"a lone continuation byte", "a\x80" "b", "a" + kMark + "b"},
        {"a lead byte without its continuation", "\xC3" "a", kMark + "a"},
        {"a character cut at the end", "a\xE2\x80", "a" + kMark + kMark},
        {"an overlong slash", "\xC0\xAF", kMark + kMark},
        {"an overlong three-byte form", "\xE0\x80\xAF", kMark + kMark + kMark},
        {"a surrogate", "\xED\xA0\x80", kMark + kMark + kMark},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kMark + kMark + kMark + kMark},
        {"a byte that is never UTF-8", "\xFF\xF5", kMark + kMark},
        {"an override hidden behind a cut character", "\xE2\xE2\x80\xAE", kMark + kMark},
    };
    for (const TVisibleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VisibleText(c.text), c.shown);
    }
}

struct TTextEndCase {
    std::string what;
    std::string text;
    std::size_t width;
    std::string end;
};

TEST(VisibleText, TheEndOfATextIsCutBetweenCharacters)
{
    const std::vector<TTextEndCase> cases = {
        {"within the width", "abc", 3, "abc"},
        {"one byte more", "abcd", 3, "...bcd"},
        {"the cut inside a two-byte character", "a\xC3\xA4" "bc", 3, "...bc"},
        {"the cut before a two-byte character", "ab\xC3\xA4" "c", 3, "...\xC3\xA4" "c"},
        {"the cut inside a four-byte character", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 6, "...\xF0\x9F\x98\x80"},
        {"a width that no whole character fits in", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 3, "..."},
    };
    for (const TTextEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextEnd(c.text, c.width), c.end);
    }
}

}
