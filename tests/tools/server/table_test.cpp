// One table in process, driven by fake connections on the manual clock: the
// limits it keeps (turn, flight, start-up, reconnect grace, exit answer),
// leaving in each stage, exit negotiation, what a returning player gets in
// each stage, watchers, and the shutdown.

#include "CTableFixture.h"

#include <cstring>

namespace server {
namespace {

using namespace protocol;
using Stage = CTable::Stage;
using testing::CFakeTableLink;

// The strike reach() uses for seat 1 in Flight; ReturnTest checks its speed, 700, in the recovery
// message.
constexpr desk::Strike kPlay{-1500000, 700, 0};

// Compares the ball records byte for byte, so a verdict matches only when every value equals the
// replay exactly.
bool sameBalls(const SphereArray& a, const SphereArray& b) {
    return std::memcmp(a.data(), b.data(), sizeof(SphereRecord) * a.size()) == 0;
}

// Brings a table to one of the Reach stages through the fixture's calls, so each test can start
// from there.
class TableTest : public testing::CTableFixture {
public:
    // Stages a table is brought to; the player to move is in the comment.
    enum class Reach {
        Agreeing,    // nobody
        BreakAim,    // seat 0
        BreakFlight, // seat 0, his break struck
        BallInHand,  // seat 1, after seat 0's foul on the break
        Aim,         // seat 1, the cue ball placed
        Flight,      // seat 1, his shot struck
    };

protected:
    // Each stage builds on the steps of the ones before it: Aim, for instance, means seating both
    // players, a foul break and seat 1 placing the cue ball; Flight adds his strike with kPlay.
    void reach(Reach r) {
        seatBoth();
        if (r == Reach::Agreeing)
            return;
        if (r == Reach::BreakAim || r == Reach::BreakFlight) {
            agreeBoth();
            if (r == Reach::BreakFlight)
                strike(0, kBreak, true);
            return;
        }
        // Every stage from BallInHand on needs the foul break to hand seat 1 the ball in hand;
        // otherwise the later steps would act for the wrong seat.
        const CCrash_End_InStart_Server verdict = foulBreak();
        ASSERT_EQ(verdict.m_nStatus, referee::kStatusBallInHand);
        ASSERT_EQ(verdict.m_nSeatNo, 1);
        if (r == Reach::BallInHand)
            return;
        // Seat 1 places the cue ball among the balls exactly as the verdict left them.
        placeCueBall(1, verdict.m_Sphere);
        ASSERT_EQ(table().CurrentStage(), Stage::Aim);
        if (r == Reach::Flight)
            strike(1, kPlay, false);
    }

    // Empties every link's received messages, so the Has and Count checks that follow see only
    // what happens next.
    void clearAll() {
        for (auto& link : links)
            link->Clear();
    }
};

// ---- the turn clock ----------------------------------------------------------------

struct TurnCase {
    const char* name;
    TableTest::Reach stage;
    // The verdict type depends on the stage: Guo_InMoving_Server while the cue ball is being
    // placed, Guo_InPlay_Server while aiming.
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
// Reads the newest time-out of the given type; with no such message it returns the defaults, seat
// -1, so the expectations fail instead of dereferencing nothing.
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
    reach(c.stage);
    clearAll();
    const Stage stage = table().CurrentStage();
    // One millisecond short of turnMs nothing happens, and the last millisecond brings the foul;
    // this pins the limit to exactly turnMs.
    clock.advance(config.limits.turnMs - 1);
    EXPECT_FALSE(a->Has(c.verdictType));
    clock.advance(1);
    // Both players hear exactly one time-out, naming the shooter, the other seat as next, and the
    // chances the next player gets.
    for (CFakeTableLink* link : {a, b}) {
        ASSERT_EQ(link->Count(c.verdictType), 1);
        const TimeOut v = lastTimeOut(*link, c.verdictType);
        EXPECT_EQ(v.seat, c.shooter);
        EXPECT_EQ(v.next, 1 - c.shooter);
        EXPECT_EQ(v.chances, c.chances);
    }
    // A time-out hands on the turn without changing the stage: placing stays placing, aiming stays
    // aiming.
    EXPECT_EQ(table().CurrentStage(), stage);
    EXPECT_TRUE(logged("turn limit: foul (time out)"));

