#include "controls/BmpHeaderCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

enum TCompression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// What the header says the pixels need: bytes from the pixel offset on, as
// a number of rows of a given stride, or as one length.
struct TPixelNeed {
    std::uint64_t start = 0;
    std::uint64_t stride = 0;
    std::uint64_t rows = 0;
    std::uint64_t length = 0;
};

// BMP numbers are little-endian, whatever the machine.
std::uint32_t Unsigned(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t U32(std::string_view bytes, std::size_t at)
{
    return Unsigned(bytes, at, 4);
}

std::uint16_t U16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(Unsigned(bytes, at, 2));
}

std::int32_t I32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::int32_t>(U32(bytes, at));
}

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
    if (file.size() < kFileHeaderSize + kCoreHeaderSize)
        return std::nullopt;
    const auto width = static_cast<std::int16_t>(U16(file, 18));
    const auto height = static_cast<std::int16_t>(U16(file, 20));
    return RowsNeed(width, height, U16(file, 24));
}

std::optional<TPixelNeed> InfoHeaderNeed(std::string_view file)
{
    if (file.size() < kFileHeaderSize + kInfoHeaderSize)
        return std::nullopt;
    const std::uint32_t compression = U32(file, 30);
    if (compression == kRgb || compression == kBitFields)
        return RowsNeed(I32(file, 18), I32(file, 22), U16(file, 28));
    const std::uint32_t imageSize = U32(file, 34);
    if ((compression == kRle8 || compression == kRle4) && imageSize != 0) {
        TPixelNeed need;
        need.length = imageSize;
        return need;
    }
    return std::nullopt;
}

std::optional<TPixelNeed> PixelNeed(std::string_view file)
{
    if (file.size() < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const std::uint32_t headerSize = U32(file, 14);
    std::optional<TPixelNeed> need;
    if (headerSize == kCoreHeaderSize)
        need = CoreHeaderNeed(file);
    else if (headerSize >= kInfoHeaderSize)
        need = InfoHeaderNeed(file);
    if (!need)
        return std::nullopt;
    // The pixels never start inside the headers, whatever the offset says:
    // a reader then takes them from past the headers.
    const std::uint64_t offset = U32(file, 10);
    const std::uint64_t headersEnd = kFileHeaderSize + headerSize;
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
