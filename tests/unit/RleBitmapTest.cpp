/*
 * Checks DecodedRunLengthBmp, which turns a BMP file whose pixels are RLE8 or RLE4 coded into a
 * BMP file that is not run-length coded, and RunLengthBmp, which tells whether bytes form such a
 * file. Test files are described as RunLengthFile values and made into bytes by RunLengthFileBytes
 * and Codes. DecodedPicture loads each decoded result with QImage after checking that it is
 * neither run-length coded nor cut short. The cases cover whole code streams, every cut of them,
 * header fields patched by WithField, and a pixel-byte limit judged from the header. Where every
 * pixel is set, Qt's own BMP reader is the reference.
 */
#include "RunLengthFiles.h"
#include "controls/BmpHeaderCheck.h"
#include "controls/RleBitmap.h"
#include "controls/TBitmap.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// The picture that a reader makes of the decoded file; nothing when the file
// was refused.
std::optional<QImage> DecodedPicture(const std::string& file, std::uint64_t largestPixelBytes = TBitmap::kLargestFile)
{
    // A refused file gives nullopt, so a caller can only test has_value on it.
    const std::optional<std::string> decoded = DecodedRunLengthBmp(file, largestPixelBytes);
    if (!decoded)
        return std::nullopt;
    // The decoded bytes must not be run-length coded and must not be cut short, so QImage reads
    // them as plain pixels.
    EXPECT_FALSE(RunLengthBmp(*decoded));
    EXPECT_FALSE(BmpPixelDataCutShort(*decoded));
    QImage picture;
    // EXPECT is used because gtest's ASSERT macros only work in functions returning void; a failed
    // load leaves an empty QImage, which the caller's comparisons then catch.
    EXPECT_TRUE(picture.loadFromData(QByteArray::fromStdString(*decoded), "BMP"));
    return picture;
}

// The colour indices of the picture, a hexadecimal digit a pixel, top row first.
Rows IndexRows(const QImage& picture)
{
    Rows rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x)
            row += "0123456789abcdef"[picture.pixelIndex(x, y) & 0x0f];
        rows.push_back(row);
    }
    return rows;
}

// Only width, height and codes are set; bitsPerPixel, sizeInHeader and offsetShift keep
// RunLengthFile's defaults, and Rle4 changes bitsPerPixel alone.
RunLengthFile Rle8(std::int32_t width, std::int32_t height, std::string codes)
{
    RunLengthFile file;
    file.width = width;
    file.height = height;
    file.codes = std::move(codes);
    return file;
}

RunLengthFile Rle4(std::int32_t width, std::int32_t height, std::string codes)
{
    RunLengthFile file = Rle8(width, height, std::move(codes));
    file.bitsPerPixel = 4;
    return file;
}

struct WholeCase {
    const char* what;
    RunLengthFile file;   // codes that end with their end-of-bitmap code
    Rows pixels;          // top row first
    // Only cases with this flag set are compared to Qt's reader, because a pixel no code sets has
    // no value both readers must agree on.
    bool setsEvery;       // every pixel set by a code
};

// Traced: 4,1 sets four pixels of index 1, 0,0 ends the line, 2,2 and 2,3 set two 2s and two 3s,
// and 0,1 ends the bitmap; rows go bottom-up, so top first the picture is "2233", "1111".
const RunLengthFile kRunsAndEnds = Rle8(4, 2, Codes({4, 1, 0, 0, 2, 2, 2, 3, 0, 1}));
// 0,3 is an absolute run of the three bytes 1, 2, 3, followed by one padding byte 0 to reach an
// even length; then 2,4 sets two 4s and 0,1 ends the bitmap, giving "12344".
const RunLengthFile kOddAbsolute = Rle8(5, 1, Codes({0, 3, 1, 2, 3, 0, 2, 4, 0, 1}));
// 5,0x12 sets five pixels alternating the high and the low nibble: 1, 2, 1, 2, 1.
const RunLengthFile kRle4Run = Rle4(5, 1, Codes({5, 0x12, 0, 1}));
// The bottom row comes first: 0,3 with 0x12 0x30 gives 1 2 3, then 2,0xff gives f f, and 0,0
// leaves the sixth pixel at 0, so "123ff0". The 5-pixel run takes 3 bytes, 0x89 0xab 0xc0, and a
// padding byte, then 1,0xdd adds one d, giving "89abcd".
const RunLengthFile kRle4Absolute = Rle4(6, 4,
                                         Codes({0, 3, 0x12, 0x30, 2, 0xff, 0, 0,            // 3 pixels in 2 bytes
                                                0, 4, 0x45, 0x67, 2, 0xff, 0, 0,            // 4 pixels in 2 bytes
                                                0, 5, 0x89, 0xab, 0xc0, 0, 1, 0xdd, 0, 0,   // 3 bytes, a padding
                                                0, 6, 0xde, 0xf1, 0x23, 0, 0, 1}));         // 3 bytes, a padding