    // After a further full turnMs the next player times out too. At BallInHand, for example, seat
    // 1 times out first and then seat 0.
    clock.advance(config.limits.turnMs);
    ASSERT_EQ(a->Count(c.verdictType), 2) << "the next player's clock ran as well";
    EXPECT_EQ(lastTimeOut(*a, c.verdictType).seat, 1 - c.shooter);
}

// Only the break's time-out gives kChancesOnTurn; once there has been a foul, as at ball in hand
// and in the aim after it, the next player gets kChancesAfterFoul.
INSTANTIATE_TEST_SUITE_P(
    Stages, TurnClockTest,
    ::testing::Values(TurnCase{"AimingTheBreak", TableTest::Reach::BreakAim, msg::Guo_InPlay_Server,
                               0, referee::kChancesOnTurn},
                      TurnCase{"BallInHand", TableTest::Reach::BallInHand, msg::Guo_InMoving_Server,
                               1, referee::kChancesAfterFoul},
                      TurnCase{"AimingInPlay", TableTest::Reach::Aim, msg::Guo_InPlay_Server, 1,
                               referee::kChancesAfterFoul}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableTest, TheTurnClockWaitsForAnAbsentPlayer) {
    // Set before reach() so the limit is in force for the whole test; 30000 ms of absence is more
    // than the limit, yet brings no time-out.
    config.limits.turnMs = 20000;
    reach(Reach::BreakAim);
    a->Close(QStringLiteral("gone"));
    clock.advance(30000);
    EXPECT_TRUE(b->Has(msg::Person_Offline_Server));
    EXPECT_FALSE(b->Has(msg::Guo_InPlay_Server));
    CFakeTableLink& back = login(kIdA, 0);
    // The returning player gets the whole turnMs again, counted from his return: nothing at turnMs
    // - 1, the time-out at turnMs.
    clock.advance(config.limits.turnMs - 1);
    EXPECT_FALSE(back.Has(msg::Guo_InPlay_Server));
    clock.advance(1);
    EXPECT_TRUE(back.Has(msg::Guo_InPlay_Server)) << "the clock runs again once he is back";
}

// ---- shots nobody reports ----------------------------------------------------------

TEST_F(TableTest, AShotNobodyReportsIsJudgedFromTheReplayAtTheFlightLimit) {
    reach(Reach::BreakAim);
    // The rack is kept before the strike so the break can be replayed from the same balls.
    const COneHand_Start_Server rack = *a->Last<COneHand_Start_Server>();
    strike(0, kBreak, true);
    clock.advance(config.limits.flightMs - 1);
    EXPECT_FALSE(b->Has(msg::Crash_End_InStart_Server));
    clock.advance(1);
    const auto verdict = b->Last<CCrash_End_InStart_Server>();
    ASSERT_TRUE(verdict);
    // The verdict must be bitwise the replay of kBreak from that rack on the open table, and it
    // counts as one judged shot.
    const desk::ShotOutcome truth =
        replay(referee::CTablePosition::Rack(rack.m_Sphere), desk::kOpenTable, kBreak);
    EXPECT_TRUE(sameBalls(verdict->m_Sphere, truth.balls));
    EXPECT_EQ(stats.shotsJudged, 1u);
    EXPECT_TRUE(logged("no report within the flight limit"));
}

TEST_F(TableTest, AShooterWhoDropsDuringHisShotIsJudgedAtOnce) {
    reach(Reach::BreakFlight);
    b->Clear();
    a->Close(QStringLiteral("gone"));
    const std::vector<uint16_t> expected = {msg::Person_Offline_Server,
                                            msg::Crash_End_InStart_Server};
    // With no clock advance at all, seat 1 hears exactly these two messages in this order: the
    // shooter is offline, then the verdict.
    EXPECT_EQ(b->Types(), expected) << "no waiting for the flight limit";
    EXPECT_EQ(stats.shotsJudged, 1u);
    EXPECT_TRUE(logged("the shooter dropped"));
}

// ---- the reconnect grace -----------------------------------------------------------

struct GraceCase {
    const char* name;
    // -1 skips the return; any other value must stay below reconnectGraceMs, or the advance below
    // goes negative.
    int backAfterMs; // −1: never
    bool ended;
};

class GraceTest : public TableTest, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(GraceTest, ADroppedPlayerHasTheGracePeriodToComeBack) {
    const GraceCase& c = GetParam();
    reach(Reach::Aim);
    a->Close(QStringLiteral("gone"));
    if (c.backAfterMs >= 0) {
        clock.advance(c.backAfterMs);
        CFakeTableLink& back = login(kIdA, 0);
        EXPECT_EQ(back.Last<CPerson_State_Server>()->m_nState, CTable::kStateBack);
    }
    // Brings the total since the drop to reconnectGraceMs - 1, whenever he came back, so nothing
    // may have ended yet.
    clock.advance(config.limits.reconnectGraceMs - std::max(c.backAfterMs, 0) - 1);
    EXPECT_FALSE(b->Has(msg::Exit_Game));
    // A full further grace period passes: a player who returned keeps the table going; one who
    // never did ends it.
    clock.advance(config.limits.reconnectGraceMs);
    EXPECT_EQ(table().Ended(), c.ended);
    EXPECT_EQ(tablesEnded, c.ended ? 1 : 0);
    if (c.ended) {
        const auto end = b->Last<CGame_End_Server>();
        ASSERT_TRUE(end);
        // The end names the absent player with kReasonDropped, and seat 1's link is closed.
        EXPECT_EQ(end->m_nPersonId, static_cast<int32_t>(kIdA));
        EXPECT_EQ(end->m_nReason, CTable::kReasonDropped);
        EXPECT_TRUE(b->Closed());
    }
}

INSTANTIATE_TEST_SUITE_P(Returns, GraceTest,
                         ::testing::Values(GraceCase{"AtOnce", 0, false},
                                           GraceCase{"JustInTime", 59999, false},
                                           GraceCase{"Never", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableTest, EachDropStartsTheGracePeriodAfresh) {
    reach(Reach::Aim);
    const int grace = config.limits.reconnectGraceMs;
    a->Close(QStringLiteral("gone"));
    clock.advance(grace / 2);
    // The second drop starts a new grace period: at grace - 1 after it the table still stands (1.5
    // grace - 1 after the first drop), and one more millisecond ends it.
    login(kIdA, 0).Close(QStringLiteral("gone again"));
    clock.advance(grace - 1);
    EXPECT_FALSE(table().Ended());
    clock.advance(1);
    EXPECT_TRUE(table().Ended());
}

// ---- the start-up limit ------------------------------------------------------------

TEST_F(TableTest, TheSecondPlayerMustComeWithinTheStartUpLimit) {
    // Only seat 0 is seated; at exactly startupMs he gets an abort with mode 0 and kind 0, his
    // link closes, and the table counts as ended.
    a = &login(kIdA, 0);
    clock.advance(config.limits.startupMs - 1);
    EXPECT_FALSE(a->Has(msg::Game_Abort_Server));
    clock.advance(1);
    const auto abort = a->Last<CGame_Abort_Server>();
    ASSERT_TRUE(abort);
    EXPECT_EQ(abort->m_nMode, 0);
    EXPECT_EQ(abort->m_nKind, 0);
    EXPECT_TRUE(a->Closed());
    EXPECT_EQ(tablesEnded, 1);
}

TEST_F(TableTest, ALonePlayerWhoLeavesStopsTheStartUpClock) {
    // A lone player who leaves stops the start-up clock: a full startupMs later nothing has ended,
    // and the table is back to Waiting.
    login(kIdA, 0).Close(QStringLiteral("gone"));
    EXPECT_TRUE(logged("left before the game"));
    clock.advance(config.limits.startupMs);
    EXPECT_EQ(tablesEnded, 0);
    EXPECT_EQ(table().CurrentStage(), Stage::Waiting);
    // The next one to sit down has the whole limit again.
    CFakeTableLink& next = login(kIdB, 1);
    clock.advance(config.limits.startupMs - 1);
    EXPECT_FALSE(next.Has(msg::Game_Abort_Server));
    clock.advance(1);
    EXPECT_TRUE(next.Has(msg::Game_Abort_Server));
}

// ---- leaving -----------------------------------------------------------------------

struct LeaveCase {
    const char* name;
    bool alone; // seat 0 waits alone; else the stage below
    TableTest::Reach stage;
    uint16_t message;            // what seat 0 sends
    // Compared as the exact list of types, in order, that the hearer got after the message.
    std::vector<uint16_t> heard; // by seat 1 (by seat 0 himself when alone)
    int16_t reason;              // of the 3026 heard, −1 when none
    bool ended;
};

class LeaveTest : public TableTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, WhatLeavingDoesInEachStage) {
    const LeaveCase& c = GetParam();
    // Only seat 0 is logged in, so no stage is reached; the stage field goes unused in these
    // cases.
    if (c.alone)
        a = &login(kIdA, 0);
    else
        reach(c.stage);
    CFakeTableLink& hearer = c.alone ? *a : *b;
    clearAll();
    // Each message is sent with a zero-filled body of the least length the server accepts for its
    // type, so any type in a case goes through the same call.
    sendBody(*a, c.message, std::vector<uint8_t>(ClientMinBody(c.message), 0));
    EXPECT_EQ(hearer.Types(), c.heard);
    if (c.reason >= 0) {
        EXPECT_EQ(hearer.Last<CGame_End_Server>()->m_nReason, c.reason);
    }
    EXPECT_EQ(table().Ended(), c.ended);
    EXPECT_EQ(tablesEnded, c.ended ? 1 : 0);
    // The heard list tells the two kinds apart: when he heard nothing he is still there and the
    // start-up limit ends the table; when he heard Exit_Watch he is gone and nothing ends.
    if (c.alone) {
        // The start-up limit ends the table only for a player still there.
        clock.advance(config.limits.startupMs);
        EXPECT_EQ(tablesEnded, c.heard.empty() ? 1 : 0);
    }
}

constexpr auto kAgreeing = TableTest::Reach::Agreeing;
constexpr auto kBreakAim = TableTest::Reach::BreakAim;

// Before the break every leave by two seated players ends the table; once the break is being
// aimed, Exit_Game and Exit_Watch end it by force with scores first, Leave_Seat does nothing, and
// Exit_Request is only passed on.
INSTANTIATE_TEST_SUITE_P(
    Stages, LeaveTest,
    ::testing::Values(
        LeaveCase{"AloneLeaveSeat", true, kAgreeing, msg::Leave_Seat, {msg::Exit_Watch}, -1, false},
        LeaveCase{"AloneExitWatch", true, kAgreeing, msg::Exit_Watch, {msg::Exit_Watch}, -1, false},
        LeaveCase{"AloneExitGame", true, kAgreeing, msg::Exit_Game, {}, -1, false},
        LeaveCase{"AloneExitRequest", true, kAgreeing, msg::Exit_Request, {}, -1, false},
        LeaveCase{"AgreeingLeaveSeat",
                  false,
                  kAgreeing,
                  msg::Leave_Seat,
                  {msg::Game_Abort_Server},
                  -1,
                  true},
        LeaveCase{"AgreeingExitGame",
                  false,
                  kAgreeing,
                  msg::Exit_Game,
                  {msg::Exit_Game},
                  CTable::kReasonNormal,
                  true},
        LeaveCase{"AgreeingExitWatch",
                  false,
                  kAgreeing,
                  msg::Exit_Watch,
                  {msg::Exit_Game},
                  CTable::kReasonNormal,
                  true},
        LeaveCase{"AgreeingExitRequest",
                  false,
                  kAgreeing,
                  msg::Exit_Request,
                  {msg::Exit_Game},
                  CTable::kReasonAgreed,
                  true},
        LeaveCase{"BreakExitGame",
                  false,
                  kBreakAim,
                  msg::Exit_Game,
                  {msg::Score_List_Server, msg::Exit_Game},
                  CTable::kReasonForced,
                  true},
        LeaveCase{"BreakExitWatch",
                  false,
                  kBreakAim,
                  msg::Exit_Watch,
                  {msg::Score_List_Server, msg::Exit_Game},
                  CTable::kReasonForced,
                  true},
        LeaveCase{"BreakLeaveSeat", false, kBreakAim, msg::Leave_Seat, {}, -1, false},
        LeaveCase{"BreakExitRequest",
                  false,
                  kBreakAim,
                  msg::Exit_Request,
                  {msg::Exit_Request},
                  -1,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableTest, LeavingTheSeatAfterAGameEndsTheTableNormally) {
    // With a one-shot limit the foul break ends the game, which puts the table back in Agreeing.
    config.maxShotsPerGame = 1;
    reach(Reach::BallInHand); // the foul on the break was the game's last shot
    ASSERT_EQ(table().CurrentStage(), Stage::Agreeing);
    b->Clear();
    send(*a, CLeave_Seat{});
    const auto end = b->Last<CGame_End_Server>();
    // Unlike the AgreeingLeaveSeat case, which hears Game_Abort_Server, leaving after a finished
    // game ends the table with kReasonNormal.
    ASSERT_TRUE(end) << "after a game 3005 is no start-up break-off";
    EXPECT_EQ(end->m_nReason, CTable::kReasonNormal);
    EXPECT_FALSE(b->Has(msg::Game_Abort_Server));
}

// ---- exit negotiation --------------------------------------------------------------

struct ExitCase {
    const char* name;
    int answerer;        // 0 the asker, 1 the other player, 2 the watcher, −1 nobody
    int16_t answer;      // 0 yes
    uint32_t askerNamed; // in the answer
    int waitMs;          // before the answer
    bool relayed;        // everybody hears the answer
    bool refused;        // the asker hears 3033
    bool ended;
};

class ExitAnswerTest : public TableTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitAnswerTest, TheAnswerToAnExitRequest) {
    const ExitCase& c = GetParam();
    reach(Reach::BreakAim);
    // A watcher joins so that both relaying to watchers and a watcher's answer can be checked.
    CFakeTableLink& w = login(kIdW, 1, 0);
    send(*a, CExit_Request{});
    ASSERT_TRUE(b->Has(msg::Exit_Request));
    ASSERT_TRUE(w.Has(msg::Exit_Request));
    ASSERT_FALSE(a->Has(msg::Exit_Request)) << "the asker knows what he asked";
    clearAll();
    clock.advance(c.waitMs);
    if (c.answerer >= 0) {
        CExit_Answer m;
        m.m_nAskerId = c.askerNamed;
        m.m_nAnswer = c.answer;
        send(c.answerer == 2 ? w : seat(c.answerer), m);
    }
    EXPECT_EQ(a->Has(msg::Exit_Answer), c.relayed);
    EXPECT_EQ(w.Has(msg::Exit_Answer), c.relayed);
    if (c.relayed) {
        // The relayed answer carries the answerer's id, which here is always seat 1.
        EXPECT_EQ(b->Last<CExit_Answer>()->m_nPersonId, kIdB);
    }
    EXPECT_EQ(a->Has(msg::Exit_Refused_Server), c.refused);
    // The other player is never refused; only the asker hears the refusal.
    EXPECT_FALSE(b->Has(msg::Exit_Refused_Server));
    EXPECT_EQ(table().Ended(), c.ended);
    if (c.ended) {
        EXPECT_EQ(b->Last<CGame_End_Server>()->m_nReason, CTable::kReasonAgreed);
    }
}

// The cases take the default answer time, so they hold only while the fixture keeps the default
// exitAnswerMs.
constexpr int kAnswerMs = CTimeLimits{}.exitAnswerMs;

// An answer at kAnswerMs - 1 still counts, while one at kAnswerMs comes too late and the asker is
// refused. An answer from the asker, from a watcher, or naming somebody else is dropped, with no
// refusal and no end.
INSTANTIATE_TEST_SUITE_P(
    Answers, ExitAnswerTest,
    ::testing::Values(ExitCase{"Yes", 1, 0, 501, 0, true, false, true},
                      ExitCase{"No", 1, 1, 501, 0, true, true, false},
                      ExitCase{"NoAnswerInTime", -1, 0, 501, kAnswerMs, false, true, false},
                      ExitCase{"YesTooLate", 1, 0, 501, kAnswerMs, false, true, false},
                      ExitCase{"YesJustInTime", 1, 0, 501, kAnswerMs - 1, true, false, true},
                      ExitCase{"ByTheAsker", 0, 0, 501, 0, false, false, false},
                      ExitCase{"ForSomebodyElse", 1, 0, 999, 0, false, false, false},
                      ExitCase{"ByAWatcher", 2, 0, 501, 0, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableTest, OneExitRequestAtATime) {
    reach(Reach::BreakAim);
    send(*a, CExit_Request{});
    send(*b, CExit_Request{});
    send(*a, CExit_Request{});
    // While a request is open, neither a second one from the asker nor one from the other player
    // is passed on.
    EXPECT_EQ(b->Count(msg::Exit_Request), 1);
    EXPECT_FALSE(a->Has(msg::Exit_Request));
    // Once refused, the player may ask again.
    CExit_Answer no;
    no.m_nAskerId = kIdA;
    no.m_nAnswer = 1;
    // Seat 1 refuses; with the request settled, seat 0 may ask again, and the new request reaches
    // seat 1.
    send(*b, no);
    send(*a, CExit_Request{});
    EXPECT_EQ(b->Count(msg::Exit_Request), 2);
}

// ---- coming back -------------------------------------------------------------------

struct ReturnCase {
    const char* name;
    TableTest::Reach stage;
    int returner;
    uint16_t recovery;
    // Rebuild stages (aiming, ball in hand) send every desk a rebuilt table; idle and shots in
    // flight send the position only to the one who returns.
    bool toEverybody; // a rebuilt table for every desk, or the position for him alone
};

class ReturnTest : public TableTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, AReturningPlayerGetsOneRecoveryMessage) {
    const ReturnCase& c = GetParam();
    reach(c.stage);
    seat(c.returner).Close(QStringLiteral("gone"));
    CFakeTableLink& other = seat(1 - c.returner);
    other.Clear();
    // Both the returner and the other seat get kStateBack for him.
    CFakeTableLink& back = login(c.returner == 0 ? kIdA : kIdB, static_cast<uint16_t>(c.returner));
    EXPECT_EQ(back.Last<CPerson_State_Server>()->m_nState, CTable::kStateBack);
    EXPECT_EQ(other.Last<CPerson_State_Server>()->m_nState, CTable::kStateBack);
    // Counts every type between Recover_Idle and Recover_Moving as a recovery, so these codes must
    // stay together; the returner gets exactly one of them.
    int recoveries = 0;
    for (uint16_t t : back.Types())
        recoveries += t >= msg::Recover_Idle && t <= msg::Recover_Moving;
    EXPECT_EQ(recoveries, 1);
    EXPECT_TRUE(back.Has(c.recovery));
    EXPECT_EQ(other.Has(c.recovery), c.toEverybody);
    // A flight recovery carries the speed of the strike in flight: kBreak's for the break, kPlay's
    // otherwise.
    if (c.recovery == msg::Recover_Crash_OnKai) {
        EXPECT_EQ(back.Last<CRecover_Crash_OnKai>()->speed, kBreak.speed);
    }
    if (c.recovery == msg::Recover_Crash_OnPlay) {
        EXPECT_EQ(back.Last<CRecover_Crash_OnPlay>()->speed, kPlay.speed);
    }
    // Stages from BallInHand on have had the foul break judged; a shot still in flight adds none
    // while its shooter is away.
    EXPECT_EQ(stats.shotsJudged, c.stage == TableTest::Reach::Agreeing ||
                                         c.stage == TableTest::Reach::BreakAim ||
                                         c.stage == TableTest::Reach::BreakFlight
                                     ? 0u
                                     : 1u)
        << "a shot in flight waits for its shooter's report";
}

INSTANTIATE_TEST_SUITE_P(
    Stages, ReturnTest,
    ::testing::Values(
        ReturnCase{"Agreeing", TableTest::Reach::Agreeing, 1, msg::Recover_Idle, false},
        ReturnCase{"BreakAim", TableTest::Reach::BreakAim, 0, msg::Recover_Turn_OnKai, true},
        ReturnCase{"BreakFlight", TableTest::Reach::BreakFlight, 1, msg::Recover_Crash_OnKai,
                   false},
        ReturnCase{"Aim", TableTest::Reach::Aim, 0, msg::Recover_Turn_OnPlay, true},
        ReturnCase{"Flight", TableTest::Reach::Flight, 0, msg::Recover_Crash_OnPlay, false},
        ReturnCase{"BallInHand", TableTest::Reach::BallInHand, 0, msg::Recover_Moving, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- watchers ----------------------------------------------------------------------

TEST_F(TableTest, AWatcherMayNotActAtTheTable) {
    reach(Reach::BreakAim);
    CFakeTableLink& w = login(kIdW, 0, 0);
    clearAll();
    CMagic_Action magic;
    // A magic action with a target of -1 is refused with kind 1 and not passed on to the players.
    magic.m_nTargetId = -1;
    send(w, magic);
    const auto refused = w.Last<CMagic_Action_Failed_Server>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->m_nKind, 1);
    EXPECT_FALSE(a->Has(msg::Magic_Action));
    CTurn_InStart turn;
    send(w, turn);
    EXPECT_FALSE(b->Has(msg::Turn_InStart));
    // The ignored turn message is only logged; the watcher's link stays open.
    EXPECT_TRUE(logged("ignored message 607 from id 503"));
    EXPECT_FALSE(w.Closed());
}

TEST_F(TableTest, AWatcherWhoComesAgainReplacesHisOldConnection) {
    reach(Reach::Agreeing);
    CFakeTableLink& first = login(kIdW, 0, 0);
    CFakeTableLink& second = login(kIdW, 0, 0);
    EXPECT_TRUE(first.Closed());
    // The second login closes the first link with this reason and is counted only once in the
    // person list.
    EXPECT_EQ(first.CloseReason(), QStringLiteral("replaced by a new connection"));
    const auto list = second.Last<CPerson_List_Server>(msg::Person_List_0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_Persons.size(), 3u) << "both players and the watcher once";
    EXPECT_FALSE(a->Has(msg::Exit_Watch)) << "he never left";
    // When the new connection drops, he is gone for everybody.
    second.Close(QStringLiteral("gone"));
    // Only when the replacement link drops do the others hear that he left, with his id.
    const auto left = a->Last<CPerson_Leave_Server>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->m_nPersonId, kIdW);
}

// ---- shutdown ----------------------------------------------------------------------

TEST_F(TableTest, AtShutdownEveryClientHearsTheTableCannotBeServed) {
    reach(Reach::Aim);
    login(kIdW, 0, 0);
    // Set before Shutdown, so that the test's tablesEnded stays at 0 while each link ends with
    // No_Server and is closed with the shutdown reason.
    serverDown = true;
    table().Shutdown();
    for (const auto& link : links) {
        EXPECT_EQ(link->Types().back(), msg::No_Server);
        EXPECT_TRUE(link->Closed());
        EXPECT_EQ(link->CloseReason(), QStringLiteral("server shutting down"));
    }
    EXPECT_TRUE(table().Ended());
    EXPECT_EQ(tablesEnded, 0) << "the server drops its tables itself";
}

} // namespace
} // namespace server
