/*
 * Checks how left-button drags on the main window's preview image select a scan area. They draw an
 * inverted dashed rubber band, set the four area texts and `Quorix.scanArea` on release, and leave
 * a frame in the palette's highlight colour. A double click reloads `preview.bmp` and clears the
 * selection. The fixture loads a generated picture into the image and leaves the state the Preview
 * command would leave. Helpers take `Corner` points measured from the bottom-left, send `QTest`
 * mouse events at them and compare what the surface paints against the picture. Each case in the
 * table-driven test is undone by a double click before the next one runs.
 */
#include "ModalAnswer.h"
#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "TForm1.h"
#include "controls/ImageWidget.h"
#include "controls/TBitmap.h"
#include "controls/TButton.h"
#include "controls/TCanvas.h"
#include "controls/TImage.h"
#include "controls/TTabbedNotebook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QPalette>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A highlight colour that no palette ships, so the frame shows where its colour comes from.
const QColor kHighlight(0x12, 0xAB, 0x34);

// Blocks of different colours: an inverted pixel never matches its neighbour's
// original, and the blocks survive the stretch to the control's height.
QImage TestPicture(int width, int height)
{
    // Channels step every 10 pixels, so neighbouring 10 x 10 blocks differ. For example, (25, 3)
    // takes block (2, 0) and gives qRgb(74, 0, 58).
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x / 10) * 37 % 256, (y / 10) * 53 % 256, ((x + y) / 10) * 29 % 256));
    }
    return picture;
}

// A single flat colour, used as the expected image after a reload and as a black reference.
QImage Solid(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Pixels of the shown image that differ from the reference.
int Differences(const QImage& shown, const QImage& reference)
{
    // Walks only the shown image's size, so the reference must be at least that large in both
    // directions.
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            count += shown.pixel(x, y) != reference.pixel(x, y);
    }
    return count;
}

// A point with x from the left and y from the bottom of the control, as the area values use. At()
// flips it to widget rows.
struct Corner {
    int x, y;
};

// The main window with a 430 x 592 preview loaded from scanimage's folder, as
// the Preview command leaves it, on the "Scan" page.
class PreviewAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous palette is kept so TearDown can restore it, and the frame colour is not
        // carried into other tests.
        QPalette palette = QApplication::palette();
        previousPalette_ = palette;
        palette.setColor(QPalette::Highlight, kHighlight);
        QApplication::setPalette(palette);

        // The form and its image exist only once the window is shown, so the assertion and page
        // switch come after Show().
        window_.Show();
        ASSERT_NE(Form(), nullptr);
        Form()->TabbedNotebook1->SetPageIndex(0);
        ASSERT_TRUE(QDir(window_.StartDir().path()).mkdir("sane"));
        // The trailing slash matters because PreviewFile() appends the file name directly.
        Quorix.scanimageDir = window_.StartPath("sane").toStdString() + "/";
        LoadPreview(TestPicture(430, 592));
        // Set after the load, as the Preview command leaves it; drags are refused while this is
        // false (see NoDragBeforeAPreview).
        Quorix.previewLoaded = true;
        Form()->ScanButton->SetEnabled(false);
        picture_ = Shown();
        // The control is two rows taller than the 592-row picture, so rows 592 and 593 lie above
        // the picture (used by the "top row" case).
        ASSERT_EQ(picture_.size(), QSize(430, 594));
    }

    // Restores the palette changed in SetUp.
    void TearDown() override { QApplication::setPalette(previousPalette_); }

    TForm1* Form() const { return window_.Form(); }
    TImage& Image() const { return *Form()->Image1; }
    ImageWidget& Surface() const { return Image().Surface(); }

    QString PreviewFile() const { return QString::fromStdString(Quorix.scanimageDir.str() + "preview.bmp"); }

    void WritePreview(const QImage& picture) const { ASSERT_TRUE(picture.save(PreviewFile(), "BMP")); }

    // Writes the file first because the bitmap is loaded from disk, then runs pending events so
    // the new picture is painted before any grab.
    void LoadPreview(const QImage& picture)
    {
        WritePreview(picture);
        Image().Bitmap().LoadFromFile(PreviewFile().toStdString());
        QCoreApplication::processEvents();
    }

    // What the image shows, rendered through its paint event.
    QImage Shown() const { return Surface().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Flips y against the surface height. On the 594-row control, Corner {100, 500} becomes widget
    // point (100, 93).
    QPoint At(Corner c) const { return {c.x, Surface().height() - 1 - c.y}; }
    QRgb ShownAt(const QImage& shown, Corner c) const { return shown.pixel(At(c)); }
    QRgb PictureAt(Corner c) const { return picture_.pixel(At(c)); }

    void Press(Corner c, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(&Surface(), button, {}, At(c)); }
    void Move(Corner c) { QTest::mouseMove(&Surface(), At(c)); }
    void Release(Corner c, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(&Surface(), button, {}, At(c));
    }
    // A press and release precede the double-click event, as with a real pointer. The final
    // release ends the sequence so no button is left held.
    void DoubleClick(Corner c)
    {
        Press(c);
        Release(c);
        QTest::mouseDClick(&Surface(), Qt::LeftButton, {}, At(c));
        Release(c);
    }
    // Runs pending events after the release so that repaints it triggers are done before the
    // caller grabs the surface.
    void Drag(Corner from, const std::vector<Corner>& moves, Corner to)
    {
        Press(from);
        for (Corner c : moves)
            Move(c);
        Release(to);
        QCoreApplication::processEvents();
    }

    static std::vector<std::string> Texts()
    {
        // Read as strings so the tests compare what the user sees, not a converted number.
        return {Quorix.areaLeft.str(), Quorix.areaTop.str(), Quorix.areaWidth.str(), Quorix.areaHeight.str()};
    }

    static void ExpectArea(const TScanArea& expected)
    {
        EXPECT_EQ(Quorix.scanArea.left, expected.left);
        EXPECT_EQ(Quorix.scanArea.top, expected.top);
        EXPECT_EQ(Quorix.scanArea.right, expected.right);
        EXPECT_EQ(Quorix.scanArea.bottom, expected.bottom);
    }

    // The window is given a help page by file name and content.
    QuorixWindow window_{{{"Quorix.HLP", "<html><body>Help</body></html>"}}};
    QPalette previousPalette_;
    QImage picture_;
};

