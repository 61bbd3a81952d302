#pragma once
// The format that goes with every line handed to the chat: who sent it, the
// font and the style. The hall sends ready-made ones for advertising lines,
// so the layout is fixed: 44 bytes, packed little-endian.

#include "platform/packed/Packed.h"

#include <cstdint>

#pragma pack(push, 1)
struct CHAT_TEXT_FORMAT {
    uint32_t m_nPersonId;  // sender of a line from the server; else carried along
    uint8_t m_Reserved[4]; // 0 in every line handed to the chat
    char m_sFontFace[20];  // GBK, at most 19 bytes
    int32_t m_nColor;      // 0x00BBGGRR
    int16_t m_nFontSize;
    int16_t m_nStyle[5]; // style flag 1, style flag 2, three further values
};
#pragma pack(pop)

PACKED_RECORD_SIZE(CHAT_TEXT_FORMAT, 44);
PACKED_FIELD_AT(CHAT_TEXT_FORMAT, m_nPersonId, 0);
PACKED_FIELD_AT(CHAT_TEXT_FORMAT, m_Reserved, 4);
PACKED_FIELD_AT(CHAT_TEXT_FORMAT, m_sFontFace, 8);
PACKED_FIELD_AT(CHAT_TEXT_FORMAT, m_nColor, 28);
PACKED_FIELD_AT(CHAT_TEXT_FORMAT, m_nFontSize, 32);
PACKED_FIELD_AT(CHAT_TEXT_FORMAT, m_nStyle, 34);

namespace billiards {

// "宋体" in GBK: the default font face of chat lines and of the table.
inline constexpr char kDefaultFontFace[] = "\xCB\xCE\xCC\xE5";

// A format with the chat's default values: the default face, black, size 9,
// no style.
inline CHAT_TEXT_FORMAT defaultChatTextFormat() {
    CHAT_TEXT_FORMAT f{};
    static_assert(sizeof(kDefaultFontFace) <= sizeof(f.m_sFontFace));
    for (std::size_t i = 0; i < sizeof(kDefaultFontFace); ++i)
        f.m_sFontFace[i] = kDefaultFontFace[i];
    f.m_nFontSize = 9;
    return f;
}

} // namespace billiards
