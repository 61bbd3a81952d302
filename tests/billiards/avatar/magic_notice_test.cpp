// An arriving magic action: the chat line announcing it with its span, and
// the seat it plays over.
#include "billiards/avatar/MagicNotice.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/Gbk.h"

#include <cstring>
#include <gtest/gtest.h>

namespace billiards::avatar {
namespace {

using protocol::PersonState::AtSeat;
using protocol::PersonState::Watcher;

// Names are given in UTF-8 and stored as GBK in the person's fixed fields, as the notice code
// reads them.
TablePerson person(uint32_t id, const char* user, const char* nick, int16_t status, int16_t seat) {
    TablePerson p;
    p.id = id;
    platform::gbk::copyToField(p.username, platform::gbk::fromUtf8(user));
    platform::gbk::copyToField(p.nickname, platform::gbk::fromUtf8(nick));
    p.status = status;
    p.seatno = seat;
    return p;
}

TEST(MagicNotice, ChatLineAndSpanInCharacters) {
    CActionItem rose;
    rose.m_sName = platform::gbk::fromUtf8("玫瑰");
    const TablePerson me = person(1, "amy", "小美", AtSeat, 0);
    const TablePerson bob = person(2, "bob", "Bob", AtSeat, 1);
    struct Case {
        const TablePerson* target;
        const char* message;
        const char* line;
        int16_t start;
    };
    // Span starts are counted in characters, not GBK bytes: "小美(amy)" is 7, " 给 " is 3 and
    // "大家发送了一个魔法动作" is 11, giving 21. "Bob(bob)" has 6 more characters than "大家", giving 27.
    const Case cases[] = {
        {nullptr, "", "小美(amy) 给 大家发送了一个魔法动作 (玫瑰) ！", 21},
        {nullptr, "你好", "小美(amy) 给 大家发送了一个魔法动作 (玫瑰) ！ 附言：你好", 21},
        {&bob, "", "小美(amy) 给 Bob(bob)发送了一个魔法动作 (玫瑰) ！", 27},
        {&bob, "hi", "小美(amy) 给 Bob(bob)发送了一个魔法动作 (玫瑰) ！ 附言：hi", 27},
    };
    for (const Case& c : cases) {
        const CNoticeRecord r = magicNotice(rose, me, c.target, platform::gbk::fromUtf8(c.message));
        EXPECT_EQ(platform::gbk::toUtf8(noticeText(r)), c.line);
        EXPECT_EQ(r.m_nKind, 1);
        EXPECT_EQ(r.m_nSpanStart, c.start) << c.line;
        // " (玫瑰) ！" and no further: the message is the sender's text.
        EXPECT_EQ(r.m_nSpanEnd, c.start + 2 + 5) << c.line;
        EXPECT_EQ(r.m_pItem, &rose);
    }
}

TEST(MagicNotice, LongMessagesAreCutToWholeCharactersIn510Bytes) {
    CActionItem rose;
    rose.m_sName = "rose";
    const TablePerson me = person(1, "amy", "amy", AtSeat, 0);
    std::string message;
    // 300 two-byte GBK characters make 600 bytes, well over the limit. Cutting only at whole
    // characters leaves 509 or 510 bytes, ending on a full "好", with bytes 510 and 511 zero.
    for (int i = 0; i < 300; ++i)
        message += platform::gbk::fromUtf8("好");
    const CNoticeRecord r = magicNotice(rose, me, nullptr, message);
    const std::string text = noticeText(r);
    EXPECT_LE(text.size(), 510u);
    EXPECT_GE(text.size(), 509u);
    EXPECT_TRUE(platform::gbk::toUtf8(text).ends_with("好"));
    EXPECT_EQ(r.m_szText[510], 0);
    EXPECT_EQ(r.m_szText[511], 0);
}

TEST(MagicActionLoc, WhoSeesItWhere) {
    // The own seat is 0: loc of a seat is the seat itself here.
    const auto locOfSeat = [](int16_t seat) { return int(seat); };
    const TablePerson me = person(1, "a", "a", AtSeat, 0);
    const TablePerson rival = person(2, "b", "b", AtSeat, 1);
    const TablePerson watcher = person(3, "c", "c", Watcher, 1);
    struct Case {
        const char* what;
        const TablePerson* sender;
        const TablePerson* target;
        int32_t targetId;
        int loc;
    };
    // With a target, the loc is the target's seat, or 0 if the target is a watcher or not at the
    // table. Without a target, the loc is the sender's seat, or 0 if the sender is a watcher or
    // unknown.
    const Case cases[] = {
        {"watcher to everybody", &watcher, nullptr, -1, 0},
        {"own player to everybody", &me, nullptr, -1, 0},
        {"other player to everybody", &rival, nullptr, -1, 1},
        {"own player to the other", &me, &rival, 2, 1},
        {"other player to me", &rival, &me, 1, 0},
        {"watcher to the other", &watcher, &rival, 2, 0},
        {"player to a watcher", &me, &watcher, 3, 0},
        {"unknown sender to everybody", nullptr, nullptr, -1, 0},
        {"to somebody not at the table", &me, nullptr, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(magicActionLoc(c.sender, c.target, c.targetId, locOfSeat), c.loc) << c.what;
    // A loc beyond the two seats plays over the own one... never: it is held to 0 … 1.
    EXPECT_EQ(magicActionLoc(&rival, nullptr, -1, [](int16_t) { return 3; }), 1);
}

} // namespace
} // namespace billiards::avatar
