/*
 * Reads and writes the quick-phrase table in the binary layout its header describes. CReader walks
 * a byte span with a cursor and refuses any read that would run past the end. Parse builds the
 * phrases and the five values in locals, so the table is replaced only after the whole input has
 * been read; Build is its inverse, and putText picks the shortest length prefix. Load gathers a
 * file in chunks, stopping past kMaxFileSize, and hands it to Parse, while Save writes Build's
 * bytes over the file.
 */
#include "components/chat/CPhraseTable.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace components::chat {

namespace {

class CReader {
public:
    explicit CReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // Little-endian: the loop starts at the fourth byte and shifts it up, so bytes 01 00 00 00
    // give 1. When fewer than four bytes remain it returns nullopt and leaves the cursor where it
    // was.
    std::optional<uint32_t> U32() {
        if (m_bytes.size() - m_pos < 4)
            return std::nullopt;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | m_bytes[m_pos + std::size_t(i)];
        m_pos += 4;
        return v;
    }
    std::optional<uint32_t> U16() {
        if (m_bytes.size() - m_pos < 2)
            return std::nullopt;
        const uint32_t v = m_bytes[m_pos] | (uint32_t(m_bytes[m_pos + 1]) << 8);
        m_pos += 2;
        return v;
    }
    std::optional<uint32_t> U8() {
        if (m_pos >= m_bytes.size())
            return std::nullopt;
        return m_bytes[m_pos++];
    }
    // A length-prefixed text; the length is checked against what is left.
    std::optional<std::string> Text() {
        // A first byte of 0xFF escapes to a U16, and a U16 of 0xFFFF escapes to a U32. A failed
        // read leaves len empty, and the check below turns that into nullopt.
        std::optional<uint32_t> len = U8();
        if (len == 0xFFu) {
            len = U16();
            if (len == 0xFFFFu)
                len = U32();
        }
        // The length is compared with the bytes left, so even a huge 32-bit length cannot read
        // past the span.
        if (!len || *len > m_bytes.size() - m_pos)
            return std::nullopt;
        std::string out(reinterpret_cast<const char*>(m_bytes.data() + m_pos), *len);
        m_pos += *len;
        return out;
    }
    std::size_t Left() const { return m_bytes.size() - m_pos; }

private:
    std::span<const uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void putText(std::vector<uint8_t>& out, const std::string& s) {
    const std::size_t n = s.size();
    // The escape values themselves take the longer form: a 255-byte text is written FF FF 00,
    // which Text reads back as a U16 of 255.
    if (n < 0xFF) {
        out.push_back(uint8_t(n));
    } else if (n < 0xFFFF) {
        out.push_back(0xFF);
        out.push_back(uint8_t(n));
        out.push_back(uint8_t(n >> 8));
    } else {
        out.insert(out.end(), {0xFF, 0xFF, 0xFF});
        putU32(out, uint32_t(n));
    }
    out.insert(out.end(), s.begin(), s.end());
}

} // namespace

bool CPhraseTable::Parse(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4)
        return true;
    CReader r(bytes);
    // The size check above guarantees four bytes here, so this optional always holds a value.
    const uint32_t count = *r.U32();
    // Every phrase takes at least three bytes: a count beyond that is a lie.
    if (count > r.Left() / 3)
        return false;
    // The bound above also limits the reserve: a count of 10 with 20 bytes left is refused, since
    // 20 / 3 = 6.
    std::vector<Phrase> phrases;
    phrases.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto key = r.Text();
        // Each text is read only when the one before it succeeded, so a failure anywhere leaves
        // text empty.
        auto title = key ? r.Text() : std::nullopt;
        auto text = title ? r.Text() : std::nullopt;
        if (!text)
            return false;
        phrases.push_back({std::move(*key), std::move(*title), std::move(*text)});
    }
    std::array<int32_t, 5> values{};
    for (int32_t& v : values) {
        const auto read = r.U32();
        if (!read)
            return false;
        v = int32_t(*read);
    }
    // This is the only place the table changes; every earlier false return leaves it as it was.
    m_Phrases = std::move(phrases);
    m_nValues = values;
    return true;
}

std::vector<uint8_t> CPhraseTable::Build() const {
    std::vector<uint8_t> out;
    putU32(out, uint32_t(m_Phrases.size()));
    for (const Phrase& p : m_Phrases) {
        putText(out, p.key);
        putText(out, p.title);
        putText(out, p.text);
    }
    for (int32_t v : m_nValues)
        putU32(out, uint32_t(v));
    return out;
}

bool CPhraseTable::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes;
    char buffer[4096];
    // The second test keeps the last short chunk, whose gcount is positive although read reported
    // failure.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > kMaxFileSize)
            return false;
    }
    return Parse(bytes);
}

bool CPhraseTable::Save(const std::string& path) const {
    const std::vector<uint8_t> bytes = Build();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // False when the file could not be opened or the write failed.
    return bool(out);
}

const CPhraseTable::Phrase* CPhraseTable::Find(std::string_view key) const {
    for (const Phrase& p : m_Phrases)
        if (p.key == key)
            return &p;
    return nullptr;
}

// Keys in table order, duplicates included.
std::vector<std::string> CPhraseTable::Keys() const {
    std::vector<std::string> keys;
    for (const Phrase& p : m_Phrases)
        keys.push_back(p.key);
    return keys;
}

} // namespace components::chat
