/*
 * Applies TLineEndReader to whole texts: counting line ends, finding a line start, splitting into
 * lines and spotting blank lines. Each seeds the reader with the byte before its text, so an LF
 * after an earlier CR is no second line end.
 */
#include "programs/LineEnds.h"

#include <algorithm>

std::size_t CountLineEnds(std::string_view text, char previous)
{
    TLineEndReader reader(previous);
    std::size_t lineEnds = 0;
    for (const char byte : text) {
        if (reader.Read(byte) == TLineEndReader::TByte::LineEnd)
            ++lineEnds;
    }
    return lineEnds;
}

std::size_t NextLineStart(std::string_view text, std::size_t from, char previous)
{
    // The byte before comes from the text unless from is 0 or past its end. For "a\r\nb" from 2,
    // '\r' comes before, '\n' reads as EndContinued, and 3 is returned.
    const char before = from > 0 && from <= text.size() ? text[from - 1] : previous;
    TLineEndReader reader(before);
    bool afterLineEnd = before == '\n' || before == '\r';
    for (std::size_t at = from; at < text.size(); ++at) {
        const TLineEndReader::TByte kind = reader.Read(text[at]);
        if (afterLineEnd && kind != TLineEndReader::TByte::EndContinued)
            return at;
        afterLineEnd = kind != TLineEndReader::TByte::Text;
    }
    return std::string_view::npos;
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    TLineEndReader reader;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        switch (reader.Read(text[at])) {
        case TLineEndReader::TByte::Text: break;
        case TLineEndReader::TByte::LineEnd:
            lines.push_back(text.substr(lineStart, at - lineStart));
            lineStart = at + 1;
            break;
        case TLineEndReader::TByte::EndContinued: lineStart = at + 1; break;
        }
    }
    lines.push_back(text.substr(lineStart));
    return lines;
}

bool IsBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

bool IsEmptyLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), IsBlank);
}
