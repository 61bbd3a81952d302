/*
 * Every method appends to the end of m_data and never overwrites, so fields come out in call
 * order. Each returns the writer so that calls chain.
 */
#include "platform/wire/CBodyWriter.h"

#include "platform/text/GbkBytes.h"
#include "platform/wire/BigEndian.h"

namespace platform {

CBodyWriter& CBodyWriter::U8(uint8_t v) {
    m_data.push_back(v);
    return *this;
}

CBodyWriter& CBodyWriter::U16(uint16_t v) {
    return Put(v, 2);
}

CBodyWriter& CBodyWriter::U32(uint32_t v) {
    return Put(v, 4);
}

CBodyWriter& CBodyWriter::Put(uint32_t v, std::size_t width) {
    const std::size_t at = m_data.size();
    // The vector grows first so that writeBigEndian fills the new bytes in place: U16(0x1234)
    // appends 0x12 and then 0x34.
    m_data.resize(at + width);
    writeBigEndian(m_data.data() + at, width, v);
    return *this;
}

CBodyWriter& CBodyWriter::Pad(std::size_t n) {
    m_data.insert(m_data.end(), n, 0);
    return *this;
}

CBodyWriter& CBodyWriter::Bytes(std::span<const uint8_t> data) {
    m_data.insert(m_data.end(), data.begin(), data.end());
    return *this;
}

CBodyWriter& CBodyWriter::Text(std::string_view gbk, std::size_t n) {
    const std::size_t at = m_data.size();
    // The body grows by exactly n bytes whatever the length of the text.
    m_data.resize(at + n);
    gbk::copyToField(reinterpret_cast<char*>(m_data.data() + at), n, gbk);
    return *this;
}

} // namespace platform
