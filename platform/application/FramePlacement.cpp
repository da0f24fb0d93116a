/*
 * Converts between the stored lower-left, y-up position and the top-left, y-down frame corner. It
 * works in 64 bits and saturates to 32 on the way back.
 */
#include "application/FramePlacement.h"

#include <algorithm>
#include <limits>

namespace {

std::int32_t Saturated(std::int64_t value)
{
    // For example, 3,000,000,000 becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}

TFrameCorner FramePlacement::TopLeftFor(TWindowPosition stored, TExtent frame) const
{
    // On a 1920 x 1080 screen with a 400 x 300 design, stored Left 100 and Bottom 200 give corner
    // (100, 580).
    TFrameCorner corner{stored.left, std::int64_t{screen_.height} - stored.bottom - design_.height};
    if (stored.left == LastLeft())
        corner.x = std::int64_t{screen_.width} - frame.width;
    if (stored.bottom == 0)
        corner.y = std::int64_t{screen_.height} - frame.height;
    return corner;
}

TWindowPosition FramePlacement::PositionOf(TFrameCorner topLeft, TExtent frame) const
{
    std::int64_t left = topLeft.x;
    std::int64_t bottom = std::int64_t{screen_.height} - topLeft.y - design_.height;
    if (FullyOnScreen(topLeft, frame)) {
        // With the design above, a 390-wide frame fully on screen at x 1525 stores Left 1520, not
        // 1525.
        left = std::min(left, LastLeft());
        bottom = std::max<std::int64_t>(bottom, 0);
    }
    return {Saturated(left), Saturated(bottom)};
}

bool FramePlacement::FullyOnScreen(TFrameCorner topLeft, TExtent frame) const
{
    return topLeft.x >= 0 && topLeft.y >= 0 && topLeft.x + frame.width <= screen_.width &&
           topLeft.y + frame.height <= screen_.height;
}
