#pragma once
// The records the hall hands to the table program: PERSON (284 bytes),
// GAMESTR (100) and BIG_GAMESTR (500), built as packed little-endian byte
// arrays exactly as they travel on the bus, and the 44-byte chat text format
// that SetAdvMessage carries at the start of its first record.
//
// Texts in the records are GBK, always terminated: a field of n bytes holds
// at most n − 1 bytes of whole characters. The builders cut what does not
// fit; callers that must not lose text check `fitsField` first.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hall {

inline constexpr int kPersonSize = 284;
inline constexpr int kGameStrSize = 100;
inline constexpr int kBigGameStrSize = 500;
inline constexpr int kChatFormatSize = 44;

enum class FieldType { U32, I32, I16, U16, Text };

struct PersonField {
    std::string_view name;
    int offset;
    FieldType type;
    int size;
};

// The fields of PERSON by offset; the bytes between them (94, 106, 126, 146)
// are padding and stay zero.
namespace person {
inline constexpr PersonField id{"id", 0, FieldType::U32, 4};
inline constexpr PersonField username{"username", 4, FieldType::Text, 34};
inline constexpr PersonField nickname{"nickname", 38, FieldType::Text, 34};
inline constexpr PersonField sex{"sex", 72, FieldType::I16, 2};
inline constexpr PersonField priority{"priority", 74, FieldType::I16, 2};
inline constexpr PersonField forbidtype{"forbidtype", 76, FieldType::U16, 2};
inline constexpr PersonField headpicid{"headpicid", 78, FieldType::I16, 2};
inline constexpr PersonField ismember{"ismember", 80, FieldType::I16, 2};
inline constexpr PersonField level{"level", 82, FieldType::I16, 2};
inline constexpr PersonField wealth{"wealth", 84, FieldType::I32, 4};
inline constexpr PersonField money{"money", 88, FieldType::I32, 4};
inline constexpr PersonField groupid{"groupid", 92, FieldType::I16, 2};
inline constexpr PersonField ip{"ip", 96, FieldType::I32, 4};
inline constexpr PersonField proxyip{"proxyip", 100, FieldType::I32, 4};
inline constexpr PersonField networkspeed{"networkspeed", 104, FieldType::I16, 2};
inline constexpr PersonField link_num{"link_num", 108, FieldType::I32, 4};
inline constexpr PersonField break_num{"break_num", 112, FieldType::I32, 4};
inline constexpr PersonField startgame_num{"startgame_num", 116, FieldType::I32, 4};
inline constexpr PersonField forceexit_num{"forceexit_num", 120, FieldType::I32, 4};
inline constexpr PersonField is_permit_watch{"is_permit_watch", 124, FieldType::I16, 2};
inline constexpr PersonField gamescore{"gamescore", 128, FieldType::I32, 4};
inline constexpr PersonField winnum{"winnum", 132, FieldType::I32, 4};
inline constexpr PersonField losenum{"losenum", 136, FieldType::I32, 4};
inline constexpr PersonField equalnum{"equalnum", 140, FieldType::I32, 4};
inline constexpr PersonField score_level{"score_level", 144, FieldType::I16, 2};
inline constexpr PersonField teamid{"teamid", 148, FieldType::I32, 4};
inline constexpr PersonField status{"status", 152, FieldType::I16, 2};
inline constexpr PersonField deskno{"deskno", 154, FieldType::I16, 2};
inline constexpr PersonField seatno{"seatno", 156, FieldType::I16, 2};
inline constexpr PersonField watchno{"watchno", 158, FieldType::I16, 2};
inline constexpr PersonField m_sSRemark{"m_sSRemark", 160, FieldType::Text, 40};
inline constexpr PersonField m_sDRemark{"m_sDRemark", 200, FieldType::Text, 20};
inline constexpr PersonField m_sCRemark{"m_sCRemark", 220, FieldType::Text, 20};
inline constexpr PersonField school_name{"school_name", 240, FieldType::Text, 20};
inline constexpr PersonField level_name{"level_name", 260, FieldType::Text, 20};
inline constexpr PersonField ismyfriend{"ismyfriend", 280, FieldType::I16, 2};
inline constexpr PersonField ismydislike{"ismydislike", 282, FieldType::I16, 2};

inline constexpr std::array kFields = {id,          username,      nickname,      sex,
                                       priority,    forbidtype,    headpicid,     ismember,
                                       level,       wealth,        money,         groupid,
                                       ip,          proxyip,       networkspeed,  link_num,
                                       break_num,   startgame_num, forceexit_num, is_permit_watch,
                                       gamescore,   winnum,        losenum,       equalnum,
                                       score_level, teamid,        status,        deskno,
                                       seatno,      watchno,       m_sSRemark,    m_sDRemark,
                                       m_sCRemark,  school_name,   level_name,    ismyfriend,
                                       ismydislike};

// Fields in offset order, none overlapping the next, the last one ending at
// the record's end: a slip in the table above is a compile error.
constexpr bool fieldsTileRecord() {
    for (std::size_t i = 0; i + 1 < kFields.size(); ++i)
        if (kFields[i].offset + kFields[i].size > kFields[i + 1].offset)
            return false;
    const PersonField& last = kFields[kFields.size() - 1];
    return last.offset + last.size == kPersonSize;
}
static_assert(fieldsTileRecord(), "PERSON fields must follow each other inside 284 bytes");

// The field of that name; nothing for an unknown name.
std::optional<PersonField> fieldNamed(std::string_view name);
} // namespace person

// The smallest and largest value a number field holds.
long long fieldMin(FieldType type);
long long fieldMax(FieldType type);

// One PERSON record, all zero to start with.
class CPersonRecord {
public:
    CPersonRecord();

    // False, changing nothing, when the value does not fit the field's type.
    bool setNumber(const PersonField& field, long long value);
    // Copies GBK text bounded to the field and terminated (see above).
    void setText(const PersonField& field, std::string_view gbk);

    long long number(const PersonField& field) const;
    std::string text(const PersonField& field) const;
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Text as the records carry it.
std::string toGbk(const QString& text);
// True when `bytes` fits a field of `fieldSize` bytes with its terminator.
inline bool fitsField(std::string_view bytes, int fieldSize) {
    return bytes.size() < static_cast<std::size_t>(fieldSize);
}

// A GAMESTR or BIG_GAMESTR holding `bytes` (cut to fit, terminated).
QByteArray gameStr(std::string_view bytes);
QByteArray bigGameStr(std::string_view bytes);

// The chat text format with its defaults (font "宋体", size 9) and `colour`
// as a Windows colour value (0x00BBGGRR).
QByteArray chatFormat(std::int32_t colour);

} // namespace hall
