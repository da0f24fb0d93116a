#ifndef QUORIX_PLATFORM_CONTROLS_TCANVAS_H
#define QUORIX_PLATFORM_CONTROLS_TCANVAS_H

#include "system/TColor.h"

#include <cstdint>

class ImageWidget;

// Pen modes: 3 inverts the pixels under the line, so that drawing the same
// line twice restores them; 4 paints over them in the pen's colour.
enum TPenMode : int { pmInvert = 3, pmCopy = 4 };
enum TPenStyle : int { psSolid = 0, psLongDash = 1 };
enum TBrushStyle : int { bsSolid = 0, bsClear = 1 };

class TPen {
public:
    int Mode = pmCopy;
    TColor Color = clBlack;
    int Style = psSolid;
    int Width = 1;
};

class TBrush {
public:
    TColor Color = clBlack;
    int Style = bsSolid;
};

// Draws on an image's window surface, not into its bitmap: a repaint of the
// image draws the bitmap over whatever was drawn. The pen and brush keep their
// settings from one use to the next.
class TCanvas {
public:
    explicit TCanvas(ImageWidget& surface);

    TPen Pen;
    TBrush Brush;

    // The outline of the rectangle with the corners (left, top) and
    // (right, bottom), both inclusive, in the surface's coordinates (origin at
    // its lower-left pixel, y up); square corners, never filled.
    void Box(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

private:
    ImageWidget& surface_;
};

#endif