// 1,5 sets column 0 of the bottom row; the move 0,2,2,1 goes 2 columns right and 1 row up, to
// column 3 of row 1; 1,6 sets that pixel, so top first the rows are "0000", "0006", "5000".
const RunLengthFile kMove = Rle8(4, 3, Codes({1, 5, 0, 2, 2, 1, 1, 6, 0, 1}));

// The first row of the codes is the picture's bottom row, unless the height is negative.
const std::vector<WholeCase> kWholeCases = {
    {"RLE8: runs and ends of line", kRunsAndEnds, {"2233", "1111"}, true},
    {"RLE8: an absolute run of odd length, its padding, then a run", kOddAbsolute, {"12344"}, true},
    {"RLE8: an absolute run of even length has no padding", Rle8(4, 1, Codes({0, 4, 4, 3, 2, 1, 0, 1})), {"4321"},
     true},
    {"RLE8: the longest runs", Rle8(510, 1, Codes({255, 5, 0, 255}) + std::string(255, '\x06') + Codes({0, 0, 1})),
     {std::string(255, '5') + std::string(255, '6')}, true},
    {"RLE4: a run alternates the two halves of its byte", kRle4Run, {"12121"}, true},
    {"RLE4: absolute runs of 3, 4, 5 and 6 pixels, padded where their bytes are odd", kRle4Absolute,
     {"def123", "89abcd", "4567ff", "123ff0"}, false},
    {"RLE4: a run after a move to an odd column", Rle4(5, 1, Codes({0, 2, 1, 0, 3, 0x56, 1, 0x70, 0, 1})),
     {"05657"}, false},
    {"a move leaves the pixels that it passes at index 0", kMove, {"0000", "0006", "5000"}, false},
    {"an early end of line leaves the rest of the row at index 0", Rle8(4, 2, Codes({2, 7, 0, 0, 4, 8, 0, 1})),
     {"8888", "7700"}, false},
    {"an early end of the bitmap leaves the rows after it at index 0", Rle8(4, 3, Codes({4, 9, 0, 1})),
     {"0000", "0000", "9999"}, false},
    {"a run past the row's end is cut there, never wrapped", Rle8(3, 2, Codes({5, 1, 0, 0, 3, 2, 0, 1})),
     {"222", "111"}, true},
    {"codes moved past the right edge and past the last row set nothing",
     Rle8(3, 2, Codes({0, 2, 5, 0, 2, 4, 0, 0, 3, 1, 0, 2, 0, 9, 2, 5, 0, 0, 0, 2, 200, 200, 3, 6, 0, 1})),
     {"111", "000"}, false},
    {"a negative height: the first row is the top row", Rle8(3, -2, Codes({3, 1, 0, 0, 3, 2, 0, 1})),
     {"111", "222"}, true},
};

// Each case is built once with the header's image-size field filled and once with it 0, so
// decoding must not depend on that field.
TEST(RleBitmapTest, WholeCodesAreDecodedIntoEveryPixelTheySetAndIndexZeroElsewhere)
{
    for (const WholeCase& c : kWholeCases) {
        for (const bool sizeInHeader : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (sizeInHeader ? ", image size given" : ", image size 0"));
            RunLengthFile file = c.file;
            file.sizeInHeader = sizeInHeader;
            const std::string bytes = RunLengthFileBytes(file);
            // Confirms that the builder really made a run-length file before its decoding is
            // judged.
            ASSERT_TRUE(RunLengthBmp(bytes));
            const std::optional<QImage> picture = DecodedPicture(bytes);
            ASSERT_TRUE(picture.has_value());
            EXPECT_EQ(picture->format(), QImage::Format_Indexed8);
            EXPECT_EQ(IndexRows(*picture), c.pixels);
            // The colour table must come through decoding, checked at entries 0 and 15 against
            // RunLengthColour.
            EXPECT_EQ(picture->color(0), RunLengthColour(0));
            EXPECT_EQ(picture->color(15), RunLengthColour(15));
        }
    }
}

