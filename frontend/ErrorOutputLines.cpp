/*
 * Shapes a program's captured error output for a failure box: trailing empty lines are dropped,
 * the last kErrorLinesShown remain, each is cut from its front, and a count of the lines not shown
 * comes before them.
 */
#include "ErrorOutputLines.h"

#include "VisibleText.h"
#include "programs/LineEnds.h"

#include <algorithm>
#include <string_view>

namespace {

std::string NotShownLine(std::size_t lines)
{
    if (lines == 1)
        return "(1 earlier line is not shown.)";
    return "(" + std::to_string(lines) + " earlier lines are not shown.)";
}

}

std::vector<std::string> ErrorOutputLines(const std::string& errorOutput, std::size_t linesLeftOut)
{
    std::vector<std::string_view> lines = SplitLines(errorOutput);
    const auto lastNonEmpty = std::find_if_not(lines.rbegin(), lines.rend(), IsEmptyLine);
    lines.erase(lastNonEmpty.base(), lines.end());
    const std::size_t first = lines.size() > kErrorLinesShown ? lines.size() - kErrorLinesShown : 0;
    std::vector<std::string> shown;
    if (linesLeftOut + first > 0)
        shown.push_back(NotShownLine(linesLeftOut + first));
    for (std::size_t i = first; i < lines.size(); ++i)
        shown.push_back(TextEnd(VisibleText(lines[i]), kLongestErrorLine));
    return shown;
}
