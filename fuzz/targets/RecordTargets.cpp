#include "FuzzTargets.h"

#include "game/gamerecord/Crc32.h"
#include "game/gamerecord/FileLayout.h"
#include "game/gamerecord/GameRecord.h"

#include <cstdlib>
#include <vector>

namespace fuzz {

namespace {

void requireRoundTrip(const gamerecord::GameRecord& record) {
    const std::vector<std::byte> bytes = gamerecord::Encode(record);
    const gamerecord::ReadResult again = gamerecord::Decode(bytes);
    if (!again.Ok() || gamerecord::Encode(*again.record) != bytes)
        std::abort();
}

void decode(std::span<const std::byte> bytes) {
    const gamerecord::ReadResult read = gamerecord::Decode(bytes);
    if (read.Ok() == !read.error.empty()) // a record or a reason, never both or neither
        std::abort();
    if (read.Ok())
        requireRoundTrip(*read.record);
}

} // namespace

// A record file as the verifier or the review reads it. The bytes are read
// as they are, then once more with the body length and the checksum made to
// agree with them, so that mutations reach the parser behind those checks.
// Whatever decodes must encode to bytes that decode to the same record.
int RecordFile(const uint8_t* data, std::size_t size) {
    namespace layout = gamerecord::layout;
    const auto* first = reinterpret_cast<const std::byte*>(data);
    std::vector<std::byte> bytes(first, first + size);
    decode(bytes);
    if (bytes.size() < layout::kHeaderBytes + layout::kTrailerBytes)
        return 0;
    const std::size_t body = bytes.size() - layout::kHeaderBytes - layout::kTrailerBytes;
    for (std::size_t i = 0; i < 4; ++i)
        bytes[8 + i] = static_cast<std::byte>((body >> (8 * i)) & 0xFFu);
    const uint32_t crc =
        gamerecord::Crc32(std::span(bytes).first(bytes.size() - layout::kTrailerBytes));
    for (std::size_t i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<std::byte>((crc >> (8 * i)) & 0xFFu);
    decode(bytes);
    return 0;
}

} // namespace fuzz
