// One table in process: leaving in each stage, the exit negotiation and the
// shutdown, with every message each client hears.

#include "CTableFixture.h"
#include "game/protocol/TableCodes.h"

namespace server::testing {
namespace {

using namespace protocol;
using Stage = CTable::Stage;
using Reach = TableTest::Reach;

// ---- leaving -----------------------------------------------------------------------

struct LeaveCase {
    const char* name;
    bool alone; // seat 0 waits alone; else the stage below
    TableTest::Reach stage;
    uint16_t message;            // what seat 0 sends
    std::vector<uint16_t> heard; // by seat 1 (by seat 0 himself when alone)
    int16_t reason;              // of the 3026 heard, −1 when none
    // Whether the table has ended after the message; the same case also expects the fixture's
    // tablesEnded count to be 1.
    bool ended;
};

class LeaveTest : public TableTest, public ::testing::WithParamInterface<LeaveCase> {};

// Either seat 0 sits alone, or both play up to the stage; then seat 0 sends the message and the
// test compares every type the hearer gets.
TEST_P(LeaveTest, WhatLeavingDoesInEachStage) {
    const LeaveCase& c = GetParam();
    if (c.alone)
        a = &Login(kIdA, 0);
    else
        PlayTo(c.stage);
    CFakeTableLink& hearer = c.alone ? *a : *b;
    ClearAll();
    // A zero-filled body of the smallest size the table accepts for this type, so only the message
    // type decides what happens.
    SendBody(*a, c.message, std::vector<uint8_t>(ClientMinBody(c.message), 0));
    EXPECT_EQ(hearer.Types(), c.heard);
    if (c.reason >= 0) {
        EXPECT_EQ(hearer.Last<CGame_End_Server>()->m_nReason, c.reason);
    }
    EXPECT_EQ(Table().Ended(), c.ended);
    EXPECT_EQ(tablesEnded, c.ended ? 1 : 0);
    if (c.alone) {
        // The start-up limit ends the table only for a player still there.
        clock.Advance(config.limits.startupMs);
        // Alone, Leave_Seat and Exit_Watch (hearing Exit_Watch) stop the start-up clock, so a full
        // limit ends nothing. Exit_Game and Exit_Request (hearing nothing) leave him seated, so
        // the limit ends the table.
        EXPECT_EQ(tablesEnded, c.heard.empty() ? 1 : 0);
    }
}

constexpr auto kAgreeing = Reach::Agreeing;
constexpr auto kBreakAim = Reach::BreakAim;

// In Agreeing, Leave_Seat aborts while an exit ends the game Normal, or Agreed for Exit_Request.
// At the break an exit is Forced and the score list comes first, Leave_Seat does nothing, and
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
                  protocol::GameEndReason::Normal,
                  true},
        LeaveCase{"AgreeingExitWatch",
                  false,
                  kAgreeing,
                  msg::Exit_Watch,
                  {msg::Exit_Game},
                  protocol::GameEndReason::Normal,
                  true},
        LeaveCase{"AgreeingExitRequest",
                  false,
                  kAgreeing,
                  msg::Exit_Request,
                  {msg::Exit_Game},
                  protocol::GameEndReason::Agreed,
                  true},
        LeaveCase{"BreakExitGame",
                  false,
                  kBreakAim,
                  msg::Exit_Game,
                  {msg::Score_List_Server, msg::Exit_Game},
                  protocol::GameEndReason::Forced,
                  true},
        LeaveCase{"BreakExitWatch",
                  false,
                  kBreakAim,
                  msg::Exit_Watch,
                  {msg::Score_List_Server, msg::Exit_Game},
                  protocol::GameEndReason::Forced,
                  true},
        LeaveCase{"BreakLeaveSeat", false, kBreakAim, msg::Leave_Seat, {}, -1, false},
        LeaveCase{"BreakExitRequest",
                  false,
                  kBreakAim,
                  msg::Exit_Request,
                  {msg::Exit_Request},
                  -1,
                  false}),
    caseName<LeaveCase>);