// One drag to replay: press point, intermediate moves, release point, expected texts, and expected
// area as {left, top, right, bottom} in Corner units.
struct DragCase {
    const char* name;
    Corner from;
    std::vector<Corner> moves;
    Corner release;
    std::vector<std::string> texts;
    TScanArea area;
};

TEST_F(PreviewAreaTest, ReleaseSelectsTheAreaOfTheLastMove)
{
    // In these expectations each text is half a pixel count, and the top is measured down from the
    // picture's top row. In the worked example, left 100/2 = 50, top (592 - 500)/2 = 46, width
    // (300 - 100)/2 = 100, height (500 - 200)/2 = 150. Out-of-range points clamp to the picture,
    // so (-30, 700) becomes (0, 592).
    const std::vector<DragCase> cases = {
        {"worked example", {100, 500}, {{150, 400}, {300, 200}}, {300, 200}, {"50", "46", "100", "150"},
         {100, 500, 300, 200}},
        {"release away from the last move", {100, 500}, {{300, 200}}, {20, 30}, {"50", "46", "100", "150"},
         {100, 500, 300, 200}},
        {"dragged and released outside the image", {420, 10}, {{200, 300}, {-30, 700}}, {-30, 700},
         {"0", "0", "210", "291"}, {0, 592, 420, 10}},
        {"from the control's top row above the picture", {100, 593}, {{200, 300}}, {200, 300},
         {"50", "0", "50", "146"}, {100, 592, 200, 300}},
        {"pointer back on the start keeps the previous rectangle", {100, 500}, {{300, 200}, {100, 500}},
         {100, 500}, {"50", "46", "100", "150"}, {100, 500, 300, 200}},
        {"press and release without a move", {250, 250}, {}, {250, 250}, {"0", "296", "0", "0"}, {0, 0, 0, 0}},
    };
    // Every case ends with a double click away from the area, which must clear the selection.
    // Otherwise the next drag would be refused (see NoDragWhileAnAreaIsSelected).
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(c.from, c.moves, c.release);
        EXPECT_TRUE(Quorix.areaSelected);
        EXPECT_FALSE(Image().MouseCapture());
        EXPECT_EQ(Texts(), c.texts);
        ExpectArea(c.area);
        DoubleClick({5, 5});
        ASSERT_FALSE(Quorix.areaSelected);
    }
}

TEST_F(PreviewAreaTest, CaptureIsOnOnlyWhileDragging)
{
    // Capture is taken on the press itself, before any move.
    Press({100, 100});
    EXPECT_TRUE(Image().MouseCapture());
    Move({200, 200});
    EXPECT_TRUE(Image().MouseCapture());
    Release({200, 200});
    EXPECT_FALSE(Image().MouseCapture());
}

