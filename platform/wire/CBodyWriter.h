#pragma once
// Builds a message body field by field in big-endian order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

class CBodyWriter {
public:
    CBodyWriter& U8(uint8_t v);
    CBodyWriter& U16(uint16_t v);
    CBodyWriter& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
    CBodyWriter& U32(uint32_t v);
    CBodyWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    // n zero bytes (padding and reserved fields).
    CBodyWriter& Pad(std::size_t n);
    CBodyWriter& Bytes(std::span<const uint8_t> data);
    // A fixed text field of n bytes: whole GBK characters up to n − 1 bytes,
    // zero-filled, always terminated.
    CBodyWriter& Text(std::string_view gbk, std::size_t n);

    const std::vector<uint8_t>& data() const { return m_data; }
    std::vector<uint8_t> Take() { return std::move(m_data); }
    std::size_t size() const { return m_data.size(); }

private:
    CBodyWriter& Put(uint32_t v, std::size_t width);

    std::vector<uint8_t> m_data;
};

} // namespace platform
