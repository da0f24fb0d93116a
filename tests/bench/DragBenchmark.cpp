#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "TForm1.h"
#include "controls/ImageWidget.h"
#include "controls/TBitmap.h"
#include "controls/TImage.h"
#include "controls/TTabbedNotebook.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The main window on the "Scan" page with a 430 x 592 preview loaded, as the
// Preview command leaves it.
class PreviewWindow {
public:
    PreviewWindow() : window_{{{"Quorix.HLP", "<html><body>Help</body></html>"}}}
    {
        window_.Show();
        window_.Form()->TabbedNotebook1->SetPageIndex(0);
        QDir(window_.StartDir().path()).mkdir("sane");
        Quorix.scanimageDir = window_.StartPath("sane").toStdString() + "/";
        const QString preview = QString::fromStdString(Quorix.scanimageDir.str() + "preview.bmp");
        Picture().save(preview, "BMP");
        Image().Bitmap().LoadFromFile(preview.toStdString());
        Quorix.previewLoaded = true;
        QCoreApplication::processEvents();
    }

    ImageWidget& Surface() const { return Image().Surface(); }
    TImage& Image() const { return *window_.Form()->Image1; }
    QPoint At(int x, int y) const { return {x, Surface().height() - 1 - y}; }

    // A fresh drag: press, then the first band.
    void StartDrag(int x, int y, int toX, int toY)
    {
        Quorix.areaSelected = false;
        Image().Repaint();
        QTest::mousePress(&Surface(), Qt::LeftButton, {}, At(x, y));
        Move(toX, toY);
    }

    // One move of the drag and the repaint it asks for.
    void Move(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, At(x, y), Surface().mapToGlobal(At(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Surface(), &move);
        QCoreApplication::processEvents();
    }

    void EndDrag(int x, int y)
    {
        QTest::mouseRelease(&Surface(), Qt::LeftButton, {}, At(x, y));
        QCoreApplication::processEvents();
    }

private:
    static QImage Picture()
    {
        QImage picture(430, 592, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        }
        return picture;
    }

    QuorixWindow window_;
};

// Each iteration moves the pointer one pixel, back and forth, on a drag from
// (left, bottom): the old band is inverted away, the new one drawn, and the
// touched strips are repainted.
void DragMove(benchmark::State& state, PreviewWindow& window, int left, int bottom, int right, int top)
{
    window.StartDrag(left, bottom, right, top);
    bool out = false;
    for (auto _ : state) {
        out = !out;
        window.Move(right + out, top + out);
    }
    window.EndDrag(right, top);
    state.counters["perimeter"] = 2.0 * ((right - left + 1) + (top - bottom + 1));
}

// The bitmap stretched over the screen copy again, then the whole image painted.
void FullRepaint(benchmark::State& state, PreviewWindow& window)
{
    for (auto _ : state) {
        window.Image().Repaint();
        window.Surface().repaint();
    }
}

// The whole image painted from the screen copy as it stands.
void FullPaint(benchmark::State& state, PreviewWindow& window)
{
    for (auto _ : state)
        window.Surface().repaint();
}

void RegisterAll(PreviewWindow& window)
{
    benchmark::RegisterBenchmark("DragMove/small_20x20", DragMove, std::ref(window), 200, 300, 219, 319);
    benchmark::RegisterBenchmark("DragMove/medium_200x280", DragMove, std::ref(window), 100, 150, 299, 429);
    benchmark::RegisterBenchmark("DragMove/near_full_426x588", DragMove, std::ref(window), 1, 1, 426, 588);
    benchmark::RegisterBenchmark("FullRepaint/bitmap_and_paint", FullRepaint, std::ref(window));
    benchmark::RegisterBenchmark("FullRepaint/paint_only", FullPaint, std::ref(window));
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    PreviewWindow window;
    RegisterAll(window);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
