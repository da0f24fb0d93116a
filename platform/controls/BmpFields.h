#ifndef QUORIX_PLATFORM_CONTROLS_BMPFIELDS_H
#define QUORIX_PLATFORM_CONTROLS_BMPFIELDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The numbers in a BMP file's headers. They are little-endian, whatever the
// machine; the caller sees that every field it reads or writes lies inside
// the bytes.

constexpr std::uint64_t kBmpFileHeaderSize = 14;
constexpr std::uint32_t kBmpCoreHeaderSize = 12;
constexpr std::uint32_t kBmpInfoHeaderSize = 40;

enum TBmpCompression : std::uint32_t { kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3 };

std::uint32_t BmpU32(std::string_view bytes, std::size_t at);
std::uint16_t BmpU16(std::string_view bytes, std::size_t at);
std::int32_t BmpI32(std::string_view bytes, std::size_t at);
void PutBmpU32(std::string& bytes, std::size_t at, std::uint32_t value);

#endif
