#pragma once
// Little-endian fields in and out of a byte buffer. The reader never reads
// past its span: a short read sets a sticky failure and yields zeros, so a
// parser checks once per section instead of after every field.

#include "desk/model/SphereRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gamerecord {

class CByteWriter {
public:
    void u8(uint8_t v) { m_bytes.push_back(std::byte{v}); }
    void u16(uint16_t v) { put(v, 2); }
    void i16(int16_t v) { put(static_cast<uint16_t>(v), 2); }
    void u32(uint32_t v) { put(v, 4); }
    void i32(int32_t v) { put(static_cast<uint32_t>(v), 4); }
    void i64(int64_t v) { put(static_cast<uint64_t>(v), 8); }
    void flag(bool v) { u8(v ? 1 : 0); }
    // One length byte, then the text cut to whole GBK characters.
    void text(std::string_view gbk);
    void balls(const desk::SphereRecords& balls);
    void patchU32(std::size_t at, uint32_t v);

    std::size_t size() const { return m_bytes.size(); }
    std::vector<std::byte>& bytes() { return m_bytes; }

private:
    void put(uint64_t v, int width) {
        for (int i = 0; i < width; ++i)
            m_bytes.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFFu));
    }

    std::vector<std::byte> m_bytes;
};

class CByteReader {
public:
    explicit CByteReader(std::span<const std::byte> bytes) : m_bytes(bytes) {}

    uint8_t u8() { return static_cast<uint8_t>(get(1)); }
    uint16_t u16() { return static_cast<uint16_t>(get(2)); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() { return static_cast<uint32_t>(get(4)); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    int64_t i64() { return static_cast<int64_t>(get(8)); }
    // A flag byte other than 0 or 1 marks the file as damaged.
    bool flag();
    std::string text();
    desk::SphereRecords balls();

    bool failed() const { return m_bFailed; }
    void fail() { m_bFailed = true; }
    std::size_t left() const { return m_bytes.size() - m_nAt; }
    std::size_t at() const { return m_nAt; }

private:
    uint64_t get(std::size_t width);

    std::span<const std::byte> m_bytes;
    std::size_t m_nAt = 0;
    bool m_bFailed = false;
};

} // namespace gamerecord