// Where the codes set every pixel, Qt's own reading of them is the reference.
TEST(RleBitmapTest, CodesThatSetEveryPixelGiveWhatQtsOwnReaderMakesOfThem)
{
    for (const WholeCase& c : kWholeCases) {
        // Cases that leave pixels unset are skipped, because there Qt's reading is no reference.
        if (!c.setsEvery)
            continue;
        SCOPED_TRACE(c.what);
        const std::string bytes = RunLengthFileBytes(c.file);
        QImage qtsOwn;
        ASSERT_TRUE(qtsOwn.loadFromData(QByteArray::fromStdString(bytes), "BMP"));
        const std::optional<QImage> picture = DecodedPicture(bytes);
        ASSERT_TRUE(picture.has_value());
        // QImage equality compares the whole image, so format, size and pixels must all match Qt's
        // reading.
        EXPECT_EQ(*picture, qtsOwn);
    }
}

TEST(RleBitmapTest, CodesCutShortOfTheirEndOfBitmapAreRefused)
{
    struct Case {
        const char* what;
        RunLengthFile whole;
        std::size_t cutAt;   // the codes kept
    };
    const std::vector<Case> cases = {
        {"the last byte missing", kRunsAndEnds, kRunsAndEnds.codes.size() - 1},
        {"every row ended, but no end-of-bitmap code", kRunsAndEnds, kRunsAndEnds.codes.size() - 2},
        {"before the first code", kRunsAndEnds, 0},
        {"inside a run's code", kRunsAndEnds, 1},
        {"inside an absolute run", kOddAbsolute, 4},
        {"before the padding of an odd absolute run", kOddAbsolute, 5},
        {"inside a move", kMove, 5},
        {"RLE4: inside a run's code", kRle4Run, 1},
        {"RLE4: inside an absolute run", kRle4Absolute, 20},
        {"RLE4: before the padding of an odd absolute run", kRle4Absolute, 21},
        {"half of the rows, each ended", Rle8(2, 4, Codes({2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 0, 1})), 8},
    };
    for (const Case& c : cases) {
        for (const bool sizeInHeader : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (sizeInHeader ? ", image size given" : ", image size 0"));
            RunLengthFile file = c.whole;
            file.sizeInHeader = sizeInHeader;
            // The whole file must load first, so that the refusal below comes from the cut alone.
            EXPECT_TRUE(DecodedPicture(RunLengthFileBytes(file)).has_value()) << "the whole codes load";
            file.codes.resize(c.cutAt);
            const std::string cut = RunLengthFileBytes(file);
            // The header's sizes do not flag the cut file, so the refusal must come from the
            // decoder walking the codes and finding no end-of-bitmap code.
            EXPECT_FALSE(BmpPixelDataCutShort(cut)) << "the header alone does not tell";
            EXPECT_FALSE(DecodedRunLengthBmp(cut, TBitmap::kLargestFile).has_value());
        }
    }
}

TEST(RleBitmapTest, EveryCutOfWholeCodesIsRefused)
{
    for (const WholeCase& c : kWholeCases) {
        SCOPED_TRACE(c.what);
        // Every proper prefix is tried, from the empty one up to one byte short; only the whole
        // codes end with their 0,1 code.
        for (std::size_t kept = 0; kept < c.file.codes.size(); ++kept) {
            SCOPED_TRACE("bytes of the codes kept: " + std::to_string(kept));
            RunLengthFile file = c.file;
            file.codes.resize(kept);
            EXPECT_FALSE(DecodedRunLengthBmp(RunLengthFileBytes(file), TBitmap::kLargestFile).has_value());
        }
    }
}

struct VerdictCase {
    const char* what;
    std::string bytes;
    bool decoded;
};

