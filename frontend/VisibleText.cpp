#include "VisibleText.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";
constexpr char kCutMark[] = "...";

struct TCharacter {
    char32_t codePoint;
    std::size_t length;
};

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The well-formed UTF-8 character at the front of the text, by Unicode's
// table of well-formed byte sequences: no overlong form, no surrogate,
// nothing past U+10FFFF. None when the front byte begins no such character.
std::optional<TCharacter> CharacterAtFront(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return TCharacter {lead, 1};
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte) || (i == 1 && (byte < secondLow || byte > secondHigh)))
            return std::nullopt;
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return TCharacter {codePoint, length};
}

struct TRange {
    char32_t first;
    char32_t last;
};

// General category Cf, the format characters, as Unicode 15.1 lists them
// (DerivedGeneralCategory.txt), sorted for the search. They draw nothing of
// their own but hide, join or part text, or reorder what follows them, so
// that an error could read as something else. A later Unicode may add to
// them; a character that it adds is shown until this table follows.
constexpr TRange kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool IsFormatCharacter(char32_t c)
{
    const auto range = std::lower_bound(std::begin(kFormatCharacters), std::end(kFormatCharacters), c,
                                        [](const TRange& r, char32_t value) { return r.last < value; });
    return range != std::end(kFormatCharacters) && range->first <= c;
}

// Unicode's controls (Cc: C0, DEL, C1), the line and paragraph separators
// (Zl, Zp), which would break a line where the box does not, and the format
// characters.
bool ActsRatherThanShows(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || IsFormatCharacter(c);
}

}

// A byte that begins no character is replaced alone and the reading goes on
// with the next byte, so that a text read from its middle is shown, from its
// first whole character on, as the whole text is.
std::string VisibleText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<TCharacter> character = CharacterAtFront(text.substr(at));
        if (!character) {
            shown += kReplacement;
            ++at;
            continue;
        }
        if (character->codePoint == '\t')
            shown += ' ';
        else if (ActsRatherThanShows(character->codePoint))
            shown += kReplacement;
        else
            shown.append(text.substr(at, character->length));
        at += character->length;
    }
    return shown;
}

std::string TextEnd(const std::string& text, std::size_t width)
{
    if (text.size() <= width)
        return text;
    std::size_t cut = text.size() - width;
    while (cut < text.size() && IsContinuation(static_cast<unsigned char>(text[cut])))
        ++cut;
    return kCutMark + text.substr(cut);
}