TEST_F(PreviewAreaTest, Button2NeverStartsEndsOrClearsAnything)
{
    Press({100, 100}, Qt::RightButton);
    Move({200, 300});
    Release({200, 300}, Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Quorix.areaSelected);
    EXPECT_FALSE(Image().MouseCapture());
    EXPECT_EQ(Differences(Shown(), picture_), 0);

    // Held and released during a button-1 drag, it leaves the drag alone.
    Press({100, 500});
    Move({200, 300});
    Press({200, 300}, Qt::RightButton);
    Release({200, 300}, Qt::RightButton);
    EXPECT_TRUE(Image().MouseCapture());
    Move({300, 200});
    Release({300, 200});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"50", "46", "100", "150"}));

    // Its double click does not clear the selection.
    QTest::mouseDClick(&Surface(), Qt::RightButton, {}, At({10, 10}));
    Release({10, 10}, Qt::RightButton);
    EXPECT_TRUE(Quorix.areaSelected);
    ExpectArea({100, 500, 300, 200});
}

TEST_F(PreviewAreaTest, NoDragWhileAnAreaIsSelected)
{
    Drag({100, 500}, {{300, 200}}, {300, 200});
    const QImage framed = Shown();

    // With an area already selected, a second drag must neither capture nor repaint, so the texts,
    // area and framed image all stay unchanged.
    Drag({10, 10}, {{50, 60}, {400, 580}}, {400, 580});
    EXPECT_FALSE(Image().MouseCapture());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"50", "46", "100", "150"}));
    ExpectArea({100, 500, 300, 200});
    EXPECT_EQ(Differences(Shown(), framed), 0);
}

TEST_F(PreviewAreaTest, NoDragBeforeAPreview)
{
    Quorix.previewLoaded = false;
    Drag({10, 10}, {{50, 60}, {400, 580}}, {400, 580});
    EXPECT_FALSE(Quorix.areaSelected);
    EXPECT_FALSE(Image().MouseCapture());
    // The texts keep the values of the whole 430 x 592 picture (430/2 = 215, 592/2 = 296).
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0", "0", "215", "296"}));
    EXPECT_EQ(Differences(Shown(), picture_), 0);
}

TEST_F(PreviewAreaTest, FrameIsTwoPixelsOfTheHighlightAndTheRestIsThePicture)
{
    // Moves that overshoot in both directions still end with the area set by the last move, from
    // (100, 500) to (300, 200).
    Drag({100, 500}, {{50, 50}, {400, 580}, {300, 200}}, {300, 200});
    const QImage shown = Shown();

    int frame = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const int px = x;
            const int py = shown.height() - 1 - y;
            // "inside" is the selected rectangle including its border, and "inner" is the same
            // rectangle shrunk by two pixels on each side.
            const bool inside = px >= 100 && px <= 300 && py >= 200 && py <= 500;
            const bool inner = px >= 102 && px <= 298 && py >= 202 && py <= 498;
            if (inside && !inner) {
                ++frame;
                ASSERT_EQ(shown.pixel(x, y), kHighlight.rgb()) << px << "," << py;
            } else {
                ASSERT_EQ(shown.pixel(x, y), picture_.pixel(x, y)) << px << "," << py;
            }
        }
    }
    // The top and bottom bands are each 2 rows of 201 pixels, and the side bands are each 2
    // columns of 301 - 4 = 297 pixels. That gives 804 + 1188 = 1992, equal to 201 x 301 - 197 x
    // 297.
    EXPECT_EQ(frame, 2 * 201 * 2 + 2 * 297 * 2);
}

TEST_F(PreviewAreaTest, BandInvertsALongDashOnePixelWideUntilTheFirstFrame)
{
    // The first pass runs before any frame has been drawn and expects a one-pixel band. The second
    // pass, after a frame was drawn and cleared by a double click, expects an extra inner pixel.
    // The width argument selects which expectation holds.
    const auto expectBand = [this](int width) {
        SCOPED_TRACE(width);
        Press({100, 200});
        Move({300, 400});
        const QImage shown = Shown();
        // XOR with 0x00FFFFFF flips the three colour channels and leaves alpha, matching an
        // inverting pen.
        const auto inverted = [&](Corner c) { return ShownAt(shown, c) == (PictureAt(c) ^ 0x00FFFFFFu); };
        const auto untouched = [&](Corner c) { return ShownAt(shown, c) == PictureAt(c); };
        // Along each edge from the corner: 8 pixels drawn, 4 left out.
        EXPECT_TRUE(inverted({100, 200}));
        EXPECT_TRUE(inverted({107, 200}));
        EXPECT_TRUE(untouched({108, 200}));
        EXPECT_TRUE(untouched({111, 200}));
        EXPECT_TRUE(inverted({112, 200}));
        EXPECT_TRUE(inverted({300, 207}));
        EXPECT_TRUE(untouched({300, 208}));
        EXPECT_TRUE(inverted({104, 400}));
        EXPECT_EQ(inverted({104, 399}), width == 2);
        EXPECT_EQ(inverted({101, 204}), width == 2);
        EXPECT_TRUE(untouched({102, 204}));
        EXPECT_TRUE(untouched({200, 300}));
        Release({300, 400});
    };

    expectBand(1);
    DoubleClick({5, 5});
    // The double click must restore the bare picture, so the second band is checked against the
    // same reference.
    ASSERT_EQ(Differences(Shown(), picture_), 0);
    expectBand(2);
}

