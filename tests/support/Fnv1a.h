#pragma once
// 64-bit FNV-1a over raw bytes: the fingerprint the determinism tests compare
// and pin results with.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace test_support {

inline constexpr uint64_t kFnv1aBasis = 0xcbf29ce484222325ull;

inline uint64_t fnv1a(const void* data, std::size_t size, uint64_t h = kFnv1aBasis) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

inline uint64_t fnv1a(std::string_view text, uint64_t h = kFnv1aBasis) {
    return fnv1a(text.data(), text.size(), h);
}

} // namespace test_support
