#pragma once
// The avatar item the program hands the board by address. The board reads
// it in place while it paints, so both sides share this exact packed
// little-endian layout (552 bytes).

#include "platform/packed/Packed.h"

#include <cstdint>

namespace board {

// Kind of an avatar item: a still or animated picture; any other value is
// a movie that fills the whole avatar window.
inline constexpr int32_t kAvactKindPicture = 1;
// Person id and advertisement number of "none".
inline constexpr int32_t kAvactNone = -1;
// Room for the picture path and the link, terminator included; at most
// kAvactPathCopy characters are ever copied in.
inline constexpr int kAvactTextField = 252;
inline constexpr int kAvactPathCopy = 250;

#pragma pack(push, 1)
struct CAvact_Adv_Item {
    uint8_t reserved0[4] = {};           // not read by the board
    int32_t m_nPersonId = kAvactNone;    // −1 marks an advertisement item
    int32_t m_nAdvNo = kAvactNone;       // −1 = no advertisement
    char m_szPath[kAvactTextField] = {}; // picture or movie file
    int16_t reserved264 = 0;
    char reserved266 = 0;
    char m_szLink[kAvactTextField] = {}; // opened on a double-click
    int16_t reserved519 = 0;
    char reserved521 = 0;
    uint8_t reserved522[2] = {};
    int32_t m_nWidth = 5;
    int32_t m_nHeight = 0;
    int32_t m_nKind = kAvactNone;
    int32_t m_nCoreLeft = 0; // core rectangle: the part of the picture shown 1:1
    int32_t m_nCoreTop = 0;
    int32_t m_nCoreRight = 0;
    int32_t m_nCoreBottom = 0;
};
#pragma pack(pop)

} // namespace board

PACKED_RECORD_SIZE(board::CAvact_Adv_Item, 552);
PACKED_FIELD_AT(board::CAvact_Adv_Item, reserved0, 0);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_nPersonId, 4);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_nAdvNo, 8);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_szPath, 12);
PACKED_FIELD_AT(board::CAvact_Adv_Item, reserved264, 264);
PACKED_FIELD_AT(board::CAvact_Adv_Item, reserved266, 266);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_szLink, 267);
PACKED_FIELD_AT(board::CAvact_Adv_Item, reserved519, 519);
PACKED_FIELD_AT(board::CAvact_Adv_Item, reserved521, 521);
PACKED_FIELD_AT(board::CAvact_Adv_Item, reserved522, 522);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_nWidth, 524);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_nHeight, 528);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_nKind, 532);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_nCoreLeft, 536);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_nCoreTop, 540);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_nCoreRight, 544);
PACKED_FIELD_AT(board::CAvact_Adv_Item, m_nCoreBottom, 548);
