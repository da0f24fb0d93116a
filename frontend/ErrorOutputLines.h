#ifndef QUORIX_FRONTEND_ERROROUTPUTLINES_H
#define QUORIX_FRONTEND_ERROROUTPUTLINES_H

#include <cstddef>
#include <string>
#include <vector>

// A failure box shows the end of a program's error output, in lines of a
// bounded length, so that the box fits on the screen.
inline constexpr std::size_t kErrorLinesShown = 20;
inline constexpr std::size_t kLongestErrorLine = 120;

// The lines of a failure box that show a program's error output, split at the
// line ends of LineEnds.h: its last kErrorLinesShown lines up to its last
// non-empty one, which is where a program says why it failed, so that line is
// always the last one shown. Each is made visible (VisibleText) and cut from
// its front to kLongestErrorLine bytes, as a program puts the reason at the
// end of a line. Before them, when there are earlier lines, a line that says
// how many are not shown; linesLeftOut of them were never kept.
std::vector<std::string> ErrorOutputLines(const std::string& errorOutput, std::size_t linesLeftOut);

#endif
