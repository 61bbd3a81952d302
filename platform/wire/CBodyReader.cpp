/*
 * Every read first asks Take whether enough bytes remain, and only then advances m_nPos. Once Take
 * fails, m_bFailed stays set, so every later read also returns zero or empty even where enough
 * bytes would remain, and the position stops moving.
 */
#include "platform/wire/CBodyReader.h"

#include "platform/text/GbkBytes.h"
#include "platform/wire/BigEndian.h"

#include <cstring>

namespace platform {

bool CBodyReader::Take(std::size_t n) {
    // Comparing n with Remaining() cannot wrap for a huge n, because m_nPos only advances after a
    // successful Take and so never passes the body's size.
    if (m_bFailed || n > Remaining()) {
        m_bFailed = true;
        return false;
    }
    return true;
}

uint8_t CBodyReader::U8() {
    if (!Take(1))
        return 0;
    return m_body[m_nPos++];
}

uint16_t CBodyReader::U16() {
    if (!Take(2))
        return 0;
    // The cast keeps the two bytes read: 0x12 0x34 gives 0x1234.
    const auto v = uint16_t(readBigEndian(m_body.data() + m_nPos, 2));
    m_nPos += 2;
    return v;
}

uint32_t CBodyReader::U32() {
    if (!Take(4))
        return 0;
    const uint32_t v = readBigEndian(m_body.data() + m_nPos, 4);
    m_nPos += 4;
    return v;
}

void CBodyReader::Skip(std::size_t n) {
    if (Take(n))
        m_nPos += n;
}

std::span<const uint8_t> CBodyReader::Bytes(std::size_t n) {
    if (!Take(n))
        return {};
    auto out = m_body.subspan(m_nPos, n);
    m_nPos += n;
    return out;
}

std::string CBodyReader::Text(std::size_t n) {
    const auto field = Bytes(n);
    return std::string(gbk::fieldText(reinterpret_cast<const char*>(field.data()), field.size()));
}

void CBodyReader::CopyText(char* dst, std::size_t dstSize, std::size_t fieldSize) {
    const auto field = Bytes(fieldSize);
    gbk::copyToField(dst, dstSize,
                     gbk::fieldText(reinterpret_cast<const char*>(field.data()), field.size()));
}

} // namespace platform