TEST_F(PreviewAreaTest, EachMoveRepaintsOnlyTheStripsOfTheBands)
{
    // Records the region of every paint event the surface receives while installed, without
    // consuming the events.
    struct PaintRecorder : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                regions.push_back(static_cast<QPaintEvent*>(event)->region());
            return false;
        }
        std::vector<QRegion> regions;
    } recorder;

    Press({100, 200});
    Move({300, 400});
    QCoreApplication::processEvents();
    // Installed only after the first band is on screen, so just the repaints for the second move
    // are counted.
    Surface().installEventFilter(&recorder);
    Move({310, 420});
    QCoreApplication::processEvents();
    Surface().removeEventFilter(&recorder);

    // The old band's four edges and the new one's, each a strip one pixel wide.
    ASSERT_EQ(recorder.regions.size(), 8u);
    QRegion painted;
    for (const QRegion& region : recorder.regions) {
        ASSERT_EQ(region.rectCount(), 1);
        EXPECT_EQ(std::min(region.boundingRect().width(), region.boundingRect().height()), 1);
        painted += region;
    }
    EXPECT_FALSE(painted.contains(At({200, 300})));
    EXPECT_FALSE(painted.contains(At({101, 201})));
    EXPECT_TRUE(painted.contains(At({100, 200})));
    EXPECT_TRUE(painted.contains(At({300, 400})));
    EXPECT_TRUE(painted.contains(At({310, 420})));
}

TEST_F(PreviewAreaTest, ClickDrawsTheFrameAgainAfterARepaint)
{
    Drag({100, 500}, {{300, 200}}, {300, 200});
    const QImage framed = Shown();
    ASSERT_GT(Differences(framed, picture_), 0);

    // A full repaint shows only the picture, so the frame is gone until something draws it again.
    Image().Repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(Differences(Shown(), picture_), 0);

    // A click inside a selected area does not start a new drag. It draws the frame again, matching
    // the earlier grab pixel for pixel.
    QTest::mouseClick(&Surface(), Qt::LeftButton, {}, At({250, 250}));
    QCoreApplication::processEvents();
    EXPECT_EQ(Differences(Shown(), framed), 0);
    EXPECT_TRUE(Quorix.areaSelected);
}

TEST_F(PreviewAreaTest, ClickWithoutASelectionDrawsNothing)
{
    Quorix.previewLoaded = false;
    QTest::mouseClick(&Surface(), Qt::LeftButton, {}, At({250, 250}));
    QCoreApplication::processEvents();
    EXPECT_EQ(Differences(Shown(), picture_), 0);
}

TEST_F(PreviewAreaTest, DoubleClickReloadsThePreviewAndClearsTheSelection)
{
    Drag({100, 500}, {{300, 200}}, {300, 200});
    const QRgb fresh = qRgb(200, 30, 60);
    // The file on disk now holds a different picture, so a reload can be told apart from the one
    // already shown.
    WritePreview(Solid(430, 592, fresh));

    DoubleClick({250, 250});
    QCoreApplication::processEvents();

    // Compared against a 594-row solid image because the 2 rows above the 592-row picture also
    // show the fresh colour.
    EXPECT_EQ(Differences(Shown(), Solid(430, 594, fresh)), 0);
    EXPECT_FALSE(Quorix.areaSelected);
    EXPECT_TRUE(Quorix.previewLoaded);
    ExpectArea({0, 0, 0, 0});
    EXPECT_TRUE(Form()->ScanButton->Enabled());
    // The area is cleared, but the texts keep the last selection's values until a new drag sets
    // them.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"50", "46", "100", "150"}));

    // Ready again: a new drag starts.
    Drag({0, 0}, {{430, 592}}, {430, 592});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0", "0", "215", "296"}));
}

