/*
 * Drives the real scanimage, using SANE's test device, through the program's window, then checks
 * the preview image, the PNM files written and the boxes shown. Before each test the fixture opens
 * the start folder and the output folder to everyone, points the scanner at the start folder,
 * selects mode index 0 and unchecks the viewer. Each test sets the area and resolution on the
 * shared Quorix state and queues answers to modal boxes with ModalAnswer. It then calls DOSCAN
 * with 'P' for a preview or 'S' for a scan and reads back what scanimage wrote with ReadPnm.
 */
#include "PrivateMounts.h"
#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "ScanFixture.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "controls/ComponentWidgets.h"
#include "controls/TBitmap.h"
#include "controls/TButton.h"
#include "controls/TCheckBox.h"
#include "controls/TImage.h"
#include "controls/TRadioGroup.h"
#include "system/PathOps.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keeps a scan file's first two bytes, the PNM magic, next to the image Qt decodes from the same
// file.
struct TPnm {
    std::string kind;   // "P5" grey, "P6" colour
    QImage image;
};

TPnm ReadPnm(const std::string& path)
{
    // The file is read twice: once as raw bytes for the two-character kind, and once through
    // QImage for the pixels, so an unreadable file gives a null image.
    return {ReadFile(path).substr(0, 2), QImage(QString::fromStdString(path))};
}

// The test device's colour pattern has many colours; a failed or blank scan has one or two.
int ColoursIn(const QImage& image)
{
    QSet<QRgb> colours;
    // Only every seventh pixel is sampled in each direction. A 430 x 592 bitmap costs 62 x 85
    // lookups, which is enough to tell the pattern from a flat image.
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    }
    // The number of distinct sampled colours; an empty image gives 0.
    return colours.size();
}

// The real scanimage with SANE's test device and the converter stand-in,
// driven through the real window.
class ScanimageTest : public ::testing::Test {
protected:
    // Each test starts from the same mode, colour at index 0, and with the viewer unchecked, so a
    // scan opens no viewer window.
    void SetUp() override
    {
        OpenToEveryone(StartDir());
        OpenToEveryone(out_.Path());
        scanner_.UseIn(StartDir());
        Form()->ModeRadioGroup->SetItemIndex(0);
        Form()->ViewerCheckBox->SetChecked(false);
    }

    TForm1* Form() const { return window_.Form(); }
    // Both this and CurrentFolder end in a slash, and this one goes through PhysicalPath, so the
    // two compare equal as strings once the program is back in its start folder.
    std::string StartDir() const { return PhysicalPath(window_.StartDir().path().toStdString()) + "/"; }
    std::string Output(const std::string& name) const { return (out_ / name).string(); }
    std::string CurrentFolder() const { return fs::current_path().string() + "/"; }

    QuorixWindow window_;
    RealScanner scanner_ {NCONVERT_STANDIN};
    // The folder that receives the tests' scan files; because it holds nothing else, directory
    // listings can count what a failed scan left behind.
    TestFolder out_;
};

TEST_F(ScanimageTest, APreviewLoadsTheTestPatternIntoTheImage)
{
    window_.Show();
    Form()->PreViewButton->SetEnabled(true);
    // Accept answers any box. A count of zero afterwards means the preview showed none, and the
    // streamed texts show what appeared if one did.
    ModalAnswer answer(ModalAnswer::Accept());
    QTest::mouseClick(WidgetOf(*Form()->PreViewButton), Qt::LeftButton);

    EXPECT_EQ(answer.Count(), 0) << answer.Texts().join(" | ").toStdString();
    ASSERT_TRUE(Quorix.previewLoaded);
    // The bitmap is 430 x 592 while the scanned file is 846 x 1165, so the preview is shown
    // reduced, not at file size.
    EXPECT_EQ(Form()->Image1->Bitmap().Width(), 430);
    EXPECT_EQ(Form()->Image1->Bitmap().Height(), 592);
    EXPECT_GT(ColoursIn(ImageOf(Form()->Image1->Bitmap())), 8);

    // Colour at 100 dpi over the whole 215 x 296 mm.
    const TPnm scanned = ReadPnm(scanner_.ScanimageFolder() + "preview.pnm");
    EXPECT_EQ(scanned.kind, "P6");
    // 215 mm / 25.4 x 100 dpi = 846.4, giving 846, and 296 mm gives 1165.3, giving 1165, because
    // the device rounds down.
    EXPECT_EQ(scanned.image.size(), QSize(846, 1165));
    EXPECT_EQ(Quorix.scanimageDir.str(), scanner_.ScanimageFolder());
    EXPECT_EQ(CurrentFolder(), StartDir());
}

