// One table in process: what a player who comes back gets in each stage,
// and watchers coming, going and trying to act.

#include "CTableFixture.h"
#include "game/protocol/MessageTable.h"
#include "game/protocol/TableCodes.h"

namespace server::testing {
namespace {

using namespace protocol;
using Stage = CTable::Stage;
using Reach = TableTest::Reach;

// ---- coming back -------------------------------------------------------------------

struct ReturnCase {
    const char* name;
    TableTest::Reach stage;
    int returner;
    uint16_t recovery; // 0: he waits for the next verdict
    bool toEverybody;  // a rebuilt table for every desk, or the position for him alone
};

class ReturnTest : public TableTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, AReturningPlayerGetsOneRecoveryMessageOrWaitsForTheVerdict) {
    const ReturnCase& c = GetParam();
    PlayTo(c.stage);
    Seat(c.returner).Close(QStringLiteral("gone"));
    CFakeTableLink& other = Seat(1 - c.returner);
    other.Clear();
    CFakeTableLink& back = Login(c.returner == 0 ? kIdA : kIdB, static_cast<uint16_t>(c.returner));
    EXPECT_EQ(back.Last<CPerson_State_Server>()->m_nState, protocol::PersonState::Back);
    EXPECT_EQ(other.Last<CPerson_State_Server>()->m_nState, protocol::PersonState::Back);
    int recoveries = 0;
    for (uint16_t t : back.Types())
        recoveries += IsRecovery(t);
    EXPECT_EQ(recoveries, c.recovery != 0 ? 1 : 0);
    if (c.recovery != 0) {
        EXPECT_TRUE(back.Has(c.recovery));
        EXPECT_EQ(other.Has(c.recovery), c.toEverybody);
    } else {
        EXPECT_TRUE(Logged("waits for the next verdict"));
    }
    EXPECT_FALSE(back.Has(msg::Game_Abort_Server)) << "his person state tells him to wait";
    EXPECT_EQ(stats.shotsJudged, c.stage == Reach::Agreeing || c.stage == Reach::BreakAim ||
                                         c.stage == Reach::BreakFlight
                                     ? 0u
                                     : 1u)
        << "a shot in flight waits for its shooter's report";
}

// Seat 0 breaks; seat 1 has the ball in hand after the break, then aims
// (TableTest::Reach).
INSTANTIATE_TEST_SUITE_P(
    Stages, ReturnTest,
    ::testing::Values(
        ReturnCase{"Agreeing", Reach::Agreeing, 1, msg::Recover_Idle, false},
        // Every desk holds the rack as it was dealt: nobody else rebuilds.
        ReturnCase{"BreakAimBreaker", Reach::BreakAim, 0, msg::Recover_Turn_OnKai, false},
        ReturnCase{"BreakAimOther", Reach::BreakAim, 1, msg::Recover_Turn_OnKai, false},
        ReturnCase{"BreakFlight", Reach::BreakFlight, 1, 0, false},
        // The other player may be striking at this very moment.
        ReturnCase{"AimOther", Reach::Aim, 0, 0, false},
        // Nobody else can strike: every desk rebuilds with him.
        ReturnCase{"AimMover", Reach::Aim, 1, msg::Recover_Turn_OnPlay, true},
        ReturnCase{"Flight", Reach::Flight, 0, 0, false},
        ReturnCase{"BallInHandOther", Reach::BallInHand, 0, msg::Recover_Moving, true},
        ReturnCase{"BallInHandPlacer", Reach::BallInHand, 1, msg::Recover_Moving, true}),
    caseName<ReturnCase>);

// ---- watchers ----------------------------------------------------------------------

TEST_F(TableTest, AWatcherMayNotActAtTheTable) {
    PlayTo(Reach::BreakAim);
    CFakeTableLink& w = Login(kIdW, 0, 0);
    ClearAll();
    CMagic_Action magic;
    magic.m_nTargetId = -1;
    Send(w, magic);
    const auto refused = w.Last<CMagic_Action_Failed_Server>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->m_nKind, 1);
    EXPECT_FALSE(a->Has(msg::Magic_Action));
    CTurn_InStart turn;
    Send(w, turn);
    EXPECT_FALSE(b->Has(msg::Turn_InStart));
    EXPECT_TRUE(Logged("ignored message 607 from id 503"));
    EXPECT_FALSE(w.Closed());
}

TEST_F(TableTest, AWatcherWhoComesAgainReplacesHisOldConnection) {
    PlayTo(Reach::Agreeing);
    CFakeTableLink& first = Login(kIdW, 0, 0);
    CFakeTableLink& second = Login(kIdW, 0, 0);
    EXPECT_TRUE(first.Closed());
    EXPECT_EQ(first.CloseReason(), QStringLiteral("replaced by a new connection"));
    const auto list = second.Last<CPerson_List_Server>(msg::Person_List_0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_Persons.size(), 3u) << "both players and the watcher once";
    EXPECT_FALSE(a->Has(msg::Exit_Watch)) << "he never left";
    // When the new connection drops, he is gone for everybody.
    second.Close(QStringLiteral("gone"));
    const auto left = a->Last<CPerson_Leave_Server>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->m_nPersonId, kIdW);
}
} // namespace
} // namespace server::testing