TEST_F(PreviewAreaTest, DoubleClickOnAReadyPreviewEndsReady)
{
    DoubleClick({250, 250});
    EXPECT_FALSE(Quorix.areaSelected);
    EXPECT_TRUE(Form()->ScanButton->Enabled());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0", "296", "0", "0"}));
    Drag({100, 500}, {{300, 200}}, {300, 200});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"50", "46", "100", "150"}));
}

TEST_F(PreviewAreaTest, DoubleClickWithoutTheFileChangesNothingAndReports)
{
    Drag({100, 500}, {{300, 200}}, {300, 200});
    const QImage framed = Shown();
    ASSERT_TRUE(QFile::remove(PreviewFile()));

    // Answers the next modal box with its "&No" button, so the error dialog closes without ending
    // the window.
    ModalAnswer answer(ModalAnswer::PressButton("&No"));
    DoubleClick({250, 250});
    QCoreApplication::processEvents();

    ASSERT_EQ(answer.Count(), 1);
    // Only the first box is inspected, after the count confirms exactly one appeared.
    EXPECT_EQ(answer.Titles().front(), "Critical Error");
    EXPECT_TRUE(answer.Texts().front().startsWith("TStream open error exception"));
    EXPECT_FALSE(window_.EndedWith().has_value());
    EXPECT_TRUE(Quorix.areaSelected);
    EXPECT_TRUE(Quorix.previewLoaded);
    ExpectArea({100, 500, 300, 200});
    // The Scan button stays disabled because the reload failed and the selection was kept.
    EXPECT_FALSE(Form()->ScanButton->Enabled());
    EXPECT_EQ(Differences(Shown(), framed), 0);
}

// A picture narrower and lower than the control: a press beyond its far edges
// and a drag back towards the origin still gives a rubber band that erases
// itself and an area inside the picture.
TEST_F(PreviewAreaTest, DragFromBeyondASmallerPictureStaysInsideIt)
{
    LoadPreview(TestPicture(300, 400));
    picture_ = Shown();
    // The last move returns to (350, 450), which lies outside the 300 x 400 picture. Clamping
    // makes the area the single point (300, 400), and the texts read left 300/2 = 150 with zero
    // top, width and height.
    Drag({420, 590}, {{380, 550}, {350, 450}, {100, 150}, {350, 450}}, {350, 450});

    EXPECT_EQ(Texts(), (std::vector<std::string>{"150", "0", "0", "0"}));
    ExpectArea({300, 400, 300, 400});
    // Only the frame (a dot at the picture's corner) differs from the picture.
    EXPECT_LE(Differences(Shown(), picture_), 1);
}

// An image that holds no picture shows black; an outline the canvas inverts on
// it is drawn on black, and inverting it again leaves black everywhere.
TEST(ImageWithoutPictureTest, AnOutlineInvertedTwiceLeavesItBlack)
{
    QuorixWindow window{{{"Quorix.HLP", "<html><body>Help</body></html>"}}};
    window.Show();
    ASSERT_NE(window.Form(), nullptr);
    window.Form()->TabbedNotebook1->SetPageIndex(0);
    TImage& image = *window.Form()->Image1;
    // Starts from an image with no picture loaded, which must paint black.
    ASSERT_TRUE(image.Bitmap().Empty());
    ImageWidget& surface = image.Surface();
    const auto shown = [&surface] { return surface.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage black = Solid(surface.width(), surface.height(), qRgb(0, 0, 0));
    ASSERT_EQ(shown(), black);

    TCanvas& canvas = image.Canvas();
    canvas.Pen.Mode = pmInvert;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;
    // The outline spans x 10..50 and y 20..100, which is 41 columns and 81 rows. Its border holds
    // 2 x 41 + 2 x 79 = 240 pixels.
    canvas.Box(10, 100, 50, 20);
    const QImage drawn = shown();
    const auto at = [&surface](int x, int y) { return QPoint(x, surface.height() - 1 - y); };
    EXPECT_EQ(drawn.pixel(at(10, 20)), qRgb(255, 255, 255));
    EXPECT_EQ(drawn.pixel(at(50, 100)), qRgb(255, 255, 255));
    EXPECT_EQ(drawn.pixel(at(30, 60)), qRgb(0, 0, 0));
    EXPECT_EQ(Differences(drawn, black), 2 * 41 + 2 * 79);

    // Inverting the same outline a second time returns every border pixel to black.
    canvas.Box(10, 100, 50, 20);
    EXPECT_EQ(shown(), black);
}

}
