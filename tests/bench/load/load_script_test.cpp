// The script a pilot table leaves: what each role received from the rack on,
// when each action was due, which actions are paced strikes; and the
// latency percentiles of the report.

#include "bench/load/LoadScript.h"
#include "bench/load/LoadStats.h"
#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/MessageTable.h"

#include <gtest/gtest.h>

namespace load {
namespace {

using namespace protocol;

// The seed travels in m_nValue; after playGame(r, 9) the recorder reports RackSeed() as 9.
std::vector<uint8_t> rack(int32_t seed) {
    COneHand_Start_Server m;
    m.m_nValue = seed;
    return m.Build();
}

// Body used wherever the checks look only at message types and order.
const std::vector<uint8_t> kBody{1, 2, 3};

// The break at seat 0, a foul: seat 1 places and shoots, the black ends it.
void playGame(CScriptRecorder& r, int32_t seed) {
    for (Role role : {kSeat0, kSeat1, kWatcher})
        r.Received(role, msg::Game_Start_Server, kBody); // before the rack: not in the script
    // Sent before any rack, so the breaker's script holds only the break strike and not the
    // agreement.
    r.Sent(kSeat0, msg::Agree_Start, kBody);
    for (Role role : {kSeat0, kSeat1, kWatcher})
        r.Received(role, msg::OneHand_Start_Server, rack(seed));
    // Three sends with no receive between them form one action of three messages. It is due after
    // the rack, the first message this role received since the rack.
    r.Sent(kSeat0, msg::Turn_InStart, kBody);
    r.Sent(kSeat0, msg::Crash_Begin_InStart, kBody);
    r.Sent(kSeat0, msg::Crash_End_InStart, kBody);
    for (Role role : {kSeat0, kSeat1, kWatcher})
        r.Received(role, msg::Crash_End_InStart_Server, kBody);
    r.Sent(kSeat1, msg::Ball_Moving, kBody);
    r.Sent(kSeat1, msg::Ball_Moved, kBody);
    // Seat 1's own echo of its placement is its third message received, so the strike that follows
    // is due at trigger 3.
    r.Received(kSeat1, msg::Ball_Moved, kBody);
    r.Sent(kSeat1, msg::Turn_InPlay, kBody);
    r.Sent(kSeat1, msg::Crash_Begin_InPlay, kBody);
    r.Sent(kSeat1, msg::Crash_End_InPlay, kBody);
    // The score list is the message that ends a game for each role that receives it.
    for (Role role : {kSeat0, kSeat1, kWatcher}) {
        r.Received(role, msg::Crash_End_InPlay_Server, kBody);
        r.Received(role, msg::Score_List_Server, kBody);
    }
}

// Triggers count the messages a role has received since the rack, starting at 1.
TEST(LoadScript, ActionsAreDueWhenTheirRoleHasReceivedWhatThePilotHad) {
    CScriptRecorder r;
    playGame(r, 9);
    ASSERT_EQ(r.GamesDone(), 1);
    EXPECT_TRUE(r.OneRack());
    EXPECT_EQ(r.RackSeed(), 9u);
    const CGameScript g = r.Games().at(0);
    EXPECT_EQ(g.Shots(), 2);

    const CRoleScript& breaker = g.roles[kSeat0];
    ASSERT_EQ(breaker.actions.size(), 1u) << "the agreement is not scripted";
    EXPECT_EQ(breaker.actions[0].trigger, 1) << "after the rack";
    EXPECT_TRUE(breaker.actions[0].strike);
    EXPECT_EQ(breaker.actions[0].messages.size(), 3u);
    EXPECT_EQ(breaker.received.front().type, msg::OneHand_Start_Server);
    EXPECT_EQ(breaker.received.back().type, msg::Score_List_Server);

    const CRoleScript& other = g.roles[kSeat1];
    ASSERT_EQ(other.actions.size(), 2u);
    EXPECT_EQ(other.actions[0].trigger, 2) << "after the verdict of the break";
    EXPECT_FALSE(other.actions[0].strike) << "a placement is not paced";
    EXPECT_EQ(other.actions[1].trigger, 3) << "after the placement's echo";
    EXPECT_TRUE(other.actions[1].strike);

    EXPECT_TRUE(g.roles[kWatcher].actions.empty());
    // The watcher's four messages are the rack, the break verdict, the in-play verdict and the
    // score list; Game_Start_Server came before the rack and is not counted.
    EXPECT_EQ(g.roles[kWatcher].received.size(), 4u);
}

// OneRack holds only while every rack carries the same seed and no game deals twice.
TEST(LoadScript, RacksOfAnotherSeedOrARerackSpoilTheScript) {
    CScriptRecorder differ;
    playGame(differ, 9);
    playGame(differ, 10);
    EXPECT_EQ(differ.GamesDone(), 2);
    EXPECT_FALSE(differ.OneRack());

    CScriptRecorder same;
    playGame(same, 9);
    playGame(same, 9);
    EXPECT_TRUE(same.OneRack());

    CScriptRecorder rerack; // the black on the break deals again within the game
    rerack.Received(kSeat0, msg::OneHand_Start_Server, rack(9));
    rerack.Received(kSeat0, msg::OneHand_Start_Server, rack(9));
    EXPECT_FALSE(rerack.OneRack());
}

// Each role in turn is the last to see the second score list; the second game counts as done only
// once that role has seen it too.
TEST(LoadScript, AGameIsPartOfTheScriptOnceEveryRoleSawItsScoreList) {
    const Role lateRoles[] = {kSeat0, kSeat1, kWatcher};
    for (Role late : lateRoles) {
        CScriptRecorder r;
        playGame(r, 9);
        // A second rack to all three roles starts the next game.
        for (Role role : {kSeat0, kSeat1, kWatcher})
            r.Received(role, msg::OneHand_Start_Server, rack(9));
        for (Role role : {kSeat0, kSeat1, kWatcher})
            if (role != late)
                r.Received(role, msg::Score_List_Server, kBody);
        EXPECT_EQ(r.GamesDone(), 1) << "role " << late << " has not seen the end yet";
        EXPECT_EQ(r.Games().size(), 1u);
        r.Received(late, msg::Score_List_Server, kBody);
        EXPECT_EQ(r.GamesDone(), 2);
    }
}

// For {4000, 1000, 3000, 2000} µs, sorted, p50 takes rank ceil(0.5×4) = 2, giving 2 ms, and p99
// takes rank ceil(0.99×4) = 4, giving 4 ms. With a hundred values p99 is rank 99, so 99 ms rather
// than the maximum.
TEST(LoadStats, PercentilesByNearestRank) {
    struct Case {
        std::vector<int64_t> us;
        double p50, p99, max;
    };
    // An empty sample reports zero for every figure.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{7000}, 7, 7, 7},
        {{4000, 1000, 3000, 2000}, 2, 4, 4},
    };
    for (const Case& c : cases) {
        const CLatency l = Summarize(c.us);
        EXPECT_EQ(l.count, static_cast<int64_t>(c.us.size()));
        EXPECT_DOUBLE_EQ(l.p50Ms, c.p50);
        EXPECT_DOUBLE_EQ(l.p99Ms, c.p99);
        EXPECT_DOUBLE_EQ(l.maxMs, c.max);
    }
    std::vector<int64_t> hundred;
    for (int i = 1; i <= 100; ++i)
        hundred.push_back(i * 1000);
    EXPECT_DOUBLE_EQ(Summarize(hundred).p99Ms, 99);
}

} // namespace
} // namespace load
