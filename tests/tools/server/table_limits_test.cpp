// One table in process, driven by fake connections on the manual clock: the
// limits it keeps on turns, shots in flight, reconnecting and the start-up.

#include "CTableFixture.h"
#include "desk/model/StandardRack.h"
#include "game/protocol/TableCodes.h"

namespace server::testing {
namespace {

using namespace protocol;
using Stage = CTable::Stage;
using Reach = TableTest::Reach;

// ---- the turn clock ----------------------------------------------------------------

struct TurnCase {
    const char* name;
    TableTest::Reach stage;
    uint16_t verdictType; // 626 while aiming, 624 while placing
    int shooter;
    int chances; // of the next player
};

class TurnClockTest : public TableTest, public ::testing::WithParamInterface<TurnCase> {};

// The seats and chances of the last time-out verdict (624 or 626).
struct TimeOut {
    int seat = -1;
    int next = -1;
    int chances = 0;
};
// Reads the last message of the given type, as CGuo_InMoving_Server or else CGuo_InPlay_Server;
// with no such message it returns seat −1, next −1 and zero chances.
TimeOut lastTimeOut(const CFakeTableLink& link, uint16_t type) {
    const auto read = [](const auto& m) {
        return m ? TimeOut{m->m_nSeatNo, m->m_nSeatNo_Next, m->num} : TimeOut{};
    };
    return type == msg::Guo_InMoving_Server ? read(link.Last<CGuo_InMoving_Server>())
                                            : read(link.Last<CGuo_InPlay_Server>());
}

// The server's turn limit stands in for a desk that never reports its own
// clock: the player to move fouls, and the clock runs on for the next one.
TEST_P(TurnClockTest, RunsOutIntoATimeOutFoul) {
    const TurnCase& c = GetParam();
    PlayTo(c.stage);
    ClearAll();
    const Stage stage = Table().CurrentStage();
    // One millisecond short of turnMs brings no verdict; the next millisecond brings exactly one
    // to each seat.
    clock.Advance(config.limits.turnMs - 1);
    EXPECT_FALSE(a->Has(c.verdictType));
    clock.Advance(1);
    for (CFakeTableLink* link : {a, b}) {
        ASSERT_EQ(link->Count(c.verdictType), 1);
        const TimeOut v = lastTimeOut(*link, c.verdictType);
        EXPECT_EQ(v.seat, c.shooter);
        EXPECT_EQ(v.next, 1 - c.shooter);
        EXPECT_EQ(v.chances, c.chances);
    }
    // The time-out foul passes the turn but keeps the stage.
    EXPECT_EQ(Table().CurrentStage(), stage);
    EXPECT_TRUE(Logged("turn limit: foul (time out)"));

    // A second full turnMs with nobody acting times out the next player too, so seat 1 − shooter
    // is named.
    clock.Advance(config.limits.turnMs);
    ASSERT_EQ(a->Count(c.verdictType), 2) << "the next player's clock ran as well";
    EXPECT_EQ(lastTimeOut(*a, c.verdictType).seat, 1 - c.shooter);
}

// Seat 0 aims the break with a turn's chances; after the break foul, seat 1 places the ball and
// then aims with the chances given after a foul.
INSTANTIATE_TEST_SUITE_P(
    Stages, TurnClockTest,
    ::testing::Values(TurnCase{"AimingTheBreak", Reach::BreakAim, msg::Guo_InPlay_Server, 0,
                               referee::kChancesOnTurn},
                      TurnCase{"BallInHand", Reach::BallInHand, msg::Guo_InMoving_Server, 1,
                               referee::kChancesAfterFoul},
                      TurnCase{"AimingInPlay", Reach::Aim, msg::Guo_InPlay_Server, 1,
                               referee::kChancesAfterFoul}),
    caseName<TurnCase>);

TEST_F(TableTest, TheTurnClockWaitsForAnAbsentPlayer) {
    config.limits.turnMs = 20000;
    PlayTo(Reach::BreakAim);
    a->Close(QStringLiteral("gone"));
    // 30000 ms away, more than the 20000 ms limit, brings no time-out: the clock is stopped while
    // he is offline.
    clock.Advance(30000);
    EXPECT_TRUE(b->Has(msg::Person_Offline_Server));
    EXPECT_FALSE(b->Has(msg::Guo_InPlay_Server));
    CFakeTableLink& back = Login(kIdA, 0);
    // The clock starts from zero when he comes back, not from where it stopped, so the verdict
    // comes turnMs after the login.
    clock.Advance(config.limits.turnMs - 1);
    EXPECT_FALSE(back.Has(msg::Guo_InPlay_Server));
    clock.Advance(1);
    EXPECT_TRUE(back.Has(msg::Guo_InPlay_Server)) << "the clock runs again once he is back";
}

// ---- shots nobody reports ----------------------------------------------------------

TEST_F(TableTest, AShotNobodyReportsIsJudgedFromTheReplayAtTheFlightLimit) {
    PlayTo(Reach::BreakAim);
    const COneHand_Start_Server rack = *a->Last<COneHand_Start_Server>();
    Strike(0, kBreak, true);
    // Without any report, nothing is sent before flightMs; at flightMs the server judges from its
    // own replay of the dealt rack, and the balls it sends match that replay.
    clock.Advance(config.limits.flightMs - 1);
    EXPECT_FALSE(b->Has(msg::Crash_End_InStart_Server));
    clock.Advance(1);
    const auto verdict = b->Last<CCrash_End_InStart_Server>();
    ASSERT_TRUE(verdict);
    const desk::ShotOutcome truth =
        Replay(referee::CTablePosition::Rack(rack.m_Sphere), desk::kOpenTable, kBreak);
    EXPECT_TRUE(sameBalls(verdict->m_Sphere, truth.balls));
    EXPECT_EQ(stats.shotsJudged, 1u);
    EXPECT_TRUE(Logged("no report within the flight limit"));
}

TEST_F(TableTest, AShooterWhoDropsDuringHisShotIsJudgedAtOnce) {
    PlayTo(Reach::BreakFlight);
    b->Clear();
    a->Close(QStringLiteral("gone"));
    const std::vector<uint16_t> expected = {msg::Person_Offline_Server,
                                            msg::Crash_End_InStart_Server};
    // The drop is followed at once by the verdict, with nothing else sent between them.
    EXPECT_EQ(b->Types(), expected) << "no waiting for the flight limit";
    EXPECT_EQ(stats.shotsJudged, 1u);
    EXPECT_TRUE(Logged("the shooter dropped"));
}

// ---- the reconnect grace -----------------------------------------------------------

struct GraceCase {
    const char* name;
    int backAfterMs; // −1: never
    bool ended;
};

class GraceTest : public TableTest, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(GraceTest, ADroppedPlayerHasTheGracePeriodToComeBack) {
    const GraceCase& c = GetParam();
    PlayTo(Reach::Aim);
    a->Close(QStringLiteral("gone"));
    if (c.backAfterMs >= 0) {
        clock.Advance(c.backAfterMs);
        CFakeTableLink& back = Login(kIdA, 0);
        EXPECT_EQ(back.Last<CPerson_State_Server>()->m_nState, protocol::PersonState::Back);
    }
    // Time since the drop reaches grace − 1 in every case (for Never, backAfterMs counts as 0), so
    // no exit yet. The next advance goes well past the grace, and only a player who never came
    // back ends the table as Dropped.
    clock.Advance(config.limits.reconnectGraceMs - std::max(c.backAfterMs, 0) - 1);
    EXPECT_FALSE(b->Has(msg::Exit_Game));
    clock.Advance(config.limits.reconnectGraceMs);
    EXPECT_EQ(Table().Ended(), c.ended);
    EXPECT_EQ(tablesEnded, c.ended ? 1 : 0);
    if (c.ended) {
        const auto end = b->Last<CGame_End_Server>();
        ASSERT_TRUE(end);
        EXPECT_EQ(end->m_nPersonId, static_cast<int32_t>(kIdA));
        EXPECT_EQ(end->m_nReason, protocol::GameEndReason::Dropped);
        EXPECT_TRUE(b->Closed());
    }
}

// JustInTime comes back 59999 ms after the drop; the case needs that to be inside the configured
// grace, or the advance above would be negative.
INSTANTIATE_TEST_SUITE_P(Returns, GraceTest,
                         ::testing::Values(GraceCase{"AtOnce", 0, false},
                                           GraceCase{"JustInTime", 59999, false},
                                           GraceCase{"Never", -1, true}),
                         caseName<GraceCase>);

TEST_F(TableTest, EachDropStartsTheGracePeriodAfresh) {
    PlayTo(Reach::Aim);
    const int grace = config.limits.reconnectGraceMs;
    a->Close(QStringLiteral("gone"));
    // Half the grace passes, then he is back and gone again. Measured from the first drop the
    // table would end at grace; the count restarts, so grace/2 + grace − 1 still leaves it
    // running.
    clock.Advance(grace / 2);
    Login(kIdA, 0).Close(QStringLiteral("gone again"));
    clock.Advance(grace - 1);
    EXPECT_FALSE(Table().Ended());
    clock.Advance(1);
    EXPECT_TRUE(Table().Ended());
}

// ---- the start-up limit ------------------------------------------------------------

TEST_F(TableTest, TheSecondPlayerMustComeWithinTheStartUpLimit) {
    a = &Login(kIdA, 0);
    clock.Advance(config.limits.startupMs - 1);
    EXPECT_FALSE(a->Has(msg::Game_Abort_Server));
    clock.Advance(1);
    // A lone player left waiting at the limit gets an abort with mode 0 and kind 0, his link is
    // closed, and the table counts as ended.
    const auto abort = a->Last<CGame_Abort_Server>();
    ASSERT_TRUE(abort);
    EXPECT_EQ(abort->m_nMode, 0);
    EXPECT_EQ(abort->m_nKind, 0);
    EXPECT_TRUE(a->Closed());
    EXPECT_EQ(tablesEnded, 1);
}

TEST_F(TableTest, ALonePlayerWhoLeavesStopsTheStartUpClock) {
    CFakeTableLink& lone = Login(kIdA, 0);
    CLeave_Seat leave;
    leave.m_nPersonId = kIdA;
    Send(lone, leave);
    EXPECT_TRUE(Logged("leaves the seat"));
    // Once he has left the seat, a whole limit passes with no end and the table is back in
    // Waiting.
    clock.Advance(config.limits.startupMs);
    EXPECT_EQ(tablesEnded, 0);
    EXPECT_EQ(Table().CurrentStage(), Stage::Waiting);
    // The next one to sit down has the whole limit again.
    CFakeTableLink& next = Login(kIdB, 1);
    clock.Advance(config.limits.startupMs - 1);
    EXPECT_FALSE(next.Has(msg::Game_Abort_Server));
    clock.Advance(1);
    EXPECT_TRUE(next.Has(msg::Game_Abort_Server));
}

// A lone player's client reconnects by itself every 45 s while it waits:
// coming back does not give him the limit afresh, or the table would never
// end. Somebody else who sits down at the empty table has the whole limit.
struct DroppedCase {
    const char* name;
    bool heComesBack; // or somebody else sits down
};

class DroppedWhileWaitingTest : public TableTest,
                                public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedWhileWaitingTest, TheStartUpLimitRunsFromHisFirstArrival) {
    const DroppedCase& c = GetParam();
    const int limit = config.limits.startupMs;
    // For a limit of 8000 ms, before is 3000 ms: if he comes back, the abort comes 5000 ms later,
    // while somebody else waits the full 8000 ms.
    const int before = limit * 3 / 8;
    Login(kIdA, 0);
    clock.Advance(before);
    // The link Login just made, which is the lone player's.
    links.back()->Close(QStringLiteral("reconnecting"));
    EXPECT_TRUE(Logged("left before the game"));
    CFakeTableLink& back = Login(c.heComesBack ? kIdA : kIdB, 0);
    const int left = c.heComesBack ? limit - before : limit;
    clock.Advance(left - 1);
    EXPECT_FALSE(back.Has(msg::Game_Abort_Server));
    clock.Advance(1);
    const auto abort = back.Last<CGame_Abort_Server>();
    ASSERT_TRUE(abort);
    EXPECT_EQ(abort->m_nMode, AbortMode::StartupFailed);
    EXPECT_EQ(tablesEnded, 1);
}

INSTANTIATE_TEST_SUITE_P(Comers, DroppedWhileWaitingTest,
                         ::testing::Values(DroppedCase{"HeComesBack", true},
                                           DroppedCase{"SomebodyElse", false}),
                         caseName<DroppedCase>);

TEST_F(TableTest, ATableWhoseLonePlayerDroppedEndsAtTheLimitWithNobodyThere) {
    Login(kIdA, 0).Close(QStringLiteral("gone"));
    // Not idle while the limit runs, even with nobody at the table; once it has passed, the table
    // has ended and is idle.
    EXPECT_FALSE(Table().Idle()) << "his client comes back while the limit runs";
    clock.Advance(config.limits.startupMs);
    EXPECT_EQ(tablesEnded, 1);
    EXPECT_TRUE(Table().Idle());
}

// ---- the racks -------------------------------------------------------------------

TEST_F(TableTest, AFixedRackSeedDealsTheSameRackEveryGame) {
    // With a fixed seed, the rack after the first game carries the seed in m_nValue and holds the
    // same balls as standardRack of that seed.
    config.rackSeed = 4242;
    config.maxShotsPerGame = 1; // the foul on the break ends the game
    PlayTo(Reach::BallInHand);
    ASSERT_EQ(Table().CurrentStage(), Stage::Agreeing);
    const COneHand_Start_Server second = AgreeBoth();
    EXPECT_EQ(second.m_nValue, 4242) << "the rack after the first game";
    EXPECT_TRUE(sameBalls(second.m_Sphere, desk::standardRack(4242)));
}

} // namespace
} // namespace server::testing
