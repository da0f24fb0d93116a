#ifndef QUORIX_TESTS_RUNLENGTHFILES_H
#define QUORIX_TESTS_RUNLENGTHFILES_H

#include <cstdint>
#include <initializer_list>
#include <string>

// Run-length BMP files as a converter writes them, for the tests of the
// bitmap's loading.

// The fields of a run-length BMP file that the tests vary. The colour table
// follows a 40-byte info header and holds `colours` entries (RunLengthColour);
// the codes follow it, unless the pixel offset says otherwise.
struct RunLengthFile {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 8;   // 8 is RLE8, 4 is RLE4
    std::string codes;
    bool sizeInHeader = false;   // the image size: the codes' length, else 0
    std::uint32_t colours = 16;
    std::int64_t offsetShift = 0;   // added to the pixel offset, with that many bytes before the codes when positive
};

std::string RunLengthFileBytes(const RunLengthFile& file);

// The colour (0xAARRGGBB) of a colour index in these files: no two of the
// 256 alike, none black or white.
std::uint32_t RunLengthColour(int index);

// The bytes of a code sequence, written as numbers.
std::string Codes(std::initializer_list<int> bytes);

// An RLE8 picture with the first `rows` of its rows in one colour index, each
// row closed by an end of line, and no end-of-bitmap code: what a converter
// leaves when it stops half-way.
std::string RunLengthRowsWithoutEnd(std::int32_t width, std::int32_t height, std::int32_t rows, int index);

#endif
