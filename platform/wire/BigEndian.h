#pragma once
// Unsigned values of 1 to 4 bytes in big-endian order, the byte order of
// every field the game protocol puts on the wire. Signed fields go through
// the unsigned value of the same width.

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr uint32_t readBigEndian(const uint8_t* p, std::size_t width) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i)
        v = v << 8 | p[i];
    return v;
}

constexpr void writeBigEndian(uint8_t* p, std::size_t width, uint32_t v) {
    for (std::size_t i = width; i-- > 0; v >>= 8)
        p[i] = uint8_t(v);
}

} // namespace platform
