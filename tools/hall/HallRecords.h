#pragma once
// The records the hall hands to the table program: PERSON (284 bytes, the
// program's own record definition),
// GAMESTR (100) and BIG_GAMESTR (500), built as packed little-endian byte
// arrays exactly as they travel on the bus, and the 44-byte chat text format
// that SetAdvMessage carries at the start of its first record.
//
// Texts in the records are GBK, always terminated: a field of n bytes holds
// at most n − 1 bytes of whole characters. The builders cut what does not
// fit; callers that must not lose text check `fitsField` first.

#include "lobby/ChatTextFormat.h"
#include "lobby/LobbyRecords.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace hall {

inline constexpr int kPersonSize = int(sizeof(PERSON));
inline constexpr int kGameStrSize = 100;
inline constexpr int kBigGameStrSize = 500;
inline constexpr int kChatFormatSize = int(sizeof(CHAT_TEXT_FORMAT));

enum class FieldType { U32, I32, I16, U16, Text };

struct PersonField {
    std::string_view name;
    int offset;
    FieldType type;
    int size;
};

// The type a member of PERSON is written as.
template <class T> constexpr FieldType fieldTypeOf() {
    if constexpr (std::is_same_v<T, std::uint32_t>)
        return FieldType::U32;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return FieldType::I32;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return FieldType::I16;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return FieldType::U16;
    else {
        static_assert(std::is_same_v<std::remove_extent_t<T>, char>, "no field type for member");
        return FieldType::Text;
    }
}

template <class M> struct MemberOf;
template <class T> struct MemberOf<T PERSON::*> { using type = T; };

// The fields by name, taken from the program's PERSON record so that the
// hall writes exactly the layout the program reads. The bytes between them
// (94, 106, 126, 146) are padding and stay zero.
#define HALL_PERSON_FIELD(member)                                                                  \
    inline constexpr PersonField member {                                                          \
#member, int(offsetof(PERSON, member)),                                                    \
            fieldTypeOf < MemberOf < decltype(&PERSON::member)> ::type>(),                         \
            int(sizeof(PERSON::member))                                                            \
    }

namespace person {
HALL_PERSON_FIELD(id);
HALL_PERSON_FIELD(username);
HALL_PERSON_FIELD(nickname);
HALL_PERSON_FIELD(sex);
HALL_PERSON_FIELD(priority);
HALL_PERSON_FIELD(forbidtype);
HALL_PERSON_FIELD(headpicid);
HALL_PERSON_FIELD(ismember);
HALL_PERSON_FIELD(level);
HALL_PERSON_FIELD(wealth);
HALL_PERSON_FIELD(money);
HALL_PERSON_FIELD(groupid);
HALL_PERSON_FIELD(ip);
HALL_PERSON_FIELD(proxyip);
HALL_PERSON_FIELD(networkspeed);
HALL_PERSON_FIELD(link_num);
HALL_PERSON_FIELD(break_num);
HALL_PERSON_FIELD(startgame_num);
HALL_PERSON_FIELD(forceexit_num);
HALL_PERSON_FIELD(is_permit_watch);
HALL_PERSON_FIELD(gamescore);
HALL_PERSON_FIELD(winnum);
HALL_PERSON_FIELD(losenum);
HALL_PERSON_FIELD(equalnum);
HALL_PERSON_FIELD(score_level);
HALL_PERSON_FIELD(teamid);
HALL_PERSON_FIELD(status);
HALL_PERSON_FIELD(deskno);
HALL_PERSON_FIELD(seatno);
HALL_PERSON_FIELD(watchno);
HALL_PERSON_FIELD(m_sSRemark);
HALL_PERSON_FIELD(m_sDRemark);
HALL_PERSON_FIELD(m_sCRemark);
HALL_PERSON_FIELD(school_name);
HALL_PERSON_FIELD(level_name);
HALL_PERSON_FIELD(ismyfriend);
HALL_PERSON_FIELD(ismydislike);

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

#undef HALL_PERSON_FIELD

// The smallest and largest value a number field holds.
long long fieldMin(FieldType type);
long long fieldMax(FieldType type);

// One PERSON record, all zero to start with.
class CPersonRecord {
public:
    CPersonRecord();

    // False, changing nothing, when the value does not fit the field's type.
    bool SetNumber(const PersonField& field, long long value);
    // Copies GBK text bounded to the field and terminated (see above).
    void SetText(const PersonField& field, std::string_view gbk);

    long long Number(const PersonField& field) const;
    std::string Text(const PersonField& field) const;
    const QByteArray& Bytes() const { return m_bytes; }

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
