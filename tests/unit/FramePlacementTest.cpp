/*
 * Tests FramePlacement, which converts between a stored window position (Left and Bottom offsets
 * of the design's size on the screen) and the top-left corner of the frame actually drawn.
 * TopLeftFor turns a stored position into a corner, and when the stored position sits on the
 * design's last Left or on Bottom 0 it snaps the frame to its own far edge. PositionOf goes the
 * other way: it clamps on-screen corners into the range where the design fits, keeps off-screen
 * ones as they are, and saturates far ones to 32 bits. The later tests round-trip every on-screen
 * corner and every fitting stored position to check that repeated starts do not drift.
 */
#include "application/FramePlacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

const TExtent kScreen{1280, 1024};
const TExtent kDesign{482, 787};
// What openbox draws around the window's 474 x 755 inside.
const TExtent kOpenboxFrame{476, 776};

// These range ends check that the arithmetic is done in 64 bits instead of wrapping.
const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct PlacementCase {
    const char* what;
    TWindowPosition stored;
    TExtent frame;
    TFrameCorner corner;
};

// With the openbox frame, y is the screen height minus Bottom minus the design height, for example
// 1024 - 31 - 787 = 206. A stored Left of 798 (1280 - 482) or a Bottom of 0 moves the frame to its
// own last place, which is 1280 - 476 = 804 or 1024 - 776 = 248.
const std::vector<PlacementCase> kPlacementCases = {
    {"the design's position", {414, 31}, kOpenboxFrame, {414, 206}},
    {"the top-left corner", {0, 237}, kOpenboxFrame, {0, 0}},
    {"the last Left: flush against the right edge", {798, 100}, kOpenboxFrame, {804, 137}},
    {"Bottom 0: flush against the bottom edge", {100, 0}, kOpenboxFrame, {100, 248}},
    {"the bottom-right corner", {798, 0}, kOpenboxFrame, {804, 248}},
    {"one pixel inside the last Left and above Bottom 0", {797, 1}, kOpenboxFrame, {797, 236}},
    {"before the frame is known the design's size places it", {798, 0}, kDesign, {798, 237}},
    {"a frame larger than the design's", {798, 0}, {490, 800}, {790, 224}},
    {"the ends of the 32-bit range do not wrap", {kMax, kMin}, kOpenboxFrame,
     {kMax, 1024 - std::int64_t{kMin} - 787}},
    {"the other ends", {kMin, kMax}, kOpenboxFrame, {kMin, 1024 - std::int64_t{kMax} - 787}},
};

TEST(FramePlacementTest, StoredPositionPlacesTheFrame)
{
    const FramePlacement placement(kScreen, kDesign);
    for (const PlacementCase& c : kPlacementCases) {
        SCOPED_TRACE(c.what);
        const TFrameCorner corner = placement.TopLeftFor(c.stored, c.frame);
        EXPECT_EQ(corner.x, c.corner.x);
        EXPECT_EQ(corner.y, c.corner.y);
    }
}

struct ReadCase {
    const char* what;
    TFrameCorner corner;
    TWindowPosition stored;
};

// Corners between the design's last place and the frame's last place clamp. For example, {804, 0}
// becomes Left 798, and {0, 248} gives 1024 - 248 - 787 = -11, which becomes Bottom 0. Corners off
// the screen are stored unclamped, so y 249 gives Bottom -12.
const std::vector<ReadCase> kReadCases = {
    {"where the design put it", {414, 206}, {414, 31}},
    {"the top-left corner", {0, 0}, {0, 237}},
    {"the top-right corner", {804, 0}, {798, 237}},
    {"the bottom-left corner", {0, 248}, {0, 0}},
    {"the bottom-right corner", {804, 248}, {798, 0}},
    {"within 6 and 11 pixels of the right and bottom edges", {799, 238}, {798, 0}},
    {"at the last Left and Bottom 0 themselves", {798, 237}, {798, 0}},
    {"one pixel further in", {797, 236}, {797, 1}},
    {"one pixel past the right edge: as it is", {805, 100}, {805, 137}},
    {"one pixel past the bottom edge: as it is", {100, 249}, {100, -12}},
    {"above the top edge: as it is", {100, -1}, {100, 238}},
    {"left of the left edge: as it is", {-1, 100}, {-1, 137}},
};

