#pragma once
// What the table does with a magic action that arrives: the chat line that
// announces it (with the span over the action's name that the chat may
// mark), and the seat (loc) over which it plays.

#include "billiards/avatar/CAction_Manager.h"
#include "lobby/TablePerson.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace billiards::avatar {

// The record the chat takes for a notice; play-time notices use it too,
// with span 0, 0 and no item.
struct CNoticeRecord {
    static constexpr std::size_t kTextField = 512;
    static constexpr int32_t kMagicAction = 1;

    int32_t m_nKind = kMagicAction;
    int32_t m_nReserved = 0;
    char m_szText[kTextField] = {}; // GBK, at most 510 bytes of whole characters
    int16_t m_nSpanStart = -1;      // in characters of the text
    int16_t m_nSpanEnd = -1;
    const CActionItem* m_pItem = nullptr;
};

// The announcement of `action` sent by `sender` to `target` (null: to
// everybody, or a target not at the table), with the sender's message
// (GBK, may be empty):
//   "<nick>(<user>) 给 <nick>(<user>)发送了一个魔法动作 (<action>) ！[ 附言：<message>]"
//   "<nick>(<user>) 给 大家发送了一个魔法动作 (<action>) ！[ 附言：<message>]"
// The span starts after the head (the line up to "魔法动作") and runs for the
// action name's length + 10 characters.
CNoticeRecord magicNotice(const CActionItem& action, const TablePerson& sender,
                          const TablePerson* target, std::string_view message);

// The text of a record as a string (GBK).
inline std::string noticeText(const CNoticeRecord& r) {
    return std::string(r.m_szText, strnlen(r.m_szText, sizeof r.m_szText));
}

// Over which seat an action plays: to everybody, over the sender's seat
// unless he watches; to one person, over that person's seat when neither
// watches; else (and for persons not at the table) over the own seat.
// `locOfSeat` turns a seat into a loc; the result is 0 or 1.
int magicActionLoc(const TablePerson* sender, const TablePerson* target, int32_t targetId,
                   const std::function<int(int16_t)>& locOfSeat);

} // namespace billiards::avatar
