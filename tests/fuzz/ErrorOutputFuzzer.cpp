#include "FuzzSupport.h"
#include "ScanCommand.h"
#include "programs/OutputTail.h"
#include "programs/ProgramStart.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A program's error output on its way into a box: the end that is kept of it,
// and the lines of the box that shows it.

namespace {

const std::string kHeading = "The scan failed: scanimage ended with exit status 1.";

std::size_t LineBreaks(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The input's first byte chooses how much is kept; the rest arrives in pieces
// cut at each NUL, as reads from a pipe would bring it.
TOutputTail TailOf(const TFuzzFields& pieces, std::size_t keep, std::string& whole)
{
    TOutputTail tail(keep);
    for (std::size_t i = 0; i < pieces.Count(); ++i) {
        tail.Append(pieces.Text(i).data(), pieces.Text(i).size());
        whole += pieces.Text(i);
    }
    return tail;
}

void CheckTail(const TOutputTail& tail, const std::string& whole, std::size_t keep)
{
    const std::string text = tail.Text();
    Require(text.size() <= keep, "no more than the limit is kept");
    Require(whole.size() <= keep ? text == whole : true, "an output within the limit is kept whole");
    Require(whole.compare(whole.size() - text.size(), text.size(), text) == 0, "what is kept is the output's end");
    const std::string before = whole.substr(0, whole.size() - text.size());
    Require(before.empty() || before.back() == '\n' || text.find('\n') == std::string::npos,
            "the kept end begins at a line start unless it holds no line break");
    Require(tail.LinesLeftOut() == LineBreaks(before), "the lines left out are the lines before the kept end");

    TOutputTail inOnePiece(keep);
    inOnePiece.Append(whole.data(), whole.size());
    Require(inOnePiece.Text() == text && inOnePiece.LinesLeftOut() == tail.LinesLeftOut(),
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

void CheckBox(const TOutputTail& tail)
{
    const std::string text = RunFailedText("The scan failed", "scanimage", 1, tail.Text(), tail.LinesLeftOut());
    Require(text.compare(0, kHeading.size(), kHeading) == 0, "the box begins with what failed");
    Require(text.find('\n') == std::string::npos, "the box breaks its lines only where it means to");
    const std::vector<std::string> lines = BoxLines(text);
    Require(lines.size() <= 1 + 1 + kErrorLinesShown, "the box shows at most the heading, a count and 20 lines");
    for (std::size_t i = 1; i < lines.size(); ++i)
        Require(lines[i].size() <= kLongestErrorLine + 3, "no shown line is longer than the limit and \"...\"");
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Small limits reach the dropping often; the program's own limit is tried too.
    const std::size_t keep = data[0] == 0xFF ? kErrorOutputKept : 1 + data[0] % 64;
    const TFuzzFields pieces(data + 1, size - 1);
    std::string whole;
    const TOutputTail tail = TailOf(pieces, keep, whole);
    CheckTail(tail, whole, keep);
    CheckBox(tail);
    return 0;
}
