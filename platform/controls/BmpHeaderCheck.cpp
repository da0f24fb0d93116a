#include "controls/BmpHeaderCheck.h"

#include "controls/BmpFields.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// What the header says the pixels need: bytes from the pixel offset on, as
// a number of rows of a given stride, or as one length.
struct TPixelNeed {
    std::uint64_t start = 0;
    std::uint64_t stride = 0;
    std::uint64_t rows = 0;
    std::uint64_t length = 0;
};

bool KnownBitDepth(std::uint32_t bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// 64 bits: neither a width of 2^31 - 1 at 32 bits per pixel nor the
// magnitude of the most negative height can overflow.
std::uint64_t RowStride(std::int64_t width, std::uint32_t bitsPerPixel)
{
    return ((static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

std::optional<TPixelNeed> RowsNeed(std::int64_t width, std::int64_t height, std::uint32_t bitsPerPixel)
{
    if (width < 0 || !KnownBitDepth(bitsPerPixel))
        return std::nullopt;
    TPixelNeed need;
    need.stride = RowStride(width, bitsPerPixel);
    need.rows = static_cast<std::uint64_t>(std::llabs(height));
    return need;
}

// The core header's sizes are read signed, as Qt's reader reads them: for a
// height past 32767 that asks for fewer rows than reading it unsigned would.
std::optional<TPixelNeed> CoreHeaderNeed(std::string_view file)
{
    if (file.size() < kBmpFileHeaderSize + kBmpCoreHeaderSize)
        return std::nullopt;
    const auto width = static_cast<std::int16_t>(BmpU16(file, 18));
    const auto height = static_cast<std::int16_t>(BmpU16(file, 20));
    return RowsNeed(width, height, BmpU16(file, 24));
}

std::optional<TPixelNeed> InfoHeaderNeed(std::string_view file)
{
    if (file.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize)
        return std::nullopt;
    const std::uint32_t compression = BmpU32(file, 30);
    if (compression == kBmpRgb || compression == kBmpBitFields)
        return RowsNeed(BmpI32(file, 18), BmpI32(file, 22), BmpU16(file, 28));
    const std::uint32_t imageSize = BmpU32(file, 34);
    if ((compression == kBmpRle8 || compression == kBmpRle4) && imageSize != 0) {
        TPixelNeed need;
        need.length = imageSize;
        return need;
    }
    return std::nullopt;
}

std::optional<TPixelNeed> PixelNeed(std::string_view file)
{
    if (file.size() < kBmpFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const std::uint32_t headerSize = BmpU32(file, 14);
    std::optional<TPixelNeed> need;
    if (headerSize == kBmpCoreHeaderSize)
        need = CoreHeaderNeed(file);
    else if (headerSize >= kBmpInfoHeaderSize)
        need = InfoHeaderNeed(file);
    if (!need)
        return std::nullopt;
    // The pixels never start inside the headers, whatever the offset says:
    // a reader then takes them from past the headers.
    const std::uint64_t offset = BmpU32(file, 10);
    const std::uint64_t headersEnd = kBmpFileHeaderSize + headerSize;
    need->start = offset > headersEnd ? offset : headersEnd;
    return need;
}

}

bool BmpPixelDataCutShort(std::string_view file)
{
    const std::optional<TPixelNeed> need = PixelNeed(file);
    if (!need)
        return false;
    const std::uint64_t held = file.size() > need->start ? file.size() - need->start : 0;
    if (need->length > held)
        return true;
    // Divided rather than multiplied: stride * rows may pass 64 bits.
    return need->stride > 0 && need->rows > held / need->stride;
}
