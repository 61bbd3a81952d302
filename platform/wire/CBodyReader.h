#pragma once
// Reads the big-endian fields of a message body. Every read is bounds-checked:
// a read past the end yields zeros, marks the reader failed and never touches
// memory outside the body, so a parser can read a whole layout and check
// ok() once at the end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class CBodyReader {
public:
    explicit CBodyReader(std::span<const uint8_t> body) : m_body(body) {}
    CBodyReader(const void* data, std::size_t size)
        : m_body(static_cast<const uint8_t*>(data), size) {}

    uint8_t U8();
    uint16_t U16();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }

    // Skips padding or reserved bytes.
    void Skip(std::size_t n);
    // Raw bytes; an empty span (and failure) when fewer remain.
    std::span<const uint8_t> Bytes(std::size_t n);
    // A fixed text field of n bytes: its text up to the first zero byte.
    std::string Text(std::size_t n);
    // A fixed text field copied into a C array that always ends up terminated.
    template <std::size_t N> void Text(char (&dst)[N], std::size_t fieldSize = N) {
        CopyText(dst, N, fieldSize);
    }

    bool Ok() const { return !m_bFailed; }
    bool Failed() const { return m_bFailed; }
    std::size_t Position() const { return m_nPos; }
    std::size_t Remaining() const { return m_body.size() - m_nPos; }
    bool AtEnd() const { return m_nPos == m_body.size(); }

private:
    bool Take(std::size_t n);
    void CopyText(char* dst, std::size_t dstSize, std::size_t fieldSize);

    std::span<const uint8_t> m_body;
    std::size_t m_nPos = 0;
    bool m_bFailed = false;
};

} // namespace platform
