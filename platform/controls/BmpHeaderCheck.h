#ifndef QUORIX_PLATFORM_CONTROLS_BMPHEADERCHECK_H
#define QUORIX_PLATFORM_CONTROLS_BMPHEADERCHECK_H

#include <string_view>

// True when the bytes are a BMP file ("BM", then the old 12-byte core header
// or a header of the BITMAPINFOHEADER family, 40 bytes or more) whose header
// positively asks for more pixel data than the bytes hold. Uncompressed and
// bit-field pixels take rowStride * |height| bytes from the pixel offset on,
// with every row padded to 4 bytes; run-length pixels take the image size
// that the header gives, when it gives one (whether their codes reach their
// end-of-bitmap code is for RleBitmap.h to judge). Anything else (another
// format, a header too short to judge, a compression or bit depth not known
// here) counts as not cut short: the picture reader judges it.
bool BmpPixelDataCutShort(std::string_view file);

#endif
