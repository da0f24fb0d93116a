#include "controls/TCanvas.h"

#include "controls/ImageWidget.h"
#include "system/SystemColors.h"

#include <algorithm>
#include <cstddef>

namespace {

// The long dash: 8 pixels drawn, 4 left out, counted along each edge.
bool DashDrawn(int style, int along)
{
    return style != psLongDash || along % 12 < 8;
}

struct Outline {
    int left, right, bottom, top, width;   // program coordinates, y up, inclusive
};

class OutlinePainter {
public:
    OutlinePainter(ImageWidget& surface, const TPen& pen)
        : surface_(surface), image_(surface.ScreenCopy()), bits_(image_.bits()), stride_(image_.bytesPerLine()),
          pen_(pen), colour_(ShadeOf(pen.Color, &surface).rgb())
    {
    }

    // Every pixel of the outline is touched exactly once, so that an inverted
    // outline drawn twice gives back the pixels under it. Rows and columns off
    // the surface are skipped; the dash still counts from the box's corner.
    void Draw(const Outline& box)
    {
        const int firstColumn = std::max(box.left, 0);
        const int lastColumn = std::min(box.right, image_.width() - 1);
        const int firstRow = std::max(box.bottom, 0);
        const int lastRow = std::min(box.top, image_.height() - 1);
        const int leftEnd = std::min(box.left + box.width - 1, box.right);
        const int rightStart = std::max(box.right - box.width + 1, leftEnd + 1);
        for (int y = firstRow; y <= lastRow; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(bits_ + std::ptrdiff_t{surface_.ToWidgetY(y)} * stride_);
            if (y < box.bottom + box.width || y > box.top - box.width) {
                Span(line, firstColumn, lastColumn, [&](int x) { return x - box.left; });
                continue;
            }
            const auto alongSide = [&](int) { return y - box.bottom; };
            Span(line, firstColumn, std::min(leftEnd, lastColumn), alongSide);
            Span(line, std::max(rightStart, firstColumn), lastColumn, alongSide);
        }
    }

private:
    template <class Along>
    void Span(QRgb* line, int from, int to, Along along)
    {
        for (int x = from; x <= to; ++x) {
            if (DashDrawn(pen_.Style, along(x)))
                line[x] = pen_.Mode == pmInvert ? (line[x] ^ 0x00FFFFFFu) : (colour_ | 0xFF000000u);
        }
    }

    ImageWidget& surface_;
    QImage& image_;
    uchar* bits_;
    qsizetype stride_;
    const TPen& pen_;
    QRgb colour_;
};

QRect WidgetStrip(const ImageWidget& surface, int left, int bottom, int right, int top)
{
    return QRect(QPoint(left, surface.ToWidgetY(top)), QPoint(right, surface.ToWidgetY(bottom)));
}

}

TCanvas::TCanvas(ImageWidget& surface) : surface_(surface) {}

void TCanvas::Box(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const Outline box{std::min(left, right), std::max(left, right), std::min(top, bottom), std::max(top, bottom),
                      std::max(1, Pen.Width)};
    OutlinePainter(surface_, Pen).Draw(box);
    // Only the four edge strips are repainted, never the picture inside them.
    const int w = box.width - 1;
    surface_.Touched(WidgetStrip(surface_, box.left, box.top - w, box.right, box.top));
    surface_.Touched(WidgetStrip(surface_, box.left, box.bottom, box.right, box.bottom + w));
    surface_.Touched(WidgetStrip(surface_, box.left, box.bottom, box.left + w, box.top));
    surface_.Touched(WidgetStrip(surface_, box.right - w, box.bottom, box.right, box.top));
}