// Writes value little-endian over width bytes starting at at, as BMP header fields are stored; for
// example value 4 with width 2 at 28 writes 04 00 into the bits-per-pixel field. It requires at +
// width to lie within the file.
std::string WithField(const std::string& file, std::size_t at, std::uint32_t value, std::size_t width = 4)
{
    std::string bytes = file;
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

TEST(RleBitmapTest, OnlyAWholeRunLengthPictureIsDecoded)
{
    const std::string whole = RunLengthFileBytes(kRunsAndEnds);
    RunLengthFile offsetInTable = kRunsAndEnds;
    // offsetShift moves the header's pixel-data offset away from where the codes really start: -20
    // points into the colour table and 3 points past its end.
    offsetInTable.offsetShift = -20;
    RunLengthFile offsetPastTable = kRunsAndEnds;
    offsetPastTable.offsetShift = 3;
    // The offsets used follow the BMP layout: 10 pixel-data offset, 14 info header size, 18 width,
    // 22 height, 28 bits per pixel, 46 colours used. A 14-byte file header, a 40-byte info header
    // and 16 four-byte colours end at byte 118, so keeping 54 + 64 - 1 bytes cuts the table by one
    // byte.
    const std::vector<VerdictCase> cases = {
        {"whole", whole, true},
        {"bytes past the end-of-bitmap code", whole + Codes({4, 5, 0, 0}), true},
        {"an offset into the colour table: the codes follow the table", RunLengthFileBytes(offsetInTable), true},
        {"an offset past the colour table", RunLengthFileBytes(offsetPastTable), true},
        {"an offset past the file's end", WithField(whole, 10, static_cast<std::uint32_t>(whole.size())), false},
        {"the colour table cut short", whole.substr(0, 54 + 4 * 16 - 1), false},
        {"cut inside the info header", whole.substr(0, 50), false},
        {"RLE8 at 4 bits", WithField(whole, 28, 4, 2), false},
        {"RLE4 at 8 bits", WithField(RunLengthFileBytes(kRle4Run), 28, 8, 2), false},
        {"no columns", WithField(whole, 18, 0), false},
        {"a negative width", WithField(whole, 18, static_cast<std::uint32_t>(-4)), false},
        {"no rows", WithField(whole, 22, 0), false},
        {"more colours than the file holds", WithField(whole, 46, 100), false},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QImage> picture = DecodedPicture(c.bytes);
        EXPECT_EQ(picture.has_value(), c.decoded);
        if (picture) {
            // Each accepted variant must show kRunsAndEnds' picture, so trailing bytes and shifted
            // offsets change nothing.
            EXPECT_EQ(IndexRows(*picture), (Rows{"2233", "1111"}));
        }
    }
}

TEST(RleBitmapTest, OnlyRunLengthCodingCountsAsRunLength)
{
    const std::string rle8 = RunLengthFileBytes(kRunsAndEnds);
    const std::vector<std::pair<const char*, std::string>> others = {
        {"no bytes", ""},
        {"not a BMP file", "P6\n4 2\n255\n" + std::string(24, 'x')},
        {"cut before the compression", rle8.substr(0, 33)},
        {"uncompressed", WithField(rle8, 30, 0)},
        {"bit fields", WithField(rle8, 30, 3)},
        {"the old core header, whose place of the compression holds 1", WithField(WithField(rle8, 14, 12), 30, 1)},
    };
    // The compression field takes bytes 30 to 33, so 34 bytes are enough to tell, while the
    // 33-byte cut in the list is refused.
    EXPECT_TRUE(RunLengthBmp(rle8.substr(0, 34)));
    EXPECT_TRUE(RunLengthBmp(RunLengthFileBytes(kRle4Run)));
    // Compression 0 means uncompressed and 3 means bit fields; with the 12-byte core header, bytes
    // 30 to 33 are not a compression field, so a 1 there does not count as RLE8.
    for (const auto& [what, bytes] : others) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(RunLengthBmp(bytes));
        EXPECT_FALSE(DecodedRunLengthBmp(bytes, TBitmap::kLargestFile).has_value());
    }
}

// The pixels' room is judged from the header before any is made: rows of
// width rounded up to 4 bytes, times the rows.
TEST(RleBitmapTest, PixelsThatWouldTakeMoreThanTheLimitAreRefusedBeforeAnyIsMade)
{
    const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* what;
        RunLengthFile file;
        std::uint64_t pixelBytes;
    };
    const std::vector<Case> cases = {
        {"RLE8, 5 x 3", Rle8(5, 3, Codes({0, 1})), 8 * 3},
        {"RLE4, 9 x 3", Rle4(9, 3, Codes({0, 1})), 8 * 3},
        {"RLE8 top-down, 4 x 3", Rle8(4, -3, Codes({0, 1})), 4 * 3},
        {"the preview's size", Rle8(430, 592, Codes({0, 1})), 432 * 592},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = RunLengthFileBytes(c.file);
        EXPECT_TRUE(DecodedPicture(bytes, c.pixelBytes).has_value());
        // One byte below the exact need is refused, so the limit is inclusive and exact.
        EXPECT_FALSE(DecodedRunLengthBmp(bytes, c.pixelBytes - 1).has_value());
    }
    EXPECT_TRUE(DecodedPicture(RunLengthFileBytes(Rle8(430, 592, Codes({0, 1})))).has_value())
        << "a preview passes the program's own limit";
    // These sizes have products far past any limit, and the height INT32_MIN has no positive
    // counterpart in 32 bits; each must be refused from the header without any pixels being made.
    for (const RunLengthFile& huge : {Rle8(kMax, kMax, Codes({0, 1})), Rle8(kMax, kMin, Codes({0, 1})),
                                      Rle4(kMax, 1, Codes({0, 1})), Rle8(1, kMax, Codes({0, 1}))}) {
        SCOPED_TRACE(std::to_string(huge.width) + " x " + std::to_string(huge.height));
        EXPECT_FALSE(DecodedRunLengthBmp(RunLengthFileBytes(huge), TBitmap::kLargestFile).has_value());
    }
}

}
