#pragma once
// The records the hall hands over through the automation object: a person at
// the table and the two text records. They travel as byte arrays holding
// exactly these packed little-endian layouts; texts are GBK, terminated by a
// zero inside the field (a field without one is read to its end).

#include "platform/packed/Packed.h"
#include "platform/text/GbkBytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#pragma pack(push, 1)
struct PERSON {
    uint32_t id;       // key of the person list
    char username[34]; // login name
    char nickname[34]; // shown name
    int16_t sex;
    int16_t priority;    // 1: administrator
    uint16_t forbidtype; // bit 0x8000: may not chat
    int16_t headpicid;   // head picture number
    int16_t ismember;    // 1: member
    int16_t level;
    int32_t wealth;
    int32_t money;
    int16_t groupid;
    uint8_t pad0[2];
    int32_t ip;
    int32_t proxyip;
    int16_t networkspeed;
    uint8_t pad1[2];
    int32_t link_num;
    int32_t break_num;
    int32_t startgame_num;
    int32_t forceexit_num;
    int16_t is_permit_watch;
    uint8_t pad2[2];
    int32_t gamescore; // decides the level name
    int32_t winnum;
    int32_t losenum;
    int32_t equalnum;
    int16_t score_level;
    uint8_t pad3[2];
    int32_t teamid;
    int16_t status; // 5 watching; anything else is taken as playing
    int16_t deskno;
    int16_t seatno; // the own seat of the own person
    int16_t watchno;
    char m_sSRemark[40];
    char m_sDRemark[20];
    char m_sCRemark[20];
    char school_name[20];
    char level_name[20];
    int16_t ismyfriend;
    int16_t ismydislike;
};

struct GAMESTR {
    char str[100];
};

struct BIG_GAMESTR {
    char str[500];
};
#pragma pack(pop)

PACKED_RECORD_SIZE(PERSON, 284);
PACKED_FIELD_AT(PERSON, id, 0);
PACKED_FIELD_AT(PERSON, username, 4);
PACKED_FIELD_AT(PERSON, nickname, 38);
PACKED_FIELD_AT(PERSON, sex, 72);
PACKED_FIELD_AT(PERSON, priority, 74);
PACKED_FIELD_AT(PERSON, forbidtype, 76);
PACKED_FIELD_AT(PERSON, headpicid, 78);
PACKED_FIELD_AT(PERSON, ismember, 80);
PACKED_FIELD_AT(PERSON, level, 82);
PACKED_FIELD_AT(PERSON, wealth, 84);
PACKED_FIELD_AT(PERSON, money, 88);
PACKED_FIELD_AT(PERSON, groupid, 92);
PACKED_FIELD_AT(PERSON, pad0, 94);
PACKED_FIELD_AT(PERSON, ip, 96);
PACKED_FIELD_AT(PERSON, proxyip, 100);
PACKED_FIELD_AT(PERSON, networkspeed, 104);
PACKED_FIELD_AT(PERSON, pad1, 106);
PACKED_FIELD_AT(PERSON, link_num, 108);
PACKED_FIELD_AT(PERSON, break_num, 112);
PACKED_FIELD_AT(PERSON, startgame_num, 116);
PACKED_FIELD_AT(PERSON, forceexit_num, 120);
PACKED_FIELD_AT(PERSON, is_permit_watch, 124);
PACKED_FIELD_AT(PERSON, pad2, 126);
PACKED_FIELD_AT(PERSON, gamescore, 128);
PACKED_FIELD_AT(PERSON, winnum, 132);
PACKED_FIELD_AT(PERSON, losenum, 136);
PACKED_FIELD_AT(PERSON, equalnum, 140);
PACKED_FIELD_AT(PERSON, score_level, 144);
PACKED_FIELD_AT(PERSON, pad3, 146);
PACKED_FIELD_AT(PERSON, teamid, 148);
PACKED_FIELD_AT(PERSON, status, 152);
PACKED_FIELD_AT(PERSON, deskno, 154);
PACKED_FIELD_AT(PERSON, seatno, 156);
PACKED_FIELD_AT(PERSON, watchno, 158);
PACKED_FIELD_AT(PERSON, m_sSRemark, 160);
PACKED_FIELD_AT(PERSON, m_sDRemark, 200);
PACKED_FIELD_AT(PERSON, m_sCRemark, 220);
PACKED_FIELD_AT(PERSON, school_name, 240);
PACKED_FIELD_AT(PERSON, level_name, 260);
PACKED_FIELD_AT(PERSON, ismyfriend, 280);
PACKED_FIELD_AT(PERSON, ismydislike, 282);

PACKED_RECORD_SIZE(GAMESTR, 100);
PACKED_FIELD_AT(GAMESTR, str, 0);
PACKED_RECORD_SIZE(BIG_GAMESTR, 500);
PACKED_FIELD_AT(BIG_GAMESTR, str, 0);

namespace billiards {

// The record held by `bytes`, which must be exactly its size: anything else
// is refused rather than read short or past its end.
template <class Record> std::optional<Record> recordFromBytes(std::span<const std::byte> bytes) {
    if (bytes.size() != sizeof(Record))
        return std::nullopt;
    Record r;
    platform::readRecords(bytes, std::span<Record>(&r, 1));
    return r;
}

// The text of a text record: up to its terminating zero, never past its end.
inline std::string_view recordText(const GAMESTR& r) {
    return platform::gbk::fieldText(r.str);
}
inline std::string_view recordText(const BIG_GAMESTR& r) {
    return platform::gbk::fieldText(r.str);
}

} // namespace billiards
