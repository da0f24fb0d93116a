/*
 * Drives the main form in-process to check that a rectangle dragged on the preview becomes the
 * area that is scanned. Each test previews through SANE's test device, drags with the mouse in the
 * preview's own coordinates, then scans with the save dialog answered. The first test puts in
 * place a scanimage that records its arguments and reads the area from the command; the second
 * lets the test device scan and measures the picture from its PNM header.
 */
#include "ModalAnswer.h"
#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "ScanFixture.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "controls/ComponentWidgets.h"
#include "controls/ImageWidget.h"
#include "controls/TBitmap.h"
#include "controls/TButton.h"
#include "controls/TImage.h"
#include "controls/TTabbedNotebook.h"

#include <QImage>
#include <QPalette>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Arguments = std::vector<std::string>;

struct PnmSize {
    int width = 0;
    int height = 0;
};

// The size in a PNM header: magic, then width and height, with "#" comments
// allowed between the fields.
PnmSize SizeOfPnm(const std::string& content)
{
    // Fields are read separated by whitespace, and a field starting with "#" drops the rest of its
    // line. For "P6\n# note\n430 592\n255\n" the magic is skipped, "# note" is dropped and the
    // result is 430 by 592. With fewer than two numbers the size is 0 by 0, and a field that is
    // not a number makes std::stoi throw.
    std::istringstream in(content);
    std::string field;
    std::vector<int> numbers;
    in >> field;
    while (numbers.size() < 2 && in >> field) {
        if (field.front() == '#') {
            std::getline(in, field);
            continue;
        }
        numbers.push_back(std::stoi(field));
    }
    return numbers.size() == 2 ? PnmSize{numbers[0], numbers[1]} : PnmSize{};
}

// The window in a start folder of its own, with SANE's test device behind the
// real scanimage and the converter stand-in.
class AreaScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The found flags are set before the window shows and CHECKFOUND runs, so the form starts
        // as though a URI was given and both programs were found.
        scanner_.UseIn(StartDir());
        Quorix.uriGiven = true;
        Quorix.scanimageFound = true;
        Quorix.ncvrtFound = true;
        window_.Show();
        Form()->CHECKFOUND();
        Form()->TabbedNotebook1->SetPageIndex(0);
    }

    TForm1* Form() const { return window_.Form(); }
    ImageWidget& Surface() const { return Form()->Image1->Surface(); }
    std::string StartDir() const { return PhysicalPath(window_.StartDir().path().toStdString()) + "/"; }
    std::string Dir() const { return dir_.Path().string() + "/"; }
    // Turns a point counted from the bottom-left into widget coordinates: on a surface 600 pixels
    // high, At(100, 500) is (100, 99).
    QPoint At(int x, int y) const { return {x, Surface().height() - 1 - y}; }
    // RGB32, so that pixel values compare directly with the palette's rgb().
    QImage Shown() const { return Surface().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void Preview()
    {
        ModalAnswer answer(ModalAnswer::Accept());
        ASSERT_TRUE(Form()->PreViewButton->Enabled());
        QTest::mouseClick(WidgetOf(*Form()->PreViewButton), Qt::LeftButton);
        ASSERT_EQ(answer.Count(), 0) << answer.Texts().join(" | ").toStdString();
        ASSERT_TRUE(Quorix.previewLoaded);
    }

    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&Surface(), Qt::LeftButton, {}, At(from.x(), from.y()));
        // A move at the midpoint comes between press and release, so the surface sees the drag
        // travel before it reaches its end point.
        QTest::mouseMove(&Surface(), At((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        QTest::mouseMove(&Surface(), At(to.x(), to.y()));
        QTest::mouseRelease(&Surface(), Qt::LeftButton, {}, At(to.x(), to.y()));
    }

    void Scan(const std::string& outputFile)
    {
        ModalAnswer answer(SaveAsAndConfirm(QString::fromStdString(outputFile)));
        ASSERT_TRUE(Form()->ScanButton->Enabled());
        QTest::mouseClick(WidgetOf(*Form()->ScanButton), Qt::LeftButton);
        ASSERT_EQ(answer.Titles().size(), 2) << answer.Texts().join(" | ").toStdString();
        EXPECT_EQ(answer.Texts().back().toStdString(), "Scan completed and saved to file:\n" + outputFile);
    }

    // Declared before window_ and so built first; dir_ keeps the scan output apart from the start
    // folder.
    RealScanner scanner_{NCONVERT_STANDIN};
    QuorixWindow window_{{{"Quorix.HLP", "<html><body>Help</body></html>"}}};
    TestFolder dir_;
};

TEST_F(AreaScanTest, TheScanCommandCarriesTheDraggedArea)
{
    Preview();
    const QImage preview = Shown();
    EXPECT_EQ(Form()->Image1->Bitmap().Width(), 430);
    EXPECT_EQ(Form()->Image1->Bitmap().Height(), 592);
    QSet<QRgb> colours;
    // Every tenth pixel of the middle row is sampled; more than three colours means the device's
    // pattern was drawn rather than a blank preview.
    for (int x = 0; x < preview.width(); x += 10)
        colours.insert(preview.pixel(x, preview.height() / 2));
    EXPECT_GT(colours.size(), 3) << "the device's colour pattern is not shown";

    Drag({100, 500}, {300, 200});
    EXPECT_TRUE(Quorix.areaSelected);
    EXPECT_EQ(Shown().pixel(At(100, 500)), Surface().palette().color(QPalette::Highlight).rgb());

    // The scan goes to a scanimage that records what it was given.
    fs::create_directories(Dir() + "fake bin");
    const std::string record = Dir() + "scanimage.record";
    Quorix.scanimagePath = WriteFakeScanimage(Dir() + "fake bin/scanimage", record);
    Scan(Dir() + "area.pnm");

    const auto scanimage = ReadRecord(record);
    ASSERT_TRUE(scanimage);
    // The drag of 200 by 300 pixels arrives as -x 100 and -y 150, with its corner given by -l and
    // -t, all at 100 dpi.
    EXPECT_EQ(scanimage->arguments, (Arguments{"-d", "test", "--mode", "color", "-l", "50", "-t", "46", "-x", "100",
                                               "-y", "150", "--resolution", "100"}));
    EXPECT_EQ(SizeOfPnm(ReadFile(Dir() + "area.pnm")).width, 2);
}

TEST_F(AreaScanTest, TheTestDeviceScansTheDraggedArea)
{
    Preview();
    Drag({100, 500}, {300, 200});
    ASSERT_TRUE(Quorix.areaSelected);

    Scan(Dir() + "area.pnm");

    // 100 x 150 mm at 100 dpi; the device rounds the edges to its own grid.
    const PnmSize size = SizeOfPnm(ReadFile(Dir() + "area.pnm"));
    // 100 mm at 100 dpi is 100 / 25.4 × 100 ≈ 394 pixels, and 150 mm is ≈ 591; the tolerance of 2
    // allows for the device's rounding.
    EXPECT_NEAR(size.width, 394, 2);
    EXPECT_NEAR(size.height, 591, 2);
}

}