TEST(FramePlacementTest, FrameOnTheScreenStoresAPositionThatFits)
{
    const FramePlacement placement(kScreen, kDesign);
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        const TWindowPosition stored = placement.PositionOf(c.corner, kOpenboxFrame);
        EXPECT_EQ(stored.left, c.stored.left);
        EXPECT_EQ(stored.bottom, c.stored.bottom);
    }
}

TEST(FramePlacementTest, FarCornersSaturateTo32Bits)
{
    const FramePlacement placement(kScreen, kDesign);
    // The bottom, 1024 - (kMin - 5) - 787, is far above kMax, so both fields saturate instead of
    // wrapping.
    const TWindowPosition stored = placement.PositionOf({std::int64_t{kMax} + 5, std::int64_t{kMin} - 5}, kOpenboxFrame);
    EXPECT_EQ(stored.left, kMax);
    EXPECT_EQ(stored.bottom, kMax);
}

// Every place a frame can have on the screen, for frames smaller than, equal
// to and larger than the design's: the next start puts it back at most the
// size difference away, against the same edges, and from then on at the same
// place run after run.
TEST(FramePlacementTest, EveryPlaceOnTheScreenComesBackWithoutDrift)
{
    const FramePlacement placement(kScreen, kDesign);
    for (const TExtent frame : {kOpenboxFrame, kDesign, TExtent{490, 800}}) {
        SCOPED_TRACE(std::to_string(frame.width) + " x " + std::to_string(frame.height));
        // A round trip may move a frame by at most the difference between its size and the
        // design's. For the design's own size that difference is 0, so the frame must come back
        // exactly.
        const std::int64_t slackX = std::abs(kDesign.width - frame.width);
        const std::int64_t slackY = std::abs(kDesign.height - frame.height);
        const std::int64_t lastX = kScreen.width - frame.width;
        const std::int64_t lastY = kScreen.height - frame.height;
        // Failures are capped at five per frame size, so one broken rule does not report every
        // pixel of the screen.
        int faults = 0;
        for (std::int64_t x = 0; x <= lastX && faults < 5; ++x) {
            for (std::int64_t y = 0; y <= lastY && faults < 5; ++y) {
                const TWindowPosition stored = placement.PositionOf({x, y}, frame);
                const bool fits = stored.left >= 0 && stored.bottom >= 0 &&
                                  stored.left + kDesign.width <= kScreen.width &&
                                  stored.bottom + kDesign.height <= kScreen.height;
                const TFrameCorner next = placement.TopLeftFor(stored, frame);
                const bool edgesKept = (x != 0 || next.x == 0) && (y != 0 || next.y == 0) &&
                                       (x != lastX || next.x == lastX) && (y != lastY || next.y == lastY);
                const bool near = std::abs(next.x - x) <= slackX && std::abs(next.y - y) <= slackY;
                // A second round trip must land on the same corner, so positions do not creep
                // further on later runs.
                const TFrameCorner after = placement.TopLeftFor(placement.PositionOf(next, frame), frame);
                if (!fits || !edgesKept || !near || !(after == next)) {
                    ++faults;
                    ADD_FAILURE() << "frame at " << x << ", " << y << " stores " << stored.left << ", "
                                  << stored.bottom << ", comes back at " << next.x << ", " << next.y
                                  << ", then at " << after.x << ", " << after.y;
                }
            }
        }
    }
}

// A stored position that fits the screen reads back as it was stored, so
// the numbers in the settings file stay put as well.
TEST(FramePlacementTest, FittingStoredPositionReadsBackUnchanged)
{
    const FramePlacement placement(kScreen, kDesign);
    // Only frames no larger than the design's are checked here. The loops cover every Left from 0
    // to 798 and every Bottom from 0 to 237.
    for (const TExtent frame : {kOpenboxFrame, kDesign}) {
        SCOPED_TRACE(std::to_string(frame.width) + " x " + std::to_string(frame.height));
        int faults = 0;
        for (std::int32_t left = 0; left <= kScreen.width - kDesign.width && faults < 5; ++left) {
            for (std::int32_t bottom = 0; bottom <= kScreen.height - kDesign.height && faults < 5; ++bottom) {
                const TWindowPosition read = placement.PositionOf(placement.TopLeftFor({left, bottom}, frame), frame);
                if (read.left != left || read.bottom != bottom) {
                    ++faults;
                    ADD_FAILURE() << left << ", " << bottom << " reads back as " << read.left << ", " << read.bottom;
                }
            }
        }
    }
}

}
