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
    void U8(uint8_t v) { m_bytes.push_back(std::byte{v}); }
    void U16(uint16_t v) { Put(v, 2); }
    void I16(int16_t v) { Put(static_cast<uint16_t>(v), 2); }
    void U32(uint32_t v) { Put(v, 4); }
    void I32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
    void I64(int64_t v) { Put(static_cast<uint64_t>(v), 8); }
    void Flag(bool v) { U8(v ? 1 : 0); }
    // One length byte, then the text cut to whole GBK characters.
    void Text(std::string_view gbk);
    void Balls(const desk::SphereRecords& balls);
    void PatchU32(std::size_t at, uint32_t v);

    std::size_t size() const { return m_bytes.size(); }
    std::vector<std::byte>& Bytes() { return m_bytes; }

private:
    void Put(uint64_t v, int width) {
        for (int i = 0; i < width; ++i)
            m_bytes.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFFu));
    }

    std::vector<std::byte> m_bytes;
};

class CByteReader {
public:
    explicit CByteReader(std::span<const std::byte> bytes) : m_bytes(bytes) {}

    uint8_t U8() { return static_cast<uint8_t>(get(1)); }
    uint16_t U16() { return static_cast<uint16_t>(get(2)); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() { return static_cast<uint32_t>(get(4)); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    int64_t I64() { return static_cast<int64_t>(get(8)); }
    // A flag byte other than 0 or 1 marks the file as damaged.
    bool Flag();
    std::string Text();
    desk::SphereRecords Balls();

    bool Failed() const { return m_bFailed; }
    void Fail() { m_bFailed = true; }
    std::size_t Left() const { return m_bytes.size() - m_nAt; }
    std::size_t At() const { return m_nAt; }

private:
    uint64_t get(std::size_t width);

    std::span<const std::byte> m_bytes;
    std::size_t m_nAt = 0;
    bool m_bFailed = false;
};

} // namespace gamerecord
