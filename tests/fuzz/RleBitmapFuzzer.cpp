#include "FuzzSupport.h"
#include "controls/BmpFields.h"
#include "controls/RleBitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The decoder of run-length BMP files, on any bytes. The file's header and
// codes are read here a second time, by the format's rules, into one colour
// index a pixel; the decoder must give a result exactly when that reading
// finds a whole picture, with the same headers and those pixels. Bytes after
// the end-of-bitmap code change nothing, codes cut before it give nothing, and
// the limit is met to the byte.
//
// Input: the file, as it is.

namespace {

// Small enough that every input decodes quickly, large enough for the seeds.
constexpr std::uint64_t kLargestPixelBytes = std::uint64_t{1} << 16;

// The fields that the decoder writes anew: file size, pixel offset,
// compression and image size.
constexpr std::size_t kRewrittenFields[] = {2, 10, 30, 34};
constexpr std::size_t kHeightField = 22;

struct THeader {
    std::uint32_t bitsPerPixel = 0;
    std::uint64_t width = 0;
    std::uint64_t rows = 0;
    std::uint64_t stride = 0;
    std::uint64_t codesStart = 0;
};

std::uint32_t BitsOfCoding(std::uint32_t compression)
{
    if (compression == kBmpRle8)
        return 8;
    return compression == kBmpRle4 ? 4 : 0;
}

// The picture that the header announces, when it is one that may be decoded
// within the limit. The codes begin at the pixel offset, or after the colour
// table when the offset points into the headers or the table.
std::optional<THeader> HeaderOf(std::string_view file)
{
    if (file.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize || file.substr(0, 2) != "BM" ||
        BmpU32(file, 14) < kBmpInfoHeaderSize)
        return std::nullopt;
    THeader header;
    header.bitsPerPixel = BitsOfCoding(BmpU32(file, 30));
    const std::int64_t width = BmpI32(file, 18);
    const std::int64_t height = BmpI32(file, kHeightField);
    if (header.bitsPerPixel == 0 || BmpU16(file, 28) != header.bitsPerPixel || width <= 0 || height == 0)
        return std::nullopt;
    header.width = static_cast<std::uint64_t>(width);
    header.rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    header.stride = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    if (header.stride * header.rows > kLargestPixelBytes)
        return std::nullopt;
    const std::uint64_t coloursUsed = BmpU32(file, 46);
    const std::uint64_t colours = coloursUsed != 0 ? coloursUsed : std::uint64_t{1} << header.bitsPerPixel;
    header.codesStart = std::max<std::uint64_t>(BmpU32(file, 10), kBmpFileHeaderSize + BmpU32(file, 14) + 4 * colours);
    return header;
}

// What the codes draw: one index a pixel, row by row in the file's order,
// and where their end-of-bitmap code ends.
struct TDrawing {
    std::vector<std::uint8_t> indices;
    std::uint64_t codesEnd = 0;
};

class TPen {
public:
    TPen(const THeader& header, TDrawing& drawing) : header_(header), drawing_(drawing) {}

