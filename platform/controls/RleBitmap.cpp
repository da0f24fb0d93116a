#include "controls/RleBitmap.h"

#include "controls/BmpFields.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace {

// The second byte of a code whose first byte is 0; larger values begin an
// absolute run of that many pixels.
enum TEscape : std::uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kMove = 2 };

// What the header says of the picture, and where its codes begin.
struct TLayout {
    std::uint32_t bitsPerPixel = 0;
    std::uint64_t width = 0;
    std::uint64_t rows = 0;
    std::uint64_t stride = 0;
    std::uint64_t codesStart = 0;
};

// A pixel's place: x from the row's first pixel, y counts rows in the
// order in which the file stores them.
struct TPosition {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
};

// The codes, taken from the front; each take says whether the bytes were there.
class TCodes {
public:
    explicit TCodes(std::string_view bytes) : bytes_(bytes) {}

    bool Take(std::uint8_t& byte)
    {
        if (bytes_.empty())
            return false;
        byte = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return true;
    }

    bool Take(std::size_t count, std::string_view& taken)
    {
        if (bytes_.size() < count)
            return false;
        taken = bytes_.substr(0, count);
        bytes_.remove_prefix(count);
        return true;
    }

private:
    std::string_view bytes_;
};

// The uncompressed rows, each padded to a multiple of 4 bytes. They start as
// zeros, colour index 0: a pixel that no code sets must not keep what the
// memory held before, and index 0 is what a cleared image holds.
class TPixelRows {
public:
    TPixelRows(const TLayout& layout, char* bytes) : layout_(layout), bytes_(bytes) {}

    // Codes may move past the picture's edges; what they set there is dropped.
    void Set(const TPosition& at, std::uint8_t index)
    {
        if (at.x >= layout_.width || at.y >= layout_.rows)
            return;
        char* byte = bytes_ + at.y * layout_.stride;
        if (layout_.bitsPerPixel == 8) {
            byte[at.x] = static_cast<char>(index);
            return;
        }
        byte += at.x / 2;
        const unsigned shift = at.x % 2 == 0 ? 4 : 0;
        *byte = static_cast<char>((static_cast<unsigned char>(*byte) & ~(0x0fu << shift)) | ((index & 0x0fu) << shift));
    }

    // The pixels of a run that lie inside its row; a run is never wrapped
    // into the next row.
    std::uint64_t InsideRow(const TPosition& at, std::uint64_t count) const
    {
        if (at.y >= layout_.rows || at.x >= layout_.width)
            return 0;
        return std::min(count, layout_.width - at.x);
    }

    std::uint32_t BitsPerPixel() const { return layout_.bitsPerPixel; }

private:
    TLayout layout_;
    char* bytes_;
};

// The colour index of the i-th pixel that packed bytes hold: a byte each at
// 8 bits, two to a byte, high half first, at 4 bits.
std::uint8_t PackedIndex(std::string_view bytes, std::uint64_t i, std::uint32_t bitsPerPixel)
{
    if (bitsPerPixel == 8)
        return static_cast<std::uint8_t>(bytes[i]);
    const auto byte = static_cast<std::uint8_t>(bytes[i / 2]);
    return i % 2 == 0 ? byte >> 4 : byte & 0x0f;
}

// A run of `count` pixels that repeat the one byte: one index at 8 bits,
// two alternating ones at 4 bits.
void RepeatedRun(TPixelRows& rows, TPosition& at, std::uint8_t count, std::uint8_t value)
{
    const std::uint64_t inside = rows.InsideRow(at, count);
    for (std::uint64_t i = 0; i < inside; ++i) {
        const std::uint8_t index = rows.BitsPerPixel() == 8 ? value : i % 2 == 0 ? value >> 4 : value & 0x0f;
        rows.Set({at.x + i, at.y}, index);
    }
    at.x += count;
}

// An absolute run: `count` indices packed as the depth packs them, then a
// byte of padding when their bytes are odd, so that the next code starts on
// an even byte.
bool AbsoluteRun(TCodes& codes, TPixelRows& rows, TPosition& at, std::uint8_t count)
{
    const std::size_t packed = rows.BitsPerPixel() == 8 ? count : (count + 1u) / 2;
    std::string_view indices;
    if (!codes.Take(packed + packed % 2, indices))
        return false;
    const std::uint64_t inside = rows.InsideRow(at, count);
    for (std::uint64_t i = 0; i < inside; ++i)
        rows.Set({at.x + i, at.y}, PackedIndex(indices, i, rows.BitsPerPixel()));
    at.x += count;
    return true;
}

