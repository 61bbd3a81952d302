// A mismatch is described so that its cause can be read off: the place in
// the stream, another type, or which bytes, which ball and which verdict
// fields differ.

#include "bench/load/MessageDiff.h"
#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/MessageTable.h"

#include <gtest/gtest.h>
#include <string>

namespace load {
namespace {

using namespace protocol;

std::vector<uint8_t> verdict(int16_t status, int32_t ballThreeX) {
    CCrash_End_InPlay_Server m;
    m.m_nSeatNo = 1;
    m.gan_num = 1;
    m.m_nStatus = status;
    m.m_Sphere[3].m_nX = ballThreeX;
    return m.Build();
}

struct Case {
    const char* what;
    uint16_t wantType;
    std::vector<uint8_t> want;
    uint16_t gotType;
    std::vector<uint8_t> got;
    std::vector<std::string> says;
};

TEST(MessageDiff, SaysWhereAndWhatDiffers) {
    const CMismatchPlace place{12, 1, 3, 41};
    const Case cases[] = {
        {"another type",
         msg::Crash_End_InPlay_Server,
         verdict(2, 0),
         msg::Recover_Turn_OnPlay,
         {},
         {"desk 12 role 1 game 3 message 41", "type 644 where the pilot had 618"}},
        {"a ball elsewhere",
         msg::Crash_End_InPlay_Server,
         verdict(2, 100),
         msg::Crash_End_InPlay_Server,
         verdict(2, 101),
         {"1 differ", "(ball 3)", "pilot seat 1 chances 1 status 2 foul 0"}},
        {"the status only (a rebuild)",
         msg::Crash_End_InPlay_Server,
         verdict(2, 100),
         msg::Crash_End_InPlay_Server,
         verdict(9, 100),
         {"1 differ", "status 2", "got seat 1 chances 1 status 9"}},
        {"a short body",
         msg::Recover_Moving,
         {1, 2, 3, 4},
         msg::Recover_Moving,
         {1, 2},
         {"2 bytes (pilot 4)"}},
    };
    for (const Case& c : cases) {
        const std::string text =
            DescribeMismatch(place, c.wantType, c.want, c.gotType, c.got).toStdString();
        for (const std::string& part : c.says)
            EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << text;
    }
}

// Only a verdict that is the pilot's but for "no input until the rebuild" is
// one the server sent for a connection that came back.
TEST(MessageDiff, ARebuildVerdictDiffersInItsStatusOnly) {
    const auto want = verdict(3, 100);
    EXPECT_TRUE(IsRebuildVerdict(msg::Crash_End_InPlay_Server, want, verdict(-1, 100)));
    EXPECT_FALSE(IsRebuildVerdict(msg::Crash_End_InPlay_Server, want, verdict(-1, 101)));
    EXPECT_FALSE(IsRebuildVerdict(msg::Crash_End_InPlay_Server, want, verdict(4, 100)));
    EXPECT_FALSE(IsRebuildVerdict(msg::Crash_End_InPlay_Server, want, {}));
    CCrash_End_InStart_Server b;
    b.m_nStatus = 3;
    const auto breakWant = b.Build();
    b.m_nStatus = -1;
    EXPECT_TRUE(IsRebuildVerdict(msg::Crash_End_InStart_Server, breakWant, b.Build()));
    b.iserror = 1;
    EXPECT_FALSE(IsRebuildVerdict(msg::Crash_End_InStart_Server, breakWant, b.Build()));
    EXPECT_FALSE(IsRebuildVerdict(msg::Recover_Moving, want, verdict(-1, 100)));
}

} // namespace
} // namespace load
