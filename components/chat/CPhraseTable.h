#pragma once
// The chat's quick phrases and their file: a 32-bit count, that many triples
// of length-prefixed texts (key, title, text; GBK), then five 32-bit
// integers, all little-endian. A text's length is one byte, or 0xFF and a
// 16-bit length, or 0xFF 0xFFFF and a 32-bit length.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace components::chat {

// The phrase file's name in a resource directory.
inline constexpr const char* kPhraseFileName = "phrases.dat";

class CPhraseTable {
public:
    struct Phrase {
        std::string key;
        std::string title;
        std::string text; // what is sent
        bool operator==(const Phrase&) const = default;
    };
    // Larger files are not phrase tables.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    // Reads the table from `bytes`; false, leaving the table unchanged, when
    // they are not a whole table. Fewer than four bytes are an empty file:
    // nothing is read and the table stays as it is (true).
    bool Parse(std::span<const uint8_t> bytes);
    std::vector<uint8_t> Build() const;

    bool Load(const std::string& path);
    bool Save(const std::string& path) const;

    // The first phrase with `key`; null when none.
    const Phrase* Find(std::string_view key) const;
    std::vector<std::string> Keys() const;

    std::vector<Phrase> m_Phrases;
    std::array<int32_t, 5> m_nValues{};
};

} // namespace components::chat
