#include "ErrorOutputLines.h"
#include "FuzzSupport.h"
#include "ScanCommand.h"
#include "VisibleText.h"
#include "programs/OutputTail.h"
#include "programs/ProgramStart.h"

#include <QChar>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A program's error output on its way into a box: the end that is kept of it,
// and the lines of the box that shows it. The lines of the output are found
// here by a reading of their own, so that the program's reading is checked
// against it: a line ends at LF, at CR LF or at a lone CR.

namespace {

const std::string kHeading = "The scan failed: scanimage ended with exit status 1.";

struct TLine {
    std::size_t start;
    std::size_t end;   // where its line end, if any, begins
};

std::vector<TLine> LinesOf(const std::string& text)
{
    std::vector<TLine> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n')
            continue;
        lines.push_back({start, at});
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    lines.push_back({start, text.size()});
    return lines;
}

bool HoldsMoreThanBlanks(const std::string& text, const TLine& line)
{
    return std::any_of(text.begin() + line.start, text.begin() + line.end, [](char c) { return c != ' ' && c != '\t'; });
}

std::optional<TLine> LastNonEmptyLine(const std::string& text, const std::vector<TLine>& lines)
{
    const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                   [&](const TLine& line) { return HoldsMoreThanBlanks(text, line); });
    return last == lines.rend() ? std::nullopt : std::optional<TLine>(*last);
}

// The input's first byte chooses how much is kept; the rest arrives in pieces
// cut at each NUL, as reads from a pipe would bring it.
TOutputTail TailOf(const TFuzzFields& pieces, std::size_t keep)
{
    TOutputTail tail(keep);
    for (std::size_t i = 0; i < pieces.Count(); ++i)
        tail.Append(pieces.Text(i).data(), pieces.Text(i).size());
    return tail;
}

std::string WholeOf(const TFuzzFields& pieces)
{
    std::string whole;
    for (std::size_t i = 0; i < pieces.Count(); ++i)
        whole += pieces.Text(i);
    return whole;
}

void CheckKeptEnd(const TOutputTail& tail, const std::string& whole, const std::vector<TLine>& lines,
                  const TLine& last, std::size_t keep)
{
    const std::string text = tail.Text();
    const std::string upToLast = whole.substr(0, last.end);
    Require(text.size() <= keep, "no more than the limit is kept");
    Require(upToLast.size() <= keep ? text == upToLast : true,
            "an output within the limit is kept whole up to its last non-empty line");
    Require(upToLast.size() >= text.size()
                && upToLast.compare(upToLast.size() - text.size(), text.size(), text) == 0,
            "what is kept is the output's end up to the last byte of its last non-empty line");
    Require(text.size() >= std::min(keep, last.end - last.start),
            "the last non-empty line is kept whole, or as much of its end as the limit holds");

    const std::size_t keptStart = upToLast.size() - text.size();
    const std::size_t windowStart = upToLast.size() > keep ? upToLast.size() - keep : 0;
    std::size_t lineStartsBefore = 0;
    bool atLineStart = keptStart == 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t lineStart = lines[i].start;
        Require(lineStart < windowStart || lineStart >= keptStart,
                "the kept end begins at the first line start that the limit reaches");
        lineStartsBefore += lineStart <= keptStart ? 1 : 0;
        atLineStart = atLineStart || lineStart == keptStart;
    }
    Require(atLineStart || (text.size() == keep && text.find_first_of("\r\n") == std::string::npos),
            "the kept end begins at a line start, unless it is the end of a line longer than the limit");
    Require(tail.LinesLeftOut() == lineStartsBefore, "the lines left out are the lines before the kept end");
}

void CheckTail(const TOutputTail& tail, const std::string& whole, std::size_t keep)
{
    const std::vector<TLine> lines = LinesOf(whole);
    const std::optional<TLine> last = LastNonEmptyLine(whole, lines);
    if (last)
        CheckKeptEnd(tail, whole, lines, *last, keep);
    else
        Require(tail.Text().empty() && tail.LinesLeftOut() == 0, "an output of empty lines keeps nothing");

    TOutputTail inOnePiece(keep);
    inOnePiece.Append(whole.data(), whole.size());
    Require(inOnePiece.Text() == tail.Text() && inOnePiece.LinesLeftOut() == tail.LinesLeftOut(),
            "how the output arrives changes nothing of what is kept");
}

std::vector<std::string> BoxLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\r', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// The length of the UTF-8 sequence that a byte begins; 0 when it begins none.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead < 0xE0)
        return 2;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    return lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
}

// The code points of well-formed UTF-8; none for anything else.
std::optional<std::vector<char32_t>> CodePoints(const std::string& text)
{
    static const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    std::vector<char32_t> codePoints;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = SequenceLength(lead);
        if (length == 0 || at + length > text.size())
            return std::nullopt;
        char32_t codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (codePoint < shortest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return std::nullopt;
        codePoints.push_back(codePoint);
        at += length;
    }
    return codePoints;
}

// Judged by Qt's own Unicode tables rather than the program's: controls, line
// and paragraph separators and format characters.
bool WouldAct(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph;
}

void CheckBox(const TOutputTail& tail, const std::string& whole)
{
    const std::string text = RunFailedText("The scan failed", "scanimage", {1, 0, tail.Text(), tail.LinesLeftOut()});
    Require(text.compare(0, kHeading.size(), kHeading) == 0, "the box begins with what failed");
    const std::vector<std::string> lines = BoxLines(text);
    Require(lines.size() <= 1 + 1 + kErrorLinesShown, "the box shows at most the heading, a count and 20 lines");
    for (std::size_t i = 1; i < lines.size(); ++i)
        Require(lines[i].size() <= kLongestErrorLine + 3, "no shown line is longer than the limit and \"...\"");
    for (const std::string& line : lines) {
        const std::optional<std::vector<char32_t>> codePoints = CodePoints(line);
        Require(codePoints.has_value(), "the box is well-formed UTF-8");
        Require(std::none_of(codePoints->begin(), codePoints->end(), WouldAct),
                "the box breaks its lines only where it means to and holds no character that would act");
    }

    const std::vector<TLine> outputLines = LinesOf(whole);
    const std::optional<TLine> last = LastNonEmptyLine(whole, outputLines);
    if (!last) {
        Require(text == kHeading, "an output of empty lines shows the heading alone");
        return;
    }
    const std::string lastShown =
        TextEnd(VisibleText(whole.substr(last->start, last->end - last->start)), kLongestErrorLine);
    Require(lines.size() > 1 && lines.back() == lastShown, "the box shows the last non-empty line of the output");
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Small limits reach the dropping often; the program's own limit is tried too.
    const std::size_t keep = data[0] == 0xFF ? kErrorOutputKept : 1 + data[0] % 64;
    const TFuzzFields pieces(data + 1, size - 1);
    const std::string whole = WholeOf(pieces);
    CheckTail(TailOf(pieces, keep), whole, keep);
    // What the box shows of the last line needs the program's own limit.
    CheckBox(TailOf(pieces, kErrorOutputKept), whole);
    return 0;
}
