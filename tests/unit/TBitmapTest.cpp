#include "RunLengthFiles.h"
#include "TestFiles.h"
#include "controls/ComponentWidgets.h"
#include "controls/TBitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// An 8-bit picture of one colour index, of the size given.
std::string IndexedBitmap(int width, int height, int index)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours.push_back(qRgb(i, i, 255 - i));
    image.setColorTable(colours);
    image.fill(index);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes.toStdString();
}

// The codes below set a run of 10 pixels at the bottom left and, 20 pixels
// along and 5 rows up from its end, a run of 4; then the bitmap ends, rows
// before its top.
int ExpectedIndex(int x, int rowFromBottom)
{
    if (rowFromBottom == 0 && x < 10)
        return 3;
    return rowFromBottom == 5 && x >= 30 && x < 34 ? 5 : 0;
}

// Qt's reader decodes run-length codes into an image that it does not clear,
// so where the codes set nothing it showed the memory of an earlier picture
// of the same size. Each picture here is loaded after two others of its size,
// whose memory is free again by then.
TEST(TBitmapTest, PixelsThatRunLengthCodesLeaveUnsetShowColourIndexZeroAfterOtherPictures)
{
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    struct Case {
        const char* what;
        std::uint16_t bitsPerPixel;
        std::string codes;
    };
    const std::vector<Case> cases = {
        {"RLE8", 8, Codes({10, 3, 0, 2, 20, 5, 4, 5, 0, 0, 0, 1})},
        {"RLE4", 4, Codes({10, 0x33, 0, 2, 20, 5, 4, 0x55, 0, 0, 0, 1})},
    };
    const TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunLengthFile file;
        file.width = kWidth;
        file.height = kHeight;
        file.bitsPerPixel = c.bitsPerPixel;
        file.codes = c.codes;
        WriteFile(folder / "earlier.bmp", IndexedBitmap(kWidth, kHeight, 9));
        WriteFile(folder / "later.bmp", IndexedBitmap(kWidth, kHeight, 11));
        WriteFile(folder / "codes.bmp", RunLengthFileBytes(file));

        TBitmap bitmap;
        bitmap.LoadFromFile((folder / "earlier.bmp").string());
        bitmap.LoadFromFile((folder / "later.bmp").string());
        bitmap.LoadFromFile((folder / "codes.bmp").string());

        const QImage& picture = ImageOf(bitmap);
        ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
        int wrong = 0;
        std::string firstWrong;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int index = ExpectedIndex(x, kHeight - 1 - y);
                if (picture.pixel(x, y) == RunLengthColour(index))
                    continue;
                if (wrong++ == 0)
                    firstWrong = "pixel " + std::to_string(x) + ", " + std::to_string(y) + " is not index " +
                        std::to_string(index) + "'s colour";
            }
        }
        EXPECT_EQ(wrong, 0) << firstWrong;
    }
}

}
