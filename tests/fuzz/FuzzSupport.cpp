/*
 * Shared helpers for the fuzz targets: a failed property prints its text to standard error and
 * aborts, raw input bytes become a string, that string is cut into fields at a separator, and a
 * field is read as numbers or stripped of given characters.
 */
#include "FuzzSupport.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

void Require(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "A property does not hold: %s\n", property);
    std::abort();
}

std::string TextOf(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

TFuzzFields::TFuzzFields(const std::uint8_t* data, std::size_t size, char separator)
{
    const std::string text = TextOf(data, size);
    std::size_t start = 0;
    // Each separator ends a field, so n separators give n + 1 fields: "a\0\0b" gives "a", "", "b",
    // and an empty input gives one empty field.
    for (;;) {
        const std::size_t end = text.find(separator, start);
        fields_.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

const std::string& TFuzzFields::Text(std::size_t index) const
{
    static const std::string none;
    return index < fields_.size() ? fields_[index] : none;
}

std::vector<std::int32_t> TFuzzFields::Numbers(std::size_t index) const
{
    std::vector<std::int32_t> numbers;
    const std::string& field = Text(index);
    std::size_t start = 0;
    while (start < field.size()) {
        std::size_t end = field.find(' ', start);
        if (end == std::string::npos)
            end = field.size();
        std::int32_t number = 0;
        // The result of from_chars is not checked, so "12x" reads as 12, and the empty piece
        // between doubled blanks reads as 0.
        std::from_chars(field.data() + start, field.data() + end, number);
        numbers.push_back(number);
        start = end + 1;
    }
    return numbers;
}

std::string Without(const std::string& text, const std::string& characters)
{
    std::string kept;
    for (char c : text) {
        if (characters.find(c) == std::string::npos)
            kept += c;
    }
    return kept;
}