// A move goes on along the row and on by rows, in the order of the file's rows.
bool Move(TCodes& codes, TPosition& at)
{
    std::uint8_t dx = 0;
    std::uint8_t dy = 0;
    if (!codes.Take(dx) || !codes.Take(dy))
        return false;
    at.x += dx;
    at.y += dy;
    return true;
}

// True when the codes reach their end-of-bitmap code; the positions only
// grow, by at most 255 a code, so 64 bits never overflow.
bool DecodeCodes(TCodes codes, TPixelRows& rows)
{
    TPosition at;
    for (;;) {
        std::uint8_t count = 0;
        std::uint8_t value = 0;
        if (!codes.Take(count) || !codes.Take(value))
            return false;
        if (count > 0) {
            RepeatedRun(rows, at, count, value);
            continue;
        }
        switch (value) {
        case kEndOfLine: at = {0, at.y + 1}; break;
        case kEndOfBitmap: return true;
        case kMove:
            if (!Move(codes, at))
                return false;
            break;
        default:
            if (!AbsoluteRun(codes, rows, at, value))
                return false;
        }
    }
}

// A negative height stores the rows from the top down, for run-length codes
// as for uncompressed rows; the rows are kept in the file's order either way.
// The codes begin at the pixel offset, or past the colour table when the
// offset points into it, as a picture reader takes them.
std::optional<TLayout> LayoutOf(std::string_view file, std::uint64_t largestPixelBytes)
{
    if (!RunLengthBmp(file) || file.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize)
        return std::nullopt;
    TLayout layout;
    layout.bitsPerPixel = BmpU16(file, 28);
    if (layout.bitsPerPixel != (BmpU32(file, 30) == kBmpRle8 ? 8u : 4u))
        return std::nullopt;
    const std::int64_t width = BmpI32(file, 18);
    const std::int64_t height = BmpI32(file, 22);
    if (width <= 0 || height == 0)
        return std::nullopt;
    layout.width = static_cast<std::uint64_t>(width);
    layout.rows = static_cast<std::uint64_t>(std::llabs(height));
    layout.stride = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
    // Divided rather than multiplied: stride * rows may pass 64 bits.
    if (layout.stride > largestPixelBytes / layout.rows)
        return std::nullopt;
    const std::uint64_t coloursUsed = BmpU32(file, 46);
    const std::uint64_t colours = coloursUsed != 0 ? coloursUsed : std::uint64_t{1} << layout.bitsPerPixel;
    const std::uint64_t coloursEnd = kBmpFileHeaderSize + BmpU32(file, 14) + 4 * colours;
    layout.codesStart = std::max<std::uint64_t>(BmpU32(file, 10), coloursEnd);
    // A colour table cut short, or not even an end-of-bitmap code after it.
    if (layout.codesStart >= file.size())
        return std::nullopt;
    return layout;
}

}

bool RunLengthBmp(std::string_view file)
{
    if (file.size() < 30 + 4 || file[0] != 'B' || file[1] != 'M')
        return false;
    const std::uint32_t compression = BmpU32(file, 30);
    return BmpU32(file, 14) >= kBmpInfoHeaderSize && (compression == kBmpRle8 || compression == kBmpRle4);
}

std::optional<std::string> DecodedRunLengthBmp(std::string_view file, std::uint64_t largestPixelBytes)
{
    const std::optional<TLayout> layout = LayoutOf(file, largestPixelBytes);
    if (!layout)
        return std::nullopt;
    const std::uint64_t pixelBytes = layout->stride * layout->rows;
    std::string decoded(file.substr(0, layout->codesStart));
    decoded.resize(decoded.size() + pixelBytes, '\0');
    TPixelRows rows(*layout, decoded.data() + layout->codesStart);
    if (!DecodeCodes(TCodes(file.substr(layout->codesStart)), rows))
        return std::nullopt;
    PutBmpU32(decoded, 2, static_cast<std::uint32_t>(decoded.size()));
    PutBmpU32(decoded, 10, static_cast<std::uint32_t>(layout->codesStart));
    PutBmpU32(decoded, 30, kBmpRgb);
    PutBmpU32(decoded, 34, static_cast<std::uint32_t>(pixelBytes));
    return decoded;
}
