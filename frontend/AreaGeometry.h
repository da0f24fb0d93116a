#ifndef QUORIX_FRONTEND_AREAGEOMETRY_H
#define QUORIX_FRONTEND_AREAGEOMETRY_H

#include "base/CountedString.h"
#include "base/Types.h"

#include <cstdint>

// The scan area in preview pixels, y up: left and right are the x of the
// vertical edges, top and bottom the y of the horizontal ones.
struct TScanArea {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The millimetre texts handed to scanimage as "-l", "-t", "-x" and "-y".
// The defaults describe the whole bed of a 430 x 592 preview.
struct TAreaTexts {
    TCountedString<4> left{"0"}, top{"0"}, width{"215"}, height{"296"};
};

// Orders the two drag corners and keeps them inside 0..bitmapWidth and
// 0..bitmapHeight (both bounds inclusive), writes the clamped corners back and
// updates the area axis by axis. An axis on which both corners agree leaves
// that axis of the area as it was, so repeating a call with the corners it
// wrote back changes nothing and a rubber band drawn twice erases itself.
void CheckArea(TPoint& start, TPoint& end, std::int32_t bitmapWidth, std::int32_t bitmapHeight, TScanArea& area);

// Converts the area to millimetres from the top-left corner of the bed
// (2 preview pixels per millimetre). Each edge is rounded on its own, so width
// and height are differences of rounded edges; each text keeps 4 characters.
TAreaTexts AreaToMillimetres(const TScanArea& area, std::int32_t bitmapHeight);

// Rounds to the nearest integer, a half going to the even neighbour, whatever
// rounding mode the process has set, and keeps the result as a 16-bit integer
// (wrapping like an integer store). The value must be finite.
std::int16_t RoundHalfEven(double value);

#endif