// Debian's scanimage lives in /usr/bin, where an ordinary user may not write:
// the preview is made in the user's cache folder.
TEST_F(ScanimageTest, DebiansScanimageWorksForAnOrdinaryUser)
{
    scanner_.UseIn(StartDir(), RealScanner::kSystemScanimage);
    const std::string workDir = scanner_.CacheHome() + "quorix/";
    ModalAnswer answer(ModalAnswer::Accept());
    {
        // OrdinaryUser lives only inside the braces, so it ends before the checks below.
        OrdinaryUser user;
        ASSERT_TRUE(user.Ok());
        // This is the test's precondition: the user cannot write beside scanimage, so the preview
        // has to land in the cache folder.
        ASSERT_FALSE(DirectoryWritable("/usr/bin/"));
        Form()->DOSCAN('P');
    }
    EXPECT_EQ(answer.Count(), 0) << answer.Texts().join(" | ").toStdString();
    ASSERT_TRUE(Quorix.previewLoaded);
    EXPECT_EQ(Form()->Image1->Bitmap().Width(), 430);
    EXPECT_EQ(Form()->Image1->Bitmap().Height(), 592);
    EXPECT_EQ(Quorix.scanimageDir.str(), workDir);
    EXPECT_EQ(QImage(QString::fromStdString(workDir + "preview.pnm")).size(), QSize(846, 1165));
    EXPECT_EQ(CurrentFolder(), StartDir());
}

struct TScanCase {
    std::string what;
    int modeIndex;
    bool areaSelected;
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    std::string resolution;
    std::string kind;
    QSize size;   // millimetres / 25.4 x dpi, rounded down by the device
};

TEST_F(ScanimageTest, AScanWritesAPnmOfTheChosenSize)
{
    // The grey case gives 50 mm / 25.4 x 100 = 196.9, so 196, and 60 mm gives 236.2, so 236. At 50
    // dpi, 215 mm gives 423.2, so 423, and 50 mm gives 98.4, so 98.
    const std::vector<TScanCase> cases = {
        {"colour, whole bed", 0, false, "0", "0", "215", "296", "100", "P6", QSize(846, 1165)},
        {"grey, an area", 1, true, "10", "20", "50", "60", "100", "P5", QSize(196, 236)},
        {"colour, an area at 50 dpi", 0, true, "0", "100", "215", "50", "50", "P6", QSize(423, 98)},
    };
    for (const TScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        Form()->ModeRadioGroup->SetItemIndex(c.modeIndex);
        Quorix.areaSelected = c.areaSelected;
        Quorix.areaLeft = c.left;
        Quorix.areaTop = c.top;
        Quorix.areaWidth = c.width;
        Quorix.areaHeight = c.height;
        Quorix.scanRes = c.resolution;
        // The name depends only on the mode index, so the first and third cases write to the same
        // file.
        const std::string output = Output("scan " + std::to_string(c.modeIndex) + ".pnm");

        ModalAnswer answer(SaveAsAndConfirm(QString::fromStdString(output)));
        Form()->DOSCAN('S');

        ASSERT_FALSE(answer.Texts().isEmpty());
        // Only the last box is checked, so earlier boxes such as an overwrite question do not
        // matter.
        EXPECT_EQ(answer.Texts().constLast().toStdString(), "Scan completed and saved to file:\n" + output);
        const TPnm scanned = ReadPnm(output);
        EXPECT_EQ(scanned.kind, c.kind);
        EXPECT_EQ(scanned.image.size(), c.size);
        EXPECT_EQ(CurrentFolder(), StartDir());
    }
}

