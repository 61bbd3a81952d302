#pragma once
// The fixed parts of the record file that the writer and the reader share
// (FORMAT.md describes the whole layout).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace gamerecord::layout {

inline constexpr std::array<std::byte, 4> kMagic = {std::byte{'B'}, std::byte{'G'}, std::byte{'R'},
                                                    std::byte{'C'}};
// Magic, version, flags, body length.
inline constexpr std::size_t kHeaderBytes = 12;
// The CRC-32 after the body.
inline constexpr std::size_t kTrailerBytes = 4;

enum class EventKind : uint8_t { Shot = 1, Placement = 2, TimeOut = 3, Rebuild = 4 };

// Sizes of the fixed parts, so that the reader can refuse a count the bytes
// left cannot hold before it allocates anything.
inline constexpr std::size_t kSphereRecordBytes = 68;
inline constexpr std::size_t kBallsBytes = 16 * kSphereRecordBytes;
inline constexpr std::size_t kMinPersonBytes = 4 + 2 + 2 + 1 + 1;
inline constexpr std::size_t kMinEventBytes = 1 + 2 + 1 + 2 + 2; // a time-out
inline constexpr std::size_t kMinHandBytes = 2 + kBallsBytes + 4 + 2 + 1 + 1;

// The refusal of a file past kMaxFileBytes, before or after reading it.
std::string TooLargeError(uint64_t bytes);

} // namespace gamerecord::layout
