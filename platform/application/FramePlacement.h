#ifndef QUORIX_PLATFORM_APPLICATION_FRAMEPLACEMENT_H
#define QUORIX_PLATFORM_APPLICATION_FRAMEPLACEMENT_H

#include <cstdint>

// A width and a height in pixels.
struct TExtent {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The top-left corner of a window's frame in screen pixels, y down, as the
// window system takes it. Wide enough for any stored position.
struct TFrameCorner {
    std::int64_t x = 0;
    std::int64_t y = 0;

    bool operator==(const TFrameCorner& other) const { return x == other.x && y == other.y; }
};

// A top-level window's position as the program keeps it: Left and Bottom of
// the frame's lower-left corner, y up.
struct TWindowPosition {
    std::int32_t left = 0;
    std::int32_t bottom = 0;
};

// Converts between a stored window position and the place of the frame that
// the window manager draws. The stored position is counted with the frame size
// the design gives; the window manager's frame has a size of its own. Both
// directions keep a stored position that fits the screen exactly as it is, and
// a frame left against an edge of the screen comes back against that edge.
class FramePlacement {
public:
    FramePlacement(TExtent screen, TExtent design) : screen_(screen), design_(design) {}

    // The frame's top edge lies where the design's frame would have it, so a
    // window that was not moved reads back its stored Bottom. A Left at the
    // last place on the screen's width, or a Bottom of 0, puts a frame of this
    // size flush against the right or the bottom edge. Given the design's size
    // (before the real frame is known) the corner is where the design puts it.
    TFrameCorner TopLeftFor(TWindowPosition stored, TExtent frame) const;

    // The position that a frame at this corner stores. A frame that lies fully
    // on the screen stores at most the last Left and at least Bottom 0, so
    // that within a few pixels of the right or bottom edge the next start
    // neither centres it nor moves it by more than the two frame sizes differ.
    TWindowPosition PositionOf(TFrameCorner topLeft, TExtent frame) const;

private:
    std::int64_t LastLeft() const { return std::int64_t{screen_.width} - design_.width; }
    bool FullyOnScreen(TFrameCorner topLeft, TExtent frame) const;

    TExtent screen_;
    TExtent design_;
};

#endif
