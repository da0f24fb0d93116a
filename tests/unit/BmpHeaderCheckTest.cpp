/*
 * Tests BmpPixelDataCutShort, which says whether BMP bytes are shorter than their header requires.
 * Bmp builds a 14-byte file header followed by either a 12-byte core header or a 40-byte info
 * header from a Header. It then pads the result with 0x55 or cuts it to a chosen length. The
 * tables check the exact length boundary, headers that give no verdict and are let through, and
 * files made by Qt's own BMP writer.
 */
#include "controls/BmpHeaderCheck.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// These give dimensions whose byte counts go far past the 32-bit range, so the check's size
// arithmetic must not wrap into a small, passing value.
const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4 };

// The fields of a BMP header that the check reads.
struct Header {
    // By default the header describes uncompressed 24-bit pixels, with a 40-byte info header and
    // the pixels at 54 = 14 + 40.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = kRgb;
    std::uint32_t imageSize = 0;
    std::uint32_t headerSize = 40;
    std::uint32_t pixelOffset = 54;
};

// Writes the value little-endian, low byte first: 0x12345678 at a width of 4 gives the bytes 78 56
// 34 12.
void Put(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A BMP file of that header, filled or cut to the length given.
std::string Bmp(const Header& header, std::size_t length)
{
    // There is always room for the info header. A core header leaves the rest zero until resize
    // cuts or fills the bytes.
    std::string bytes(14 + 40, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, static_cast<std::uint32_t>(length), 4);
    Put(bytes, 10, header.pixelOffset, 4);
    Put(bytes, 14, header.headerSize, 4);
    // The core header holds 16-bit width and height fields, so the dimensions are cut to their low
    // two bytes.
    if (header.headerSize == 12) {
        Put(bytes, 18, static_cast<std::uint32_t>(header.width), 2);
        Put(bytes, 20, static_cast<std::uint32_t>(header.height), 2);
        Put(bytes, 22, 1, 2);
        Put(bytes, 24, header.bitsPerPixel, 2);
    } else {
        Put(bytes, 18, static_cast<std::uint32_t>(header.width), 4);
        Put(bytes, 22, static_cast<std::uint32_t>(header.height), 4);
        Put(bytes, 26, 1, 2);
        Put(bytes, 28, header.bitsPerPixel, 2);
        Put(bytes, 30, header.compression, 4);
        Put(bytes, 34, header.imageSize, 4);
    }
    // Bytes past the header are filled with 0x55 rather than zero, so an all-zero pixel area
    // cannot pass by chance.
    bytes.resize(length, '\x55');
    return bytes;
}

struct NeedCase {
    const char* what;
    Header header;
    std::size_t needed;   // the length the header asks for
};

// rowStride = ((width * bitsPerPixel + 31) / 32) * 4.
const std::vector<NeedCase> kNeedCases = {
    {"24 bits, rows of 9 bytes padded to 12", {3, 2, 24}, 54 + 12 * 2},
    {"a negative height: the rows are stored top-down", {3, -2, 24}, 54 + 12 * 2},
    {"1 bit, 33 pixels take two words", {33, 3, 1}, 54 + 8 * 3},
    {"1 bit, 32 pixels fill one word", {32, 3, 1}, 54 + 4 * 3},
    {"4 bits, 9 pixels take 36 bits", {9, 5, 4}, 54 + 8 * 5},
    {"8 bits, 5 pixels", {5, 7, 8}, 54 + 8 * 7},
    {"8 bits with a palette of 256 colours before the pixels", {5, 7, 8, kRgb, 0, 40, 54 + 1024}, 54 + 1024 + 8 * 7},
    {"32 bits, no padding", {3, 4, 32}, 54 + 12 * 4},
    {"16-bit bit fields, masks before the pixels", {3, 2, 16, kBitFields, 0, 40, 66}, 66 + 8 * 2},
    {"32-bit bit fields in a version 5 header", {2, 2, 32, kBitFields, 0, 124, 138}, 138 + 8 * 2},
    {"the old core header", {3, 2, 24, kRgb, 0, 12, 26}, 26 + 12 * 2},
    {"the old core header, top-down", {3, -2, 24, kRgb, 0, 12, 26}, 26 + 12 * 2},
    {"run-length 8 bits takes the image size", {100, 100, 8, kRle8, 300, 40, 1078}, 1078 + 300},
    {"run-length 4 bits takes the image size", {100, 100, 4, kRle4, 77, 40, 118}, 118 + 77},
    {"an offset inside the headers: the pixels follow the headers", {3, 2, 24, kRgb, 0, 40, 0}, 54 + 12 * 2},
    {"the preview's size at 24 bits", {430, 592, 24}, 54 + 1292 * 592},
};

TEST(BmpHeaderCheckTest, ExactlyTheBytesTheHeaderAsksForPassAndOneLessIsCutShort)
{
    // Worked example for the preview: 430 pixels at 24 bits are 10320 bits per row, (10320+31)/32
    // = 323 words, or 1292 bytes. The file needs 54 + 1292*592 bytes. At 1 bit, 33 pixels need
    // (33+31)/32 = 2 words, or 8 bytes per row.
    for (const NeedCase& c : kNeedCases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(BmpPixelDataCutShort(Bmp(c.header, c.needed)));
        EXPECT_FALSE(BmpPixelDataCutShort(Bmp(c.header, c.needed + 1))) << "bytes past the pixels are no fault";
        // One byte fewer than the header requires is the smallest shortage the check must catch.
        EXPECT_TRUE(BmpPixelDataCutShort(Bmp(c.header, c.needed - 1)));
    }
}

struct VerdictCase {
    const char* what;
    std::string bytes;
    bool cutShort;
};

TEST(BmpHeaderCheckTest, OnlyAHeaderThatPositivelyAsksForMoreIsRefused)
{
    // The complete 54-byte header, cut at chosen points to stop inside each part of it.
    const std::string header40 = Bmp({3, 2, 24}, 54);
    // Bytes that are not a BMP, are cut inside a header or carry a header the check does not know
    // give no verdict (false). True comes only when a readable header requires more bytes than
    // exist, including sizes far beyond any file.
    const std::vector<VerdictCase> cases = {
        {"no bytes", "", false},
        {"not a BMP file", "P6\n430 592\n255\n" + std::string(100, 'x'), false},
        {"\"BM\" and nothing else", "BM", false},
        {"cut inside the file header", header40.substr(0, 10), false},
        {"cut before the info header's sizes", header40.substr(0, 20), false},
        {"cut inside the info header, before the compression", header40.substr(0, 40), false},
        {"cut inside the core header", Bmp({3, 2, 24, kRgb, 0, 12, 26}, 26).substr(0, 22), false},
        {"a header size between the core and the info header", Bmp({3, 2, 24, kRgb, 0, 16, 30}, 54), false},
        {"an unknown compression", Bmp({3, 2, 24, kJpeg, 5000, 40, 54}, 54), false},
        {"run-length without an image size", Bmp({100, 100, 8, kRle8, 0, 40, 1078}, 1078), false},
        {"an unknown bit depth", Bmp({3, 2, 7}, 54), false},
        {"no bits per pixel", Bmp({3, 2, 0}, 54), false},
        {"a negative width", Bmp({-3, 2, 24}, 54), false},
        {"no rows", Bmp({3, 0, 24}, 54), false},
        {"no columns", Bmp({0, 2, 24}, 54), false},
        {"an offset past the end of the file", Bmp({1, 1, 24, kRgb, 0, 40, 1000}, 999), true},
        {"the largest width and height", Bmp({kMax, kMax, 32}, 54), true},
        {"the largest width, the most negative height", Bmp({kMax, kMin, 32}, 4096), true},
        {"the largest width, one row", Bmp({kMax, 1, 1}, 4096), true},
        {"the largest header size and offset", Bmp({1, 1, 24, kRgb, 0, 0xffffffffu, 0xffffffffu}, 4096), true},
        {"the largest run-length image size", Bmp({1, 1, 8, kRle8, 0xffffffffu, 40, 1078}, 4096), true},
        {"the largest core header sizes read as Qt reads them", Bmp({0x7fff, -0x8000, 24, kRgb, 0, 12, 26}, 4096),
         true},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BmpPixelDataCutShort(c.bytes), c.cutShort);
    }
}

