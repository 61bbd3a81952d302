#pragma once
// CRC-32 (the common reflected polynomial 0xEDB88320): the checksum at the
// end of a record file, which catches a damaged byte anywhere before it.

#include <cstddef>
#include <cstdint>
#include <span>

namespace gamerecord {

uint32_t Crc32(std::span<const std::byte> bytes);

} // namespace gamerecord