TEST_F(TableTest, LeavingTheSeatAfterAGameEndsTheTableNormally) {
    // With one shot per game, the foul on the break ends the game and the table returns to
    // Agreeing before Leave_Seat is sent.
    config.maxShotsPerGame = 1;
    PlayTo(Reach::BallInHand); // the foul on the break was the game's last shot
    ASSERT_EQ(Table().CurrentStage(), Stage::Agreeing);
    b->Clear();
    Send(*a, CLeave_Seat{});
    const auto end = b->Last<CGame_End_Server>();
    ASSERT_TRUE(end) << "after a game 3005 is no start-up break-off";
    // Unlike AgreeingLeaveSeat before any game, this is a normal end rather than an abort.
    EXPECT_EQ(end->m_nReason, protocol::GameEndReason::Normal);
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
    // The watcher takes seat 1's view; seat 0 asks, and the request goes to seat 1 and the watcher
    // but not back to the asker.
    PlayTo(Reach::BreakAim);
    CFakeTableLink& w = Login(kIdW, 1, 0);
    Send(*a, CExit_Request{});
    ASSERT_TRUE(b->Has(msg::Exit_Request));
    ASSERT_TRUE(w.Has(msg::Exit_Request));
    ASSERT_FALSE(a->Has(msg::Exit_Request)) << "the asker knows what he asked";
    ClearAll();
    // The wait comes before the answer: a wait of exitAnswerMs makes any answer too late, while
    // exitAnswerMs − 1 still counts.
    clock.Advance(c.waitMs);
    if (c.answerer >= 0) {
        CExit_Answer m;
        m.m_nAskerId = c.askerNamed;
        m.m_nAnswer = c.answer;
        Send(c.answerer == 2 ? w : Seat(c.answerer), m);
    }
    EXPECT_EQ(a->Has(msg::Exit_Answer), c.relayed);
    EXPECT_EQ(w.Has(msg::Exit_Answer), c.relayed);
    if (c.relayed) {
        // A relayed answer names the player who gave it, seat 1.
        EXPECT_EQ(b->Last<CExit_Answer>()->m_nPersonId, kIdB);
    }
    EXPECT_EQ(a->Has(msg::Exit_Refused_Server), c.refused);
    EXPECT_FALSE(b->Has(msg::Exit_Refused_Server));
    EXPECT_EQ(Table().Ended(), c.ended);
    if (c.ended) {
        EXPECT_EQ(b->Last<CGame_End_Server>()->m_nReason, protocol::GameEndReason::Agreed);
    }
}

constexpr int kAnswerMs = CTimeLimits{}.exitAnswerMs;

// Only seat 1's yes in time ends the table as Agreed. A no, or no answer in time, sends the asker
// the refusal. Answers from the asker or the watcher, or ones naming another asker, are dropped
// without a word.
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
    caseName<ExitCase>);

// While one request is open, more requests from either seat are not passed on, so seat 1 hears
// just one. Once seat 1 says no, seat 0's new request goes through, which makes two.
TEST_F(TableTest, OneExitRequestAtATime) {
    PlayTo(Reach::BreakAim);
    Send(*a, CExit_Request{});
    Send(*b, CExit_Request{});
    Send(*a, CExit_Request{});
    EXPECT_EQ(b->Count(msg::Exit_Request), 1);
    EXPECT_FALSE(a->Has(msg::Exit_Request));
    // Once refused, the player may ask again.
    CExit_Answer no;
    no.m_nAskerId = kIdA;
    no.m_nAnswer = 1;
    Send(*b, no);
    Send(*a, CExit_Request{});
    EXPECT_EQ(b->Count(msg::Exit_Request), 2);
}

// ---- shutdown ----------------------------------------------------------------------

TEST_F(TableTest, AtShutdownEveryClientHearsTheTableCannotBeServed) {
    PlayTo(Reach::Aim);
    Login(kIdW, 0, 0);
    serverDown = true;
    Table().Shutdown();
    // Every link, the watcher's included, ends with No_Server and is closed with the shutdown
    // reason.
    for (const auto& link : links) {
        EXPECT_EQ(link->Types().back(), msg::No_Server);
        EXPECT_TRUE(link->Closed());
        EXPECT_EQ(link->CloseReason(), QStringLiteral("server shutting down"));
    }
    EXPECT_TRUE(Table().Ended());
    EXPECT_EQ(tablesEnded, 0) << "the server drops its tables itself";
}
} // namespace
} // namespace server::testing