TEST_F(ScanimageTest, LineArtIsRefusedByTheTestDeviceAndTheEarlierFileStays)
{
    const std::string output = Output("earlier.pnm");
    WriteFile(output, "an earlier scan");
    // Mode index 2 is the line-art mode, which the test device rejects.
    Form()->ModeRadioGroup->SetItemIndex(2);

    ModalAnswer answer(SaveAsAndConfirm(QString::fromStdString(output)));
    Form()->DOSCAN('S');

    ASSERT_FALSE(answer.Texts().isEmpty());
    const std::string box = answer.Texts().constLast().toStdString();
    EXPECT_EQ(answer.Titles().constLast(), QStringLiteral("Error"));
    // rfind with position 0 returns 0 only when the text starts with the given prefix.
    EXPECT_EQ(box.rfind("The scan failed: scanimage ended with exit status 1.\n", 0), 0u) << box;
    EXPECT_NE(box.find("scanimage: setting of option --mode failed (Invalid argument)"), std::string::npos) << box;
    EXPECT_FALSE(answer.Texts().join("|").contains(QStringLiteral("Scan completed")));
    EXPECT_EQ(ReadFile(output), "an earlier scan");
    EXPECT_EQ(fs::directory_iterator(out_.Path())->path().filename(), "earlier.pnm");
    // Exactly one entry is left, earlier.pnm, so the failed scan left no other file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(out_.Path()), fs::directory_iterator()), 1);
}

// Debian's scanimage ends with status 0 even when its writes fail. Here it
// writes into a pipe, and the full disk is met by the writer of the output
// file, which keeps the earlier scan byte for byte.
TEST_F(ScanimageTest, AFullDiskKeepsTheEarlierScanAndSaysSo)
{
    const std::string folder = Output("small");
    fs::create_directory(folder);
    OpenToEveryone(folder);
    // The scan needs a 64k file system; when one cannot be made, the test is skipped with the
    // reason rather than failing.
    SmallFileSystem small(folder, "64k");
    if (!small.Problem().empty())
        GTEST_SKIP() << small.Problem();
    const std::string output = folder + "/keep.pnm";

    // An earlier scan of about 38 KB, which the file system holds.
    Quorix.areaSelected = true;
    Quorix.areaLeft = "0";
    Quorix.areaTop = "0";
    Quorix.areaWidth = "25";
    // 25 x 33 mm at 100 dpi gives 98 x 129 pixels, and 98 x 129 x 3 bytes is 37926, which fits in
    // 64k.
    Quorix.areaHeight = "33";
    {
        ModalAnswer answer(SaveAsAndConfirm(QString::fromStdString(output)));
        Form()->DOSCAN('S');
        ASSERT_EQ(answer.Texts().constLast().toStdString(), "Scan completed and saved to file:\n" + output);
    }
    const std::string earlier = ReadFile(output);
    // The earlier file must be large enough that a truncated or replaced file could not pass as
    // the same bytes.
    ASSERT_GT(earlier.size(), 30000u);
    ASSERT_EQ(ReadPnm(output).image.size(), QSize(98, 129));

    // The whole bed takes almost 3 MB.
    Quorix.areaSelected = false;
    ModalAnswer answer(SaveAsAndConfirm(QString::fromStdString(output)));
    // 846 x 1165 x 3 bytes is 2956770, far beyond the small file system.
    Form()->DOSCAN('S');

    ASSERT_FALSE(answer.Texts().isEmpty());
    EXPECT_EQ(answer.Titles().constLast(), QStringLiteral("Error"));
    EXPECT_EQ(answer.Texts().constLast().toStdString(),
              "The scan failed: the output file could not be saved:\n" + output
                  + "\nNo space left on device\nAn earlier file of that name is left unchanged.");
    EXPECT_FALSE(answer.Texts().join("|").contains(QStringLiteral("Scan completed")));
    EXPECT_EQ(ReadFile(output), earlier);
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "keep.pnm");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(CurrentFolder(), StartDir());
}

// The configuration that scripts/run gives the demo.
TEST_F(ScanimageTest, TheDemoConfigurationDrawsTheColourPatternOnTheWholeBed)
{
    ScopedEnvironment demo;
    demo.Set("SANE_CONFIG_DIR", QUORIX_SOURCE_DIR "/scripts/demo/sane");
    // At 25 dpi, 215 mm / 25.4 x 25 = 211.6, so 211, and 296 mm gives 291.3, so 291.
    Quorix.scanRes = "25";
    const std::string output = Output("demo.pnm");

    ModalAnswer answer(SaveAsAndConfirm(QString::fromStdString(output)));
    Form()->DOSCAN('S');

    const TPnm scanned = ReadPnm(output);
    EXPECT_EQ(scanned.kind, "P6");
    EXPECT_EQ(scanned.image.size(), QSize(211, 291));
    EXPECT_GT(ColoursIn(scanned.image), 8);
}

}
