#include "VisibleText.h"

#include <QByteArray>
#include <QChar>
#include <QStringView>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <map>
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
        {"egyptian hieroglyph format control U+13439, new in Unicode 15", "\xF0\x93\x90\xB9", kMark},
        {"egyptian hieroglyph format control U+1343F, new in Unicode 15", "\xF0\x93\x90\xBF", kMark},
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
        {"U+205F and U+2070, beside the format characters U+2060-U+206F", "\xE2\x81\x9F\xE2\x81\xB0",
         "\xE2\x81\x9F\xE2\x81\xB0"},
        {"a mark U+13440 after the format controls of Unicode 15", "\xF0\x93\x91\x80", "\xF0\x93\x91\x80"},
        {"a four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const TVisibleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VisibleText(c.text), c.shown);
    }
}

std::string Hex(char32_t codePoint)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

// Qt's encoder, not the one under test; from UTF-16, as QString::fromUcs4
// would drop U+FEFF as a byte order mark.
std::string Utf8Of(char32_t codePoint)
{
    return QStringView(QChar::fromUcs4(codePoint)).toUtf8().toStdString();
}

std::string FirstOf(const std::vector<std::string>& items)
{
    std::string listed;
    for (std::size_t i = 0; i < items.size() && i < 10; ++i)
        listed += (i == 0 ? "" : ", ") + items[i];
    return items.size() > 10 ? listed + ", ..." : listed;
}

bool WouldAct(QChar::Category category)
{
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph;
}

// Whether a code point, as the text, came out as its category asks. A code
// point that Qt's tables leave unassigned may be one that a later Unicode made
// a format character, so it may come out either way.
bool ShownAsItsCategoryAsks(char32_t codePoint, QChar::Category category, const std::string& text,
                            const std::string& shown)
{
    if (text.empty())
        return false;
    if (codePoint == '\t')
        return shown == " ";
    if (category == QChar::Other_NotAssigned)
        return shown == text || shown == kMark;
    return shown == (WouldAct(category) ? kMark : text);
}

// Every code point that UTF-8 can carry, judged by Qt's own Unicode tables:
// controls, line and paragraph separators and format characters are marks,
// every other assigned character shows as itself.
TEST(VisibleText, EveryCharacterIsShownAsItsUnicodeCategoryAsks)
{
    std::map<QChar::Category, std::size_t> seen;
    std::vector<std::string> wrong;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            continue;
        const QChar::Category category = QChar::category(codePoint);
        ++seen[category];
        const std::string text = Utf8Of(codePoint);
        if (!ShownAsItsCategoryAsks(codePoint, category, text, VisibleText(text)))
            wrong.push_back(Hex(codePoint) + " of Qt's category " + std::to_string(category));
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " code points are shown wrongly: " << FirstOf(wrong);

    // Qt's tables are real ones: these counts are fixed by Unicode, and 161
    // format characters stand in Unicode 13, the oldest that Qt 6 knows.
    EXPECT_EQ(seen[QChar::Other_Control], 65u);
    EXPECT_EQ(seen[QChar::Separator_Line], 1u);
    EXPECT_EQ(seen[QChar::Separator_Paragraph], 1u);
    EXPECT_GE(seen[QChar::Other_Format], 161u);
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