std::string QtBmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes.toStdString();
}

// Qt's own writer at each depth that it writes: its files pass whole and are
// refused one byte short (Qt's reader takes them and fills the missing rows).
TEST(BmpHeaderCheckTest, QtsOwnBitmapsPassWholeAndAreRefusedOneByteShort)
{
    struct Case {
        const char* what;
        QImage::Format format;
        std::uint16_t bitsPerPixel;
    };
    const std::vector<Case> cases = {
        {"1 bit", QImage::Format_Mono, 1},
        {"4 bits: two colours of a palette", QImage::Format_Indexed8, 4},
        {"8 bits: grey", QImage::Format_Grayscale8, 8},
        {"24 bits", QImage::Format_RGB32, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 37 columns need padded rows at every depth; at 24 bits, 888 bits round up to 28 words,
        // or 112 bytes.
        QImage image(37, 11, c.format);
        // A palette of two colours; the case expects Qt to write this image at 4 bits per pixel.
        if (c.format == QImage::Format_Indexed8)
            image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        image.fill(1);
        const std::string whole = QtBmp(image);
        ASSERT_GE(whole.size(), 30u);
        // Byte 28 holds the low byte of the bits-per-pixel field in the info header, the same
        // place where Bmp writes it.
        EXPECT_EQ(static_cast<unsigned char>(whole[28]), c.bitsPerPixel);
        EXPECT_FALSE(BmpPixelDataCutShort(whole));
        EXPECT_TRUE(BmpPixelDataCutShort(whole.substr(0, whole.size() - 1)));
    }
}

}
