/*
 * Reads and writes BMP header fields byte by byte, lowest byte first, so the results never depend
 * on the machine's byte order.
 */
#include "controls/BmpFields.h"

namespace {

std::uint32_t Unsigned(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint32_t value = 0;
    // Walks from the highest byte down: bytes 34 12 at width 2 give 0x12, then 0x1234.
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}

std::uint32_t BmpU32(std::string_view bytes, std::size_t at)
{
    return Unsigned(bytes, at, 4);
}

std::uint16_t BmpU16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(Unsigned(bytes, at, 2));
}

std::int32_t BmpI32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::int32_t>(BmpU32(bytes, at));
}

void PutBmpU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}
