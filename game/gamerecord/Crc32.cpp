/*
 * Computes the common reflected CRC-32 from a 256-entry table that is built at compile time, with
 * one table lookup per byte.
 */
#include "game/gamerecord/Crc32.h"

#include <array>

namespace gamerecord {

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

} // namespace

uint32_t Crc32(std::span<const std::byte> bytes) {
    // Starting from all ones and inverting at the end makes leading zero bytes change the result.
    uint32_t c = 0xFFFFFFFFu;
    for (const std::byte b : bytes)
        c = kTable[(c ^ std::to_integer<uint32_t>(b)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

} // namespace gamerecord
