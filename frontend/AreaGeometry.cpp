#include "AreaGeometry.h"

#include <cmath>
#include <string>

namespace {

constexpr double kPixelsPerMillimetre = 2.0;

// The corner where the drag began is clamped against the far bound and the
// other one against 0 only when the start is the larger; the opposite pair only
// when it is the smaller. The second test sees what the first one left, which
// is what pulls both corners onto the far bound when both lie beyond it.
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
        if (start > bound)
            start = bound;
        if (end < 0)
            end = 0;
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