    void Draw(std::uint8_t index)
    {
        if (x_ < header_.width && y_ < header_.rows)
            drawing_.indices[y_ * header_.width + x_] = index;
        ++x_;
    }
    void NextLine()
    {
        x_ = 0;
        ++y_;
    }
    void Move(std::uint8_t dx, std::uint8_t dy)
    {
        x_ += dx;
        y_ += dy;
    }

private:
    const THeader& header_;
    TDrawing& drawing_;
    std::uint64_t x_ = 0;
    std::uint64_t y_ = 0;
};

std::uint8_t ByteAt(std::string_view file, std::uint64_t at)
{
    return static_cast<std::uint8_t>(file[at]);
}

// At 4 bits a byte holds two indices, the high half first.
std::uint8_t HalfOf(std::uint8_t byte, std::uint64_t i)
{
    return i % 2 == 0 ? byte >> 4 : byte & 0x0f;
}

// The i-th of the indices that the bytes from `at` on hold.
std::uint8_t IndexAt(std::string_view file, std::uint64_t at, std::uint64_t i, std::uint32_t bitsPerPixel)
{
    return bitsPerPixel == 8 ? ByteAt(file, at + i) : HalfOf(ByteAt(file, at + i / 2), i);
}

// The codes read by the format's rules; nothing when the file ends before
// their end-of-bitmap code.
std::optional<TDrawing> DrawingOf(std::string_view file, const THeader& header)
{
    TDrawing drawing;
    drawing.indices.assign(header.width * header.rows, 0);
    TPen pen(header, drawing);
    std::uint64_t at = header.codesStart;
    const auto has = [&](std::uint64_t count) { return at <= file.size() && file.size() - at >= count; };
    while (has(2)) {
        const std::uint8_t first = ByteAt(file, at);
        const std::uint8_t second = ByteAt(file, at + 1);
        at += 2;
        if (first > 0) {
            for (std::uint64_t i = 0; i < first; ++i)
                pen.Draw(header.bitsPerPixel == 8 ? second : HalfOf(second, i));
        } else if (second == 0) {
            pen.NextLine();
        } else if (second == 1) {
            drawing.codesEnd = at;
            return drawing;
        } else if (second == 2) {
            if (!has(2))
                return std::nullopt;
            pen.Move(ByteAt(file, at), ByteAt(file, at + 1));
            at += 2;
        } else {
            const std::uint64_t bytes = header.bitsPerPixel == 8 ? second : (second + 1u) / 2;
            const std::uint64_t padded = (bytes + 1) / 2 * 2;
            if (!has(padded))
                return std::nullopt;
            for (std::uint64_t i = 0; i < second; ++i)
                pen.Draw(IndexAt(file, at, i, header.bitsPerPixel));
            at += padded;
        }
    }
    return std::nullopt;
}

// The drawing as uncompressed rows, each padded with zeros to its stride.
std::string PackedRows(const TDrawing& drawing, const THeader& header)
{
    std::string rows(header.stride * header.rows, '\0');
    for (std::uint64_t y = 0; y < header.rows; ++y) {
        for (std::uint64_t x = 0; x < header.width; ++x) {
            const std::uint8_t index = drawing.indices[y * header.width + x];
            char& byte = rows[y * header.stride + (header.bitsPerPixel == 8 ? x : x / 2)];
            if (header.bitsPerPixel == 8)
                byte = static_cast<char>(index);
            else
                byte = static_cast<char>(static_cast<std::uint8_t>(byte) | index << (x % 2 == 0 ? 4 : 0));
        }
    }
    return rows;
}

std::string WithoutRewrittenFields(std::string_view bytes)
{
    std::string kept(bytes);
    for (const std::size_t field : kRewrittenFields)
        PutBmpU32(kept, field, 0);
    return kept;
}

std::optional<std::string> Decoded(std::string_view file, std::uint64_t largestPixelBytes = kLargestPixelBytes)
{
    return DecodedRunLengthBmp(file, largestPixelBytes);
}

void CheckResult(std::string_view file, const std::string& decoded, const THeader& header, const TDrawing& drawing)
{
    const std::uint64_t pixelBytes = header.stride * header.rows;
    Require(decoded.size() == header.codesStart + pixelBytes, "the result is its headers, then stride x rows bytes");
    Require(!RunLengthBmp(decoded) && BmpU32(decoded, 30) == kBmpRgb, "the result's pixels are uncompressed");
    Require(BmpU32(decoded, 2) == decoded.size() && BmpU32(decoded, 34) == pixelBytes &&
                BmpU32(decoded, 10) == header.codesStart,
            "the result's header gives its own size, its pixels' size and where they begin");
    Require(WithoutRewrittenFields(decoded.substr(0, header.codesStart)) ==
                WithoutRewrittenFields(file.substr(0, header.codesStart)),
            "the headers, the colours and what lies before the codes are the input's, but for the fields rewritten");
    Require(decoded.compare(header.codesStart, pixelBytes, PackedRows(drawing, header)) == 0,
            "the pixels are the indices that the codes set, index 0 elsewhere, each row padded with zeros");
}

// Neither what follows the end-of-bitmap code nor what the file says of its
// own size and its codes' size has a say.
void CheckWhatTheDecoderDoesNotRead(std::string_view file, const std::string& decoded, const TDrawing& drawing)
{
    const std::string_view whole = file.substr(0, drawing.codesEnd);
    Require(Decoded(whole) == decoded, "the codes end at their end-of-bitmap code");
    std::string other(whole);
    PutBmpU32(other, 2, ~BmpU32(file, 2));
    PutBmpU32(other, 34, ~BmpU32(file, 34));
    for (const char byte : file.substr(drawing.codesEnd))
        other += static_cast<char>(byte ^ 0x5a);
    other += std::string(2, '\0');
    Require(Decoded(other) == decoded,
            "other bytes after the end-of-bitmap code, file size and image size change nothing");
}

// The whole header and colour table, but not the whole codes: from none of
// them to all but the last byte, and one cut between, chosen by the input.
void CheckCutCodes(std::string_view file, const THeader& header, const TDrawing& drawing)
{
    const std::uint64_t codes = drawing.codesEnd - header.codesStart;
    const std::uint64_t between = std::hash<std::string_view>{}(file) % codes;
    for (const std::uint64_t kept : {std::uint64_t{0}, between, codes - 1})
        Require(!Decoded(file.substr(0, header.codesStart + kept)), "codes cut before their end give nothing");
}

// Rows stored from the top down are kept in the file's order as well.
void CheckRowOrder(std::string_view file, const std::string& decoded)
{
    const std::int32_t height = BmpI32(file, kHeightField);
    if (height == std::numeric_limits<std::int32_t>::min())
        return;
    std::string flipped(file);
    PutBmpU32(flipped, kHeightField, static_cast<std::uint32_t>(-height));
    std::string expected = decoded;
    PutBmpU32(expected, kHeightField, static_cast<std::uint32_t>(-height));
    Require(Decoded(flipped) == expected, "the rows come in the file's order, whichever way up they are stored");
}

void CheckLimit(std::string_view file, const std::string& decoded, const THeader& header)
{
    const std::uint64_t pixelBytes = header.stride * header.rows;
    Require(Decoded(file, pixelBytes) == decoded, "pixels that take exactly the limit are decoded");
    Require(!Decoded(file, pixelBytes - 1), "pixels that take one byte more than the limit are refused");
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> decoded = Decoded(file);
    const std::optional<THeader> header = HeaderOf(file);
    const std::optional<TDrawing> drawing = header ? DrawingOf(file, *header) : std::nullopt;
    Require(decoded.has_value() == drawing.has_value(),
            "a result exists exactly for a run-length picture within the limit whose codes reach their end");
    if (!decoded)
        return 0;
    Require(RunLengthBmp(file), "a result exists only for a run-length BMP");
    CheckResult(file, *decoded, *header, *drawing);
    CheckWhatTheDecoderDoesNotRead(file, *decoded, *drawing);
    CheckCutCodes(file, *header, *drawing);
    CheckRowOrder(file, *decoded);
    CheckLimit(file, *decoded, *header);
    return 0;
}
