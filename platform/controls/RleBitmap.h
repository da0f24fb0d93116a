#ifndef QUORIX_PLATFORM_CONTROLS_RLEBITMAP_H
#define QUORIX_PLATFORM_CONTROLS_RLEBITMAP_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// True when the bytes are a BMP file with a header of the BITMAPINFOHEADER
// family (40 bytes or more) whose pixels are run-length coded, at 8 bits
// (RLE8) or at 4 bits (RLE4) per pixel.
bool RunLengthBmp(std::string_view file);

// The same run-length BMP file with its pixels decoded: its headers and
// colours byte for byte, but uncompressed pixels of the same depth in rows of
// the same order, so that a picture reader never decodes the codes itself.
// Of the headers only the fields that tell of the pixels change: the file
// size, the pixel offset, the compression (none) and the image size. The codes
// begin at the pixel offset, or right after the colour table when the offset
// points into the headers or the table; the pixels take their place, and the
// bytes after the end-of-bitmap code are dropped.
// Every pixel that the codes leave unset (passed by a move, by an end of line
// or by an end of the bitmap that comes early) holds colour index 0; a run
// that goes past the picture's edge is cut there.
//
// Nothing when the file holds no whole picture: no run-length file, a header
// or colour table cut short, a depth other than the coding's, no columns or
// no rows, codes that end before their end-of-bitmap code (between two codes,
// inside a run or a move, or before the first code), or uncompressed pixels
// that would take more than largestPixelBytes.
std::optional<std::string> DecodedRunLengthBmp(std::string_view file, std::uint64_t largestPixelBytes);

#endif
