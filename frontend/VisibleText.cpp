#include "VisibleText.h"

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

bool ActsRatherThanShows(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028
        || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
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
