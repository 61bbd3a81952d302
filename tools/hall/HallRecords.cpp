/*
 * Reads and writes PERSON fields in place inside a zero-filled byte array, using each field's
 * offset, type and size from the header's field table. Numbers are stored little-endian at the
 * field's width, and texts go through the GBK field helpers, which cut and terminate them. The
 * free builders make the text records and the chat format the same way, so each record comes out
 * at its exact size on the bus.
 */
#include "tools/hall/HallRecords.h"

#include "lobby/ChatTextFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkBytes.h"

#include <QtEndian>
#include <climits>

namespace hall {

namespace person {
// A linear search with exact comparison, so a name in other case, such as "ID", finds nothing.
std::optional<PersonField> fieldNamed(std::string_view name) {
    for (const PersonField& f : kFields)
        if (f.name == name)
            return f;
    return std::nullopt;
}
} // namespace person

long long fieldMin(FieldType type) {
    switch (type) {
    case FieldType::I32:
        return INT32_MIN;
    case FieldType::I16:
        return INT16_MIN;
    case FieldType::U32:
    case FieldType::U16:
    case FieldType::Text:
        break;
    }
    return 0;
}

// Text falls through to a range of 0 to 0, but SetNumber refuses Text before it looks at the
// range.
long long fieldMax(FieldType type) {
    switch (type) {
    case FieldType::U32:
        return UINT32_MAX;
    case FieldType::I32:
        return INT32_MAX;
    case FieldType::I16:
        return INT16_MAX;
    case FieldType::U16:
        return UINT16_MAX;
    case FieldType::Text:
        break;
    }
    return 0;
}

CPersonRecord::CPersonRecord() : m_bytes(kPersonSize, '\0') {}

// The range is checked before anything is written, so a refused value leaves the bytes as they
// were. For example, 40000 in an I16 field or -1 in a U16 field returns false.
bool CPersonRecord::SetNumber(const PersonField& field, long long value) {
    if (field.type == FieldType::Text || value < fieldMin(field.type) ||
        value > fieldMax(field.type))
        return false;
    uchar* at = reinterpret_cast<uchar*>(m_bytes.data()) + field.offset;
    // The width comes from the field's size. A negative I32 such as -5 is cast to quint32 and
    // written as its two's complement, and Number reads it back as -5.
    if (field.size == 4)
        qToLittleEndian(static_cast<quint32>(value), at);
    else
        qToLittleEndian(static_cast<quint16>(value), at);
    return true;
}

void CPersonRecord::SetText(const PersonField& field, std::string_view gbk) {
    if (field.type != FieldType::Text)
        return;
    platform::gbk::copyToField(m_bytes.data() + field.offset, std::size_t(field.size), gbk);
}

// Reading by type gives sign extension: the bytes FF FF read as -1 in an I16 field and as 65535 in
// a U16 field. A Text field reads as 0.
long long CPersonRecord::Number(const PersonField& field) const {
    const uchar* at = reinterpret_cast<const uchar*>(m_bytes.constData()) + field.offset;
    switch (field.type) {
    case FieldType::U32:
        return qFromLittleEndian<quint32>(at);
    case FieldType::I32:
        return qFromLittleEndian<qint32>(at);
    case FieldType::I16:
        return qFromLittleEndian<qint16>(at);
    case FieldType::U16:
        return qFromLittleEndian<quint16>(at);
    case FieldType::Text:
        break;
    }
    return 0;
}

// Returns the field's GBK bytes up to the terminator, unconverted, and an empty string for a
// number field.
std::string CPersonRecord::Text(const PersonField& field) const {
    if (field.type != FieldType::Text)
        return {};
    return std::string(
        platform::gbk::fieldText(m_bytes.constData() + field.offset, std::size_t(field.size)));
}

std::string toGbk(const QString& text) {
    return platform::gbk::fromUnicodeStd(text);
}

namespace {
// The array is zeroed first, so every byte after the copied text stays zero.
QByteArray textRecord(std::string_view bytes, int size) {
    QByteArray record(size, '\0');
    platform::gbk::copyToField(record.data(), std::size_t(size), bytes);
    return record;
}
} // namespace

QByteArray gameStr(std::string_view bytes) {
    return textRecord(bytes, kGameStrSize);
}
QByteArray bigGameStr(std::string_view bytes) {
    return textRecord(bytes, kBigGameStrSize);
}

// Only the colour differs from the default format. The one record is serialised into exactly
// kChatFormatSize bytes.
QByteArray chatFormat(std::int32_t colour) {
    CHAT_TEXT_FORMAT format = billiards::defaultChatTextFormat();
    format.m_nColor = colour;
    QByteArray bytes(kChatFormatSize, '\0');
    platform::writeRecords(
        std::span<const CHAT_TEXT_FORMAT>(&format, 1),
        std::as_writable_bytes(std::span(bytes.data(), std::size_t(bytes.size()))));
    return bytes;
}

} // namespace hall
