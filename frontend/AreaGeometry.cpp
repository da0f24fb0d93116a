#include "AreaGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kPixelsPerMillimetre = 2.0;

// The corner where the drag began is clamped against 0 and the other one
// against the far bound when the start is the smaller; the opposite pair when
// it is the larger. The second test sees what the first one left, which is what
// pulls both corners onto the far bound when both lie beyond it and the start
// is the smaller. When the start is the larger, the second test alone has to
// bring both corners in: a picture smaller than the control lets a drag begin
// beyond the far bound, and leaving the other corner outside would give
// left > right and an area that moves on the next call, so the rubber band
// would no longer erase itself.
void CheckAxis(std::int32_t& start, std::int32_t& end, std::int32_t bound, std::int32_t& low, std::int32_t& high)
{
    if (start < end) {
        if (start < 0)
            start = 0;
        if (end > bound)
            end = bound;
        low = start;
        high = end;
    }
    if (start > end) {
        start = std::clamp(start, std::int32_t{0}, bound);
        end = std::clamp(end, std::int32_t{0}, bound);
        low = end;
        high = start;
    }
}

// The distance of a y-up row from the top edge, taken with 32-bit wrap-around
// so that no pair of inputs overflows.
std::int32_t DistanceFromTop(std::int32_t height, std::int32_t y)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(height) - static_cast<std::uint32_t>(y));
}

std::int16_t ToMillimetres(std::int32_t pixels)
{
    return RoundHalfEven(pixels / kPixelsPerMillimetre);
}

}

void CheckArea(TPoint& start, TPoint& end, std::int32_t bitmapWidth, std::int32_t bitmapHeight, TScanArea& area)
{
    CheckAxis(start.X, end.X, bitmapWidth, area.left, area.right);
    // y points up, so the larger y of the pair is the top edge.
    CheckAxis(start.Y, end.Y, bitmapHeight, area.bottom, area.top);
}

TAreaTexts AreaToMillimetres(const TScanArea& area, std::int32_t bitmapHeight)
{
    const std::int32_t l = ToMillimetres(area.left);
    const std::int32_t r = ToMillimetres(area.right);
    const std::int32_t t = ToMillimetres(DistanceFromTop(bitmapHeight, area.top));
    const std::int32_t b = ToMillimetres(DistanceFromTop(bitmapHeight, area.bottom));

    TAreaTexts texts;
    texts.left = std::to_string(l);
    texts.top = std::to_string(t);
    texts.width = std::to_string(r - l);
    texts.height = std::to_string(b - t);
    return texts;
}

std::int16_t RoundHalfEven(double value)
{
    // IEEE remainder picks the nearest quotient with ties to even and is exact
    // in every rounding mode, so the subtraction lands exactly on an integer.
    const double nearest = value - std::remainder(value, 1.0);
    // Reducing modulo 2^16 first keeps every finite value inside the range of
    // the integer conversion; the narrowing cast then wraps as a store would.
    const double wrapped = std::fmod(nearest, 65536.0);
    return static_cast<std::int16_t>(static_cast<std::int32_t>(wrapped));
}
