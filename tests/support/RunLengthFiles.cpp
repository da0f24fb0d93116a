/*
 * A BMP file is built from a RunLengthFile: file header, 40-byte info header, a colour table of
 * RunLengthColour entries, optional filler, then the codes. The file size is patched in last.
 */
#include "RunLengthFiles.h"

#include <algorithm>
#include <cstddef>

namespace {

void Put(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t width)
{
    // Writes little-endian: value 0x0102 with width 2 gives bytes 0x02, 0x01.
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

}

std::string RunLengthFileBytes(const RunLengthFile& file)
{
    // The table ends after the 14-byte file header, the 40-byte info header and 4 bytes per
    // colour. With 16 colours that is 14 + 40 + 64 = 118.
    const std::uint32_t tableEnd = 14 + 40 + 4 * file.colours;
    std::string bytes(tableEnd, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 10, static_cast<std::uint32_t>(tableEnd + file.offsetShift), 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, static_cast<std::uint32_t>(file.width), 4);
    Put(bytes, 22, static_cast<std::uint32_t>(file.height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, file.bitsPerPixel, 2);
    // BMP compression 1 is RLE8, and 2 is RLE4 for any other depth.
    Put(bytes, 30, file.bitsPerPixel == 8 ? 1 : 2, 4);
    Put(bytes, 34, file.sizeInHeader ? static_cast<std::uint32_t>(file.codes.size()) : 0, 4);
    Put(bytes, 46, file.colours, 4);
    for (std::uint32_t i = 0; i < file.colours; ++i)
        Put(bytes, 54 + 4 * i, RunLengthColour(static_cast<int>(i)) & 0xffffff, 4);
    bytes.append(static_cast<std::size_t>(std::max<std::int64_t>(file.offsetShift, 0)), '\x77');
    bytes += file.codes;
    // The total size is known only after the filler and codes are appended.
    Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    return bytes;
}

std::uint32_t RunLengthColour(int index)
{
    const auto i = static_cast<std::uint32_t>(index) & 0xff;
    // Index 1 gives 0xff01fe81, and index 0 gives 0xff00ff80. Only the low 8 bits of the index
    // count, so 256 gives the same colour as 0.
    return 0xff000000u | i << 16 | (0xff - i) << 8 | (0x80 ^ i);
}

std::string Codes(std::initializer_list<int> bytes)
{
    std::string codes;
    for (const int byte : bytes)
        codes += static_cast<char>(byte);
    return codes;
}

std::string RunLengthRowsWithoutEnd(std::int32_t width, std::int32_t height, std::int32_t rows, int index)
{
    RunLengthFile file;
    file.width = width;
    file.height = height;
    file.colours = 256;
    for (std::int32_t y = 0; y < rows; ++y) {
        // Run counts fit in one byte, so each row is split into runs of at most 255. A width of
        // 300 gives runs of 255 and 45, then end-of-line (0, 0).
        for (std::int32_t x = 0; x < width; x += 255)
            file.codes += Codes({std::min(255, width - x), index});
        file.codes += Codes({0, 0});
    }
    return RunLengthFileBytes(file);
}
