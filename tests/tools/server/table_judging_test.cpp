// One table in process whose replays wait, as on a server whose judging
// workers are busy: the verdict comes when the replay does, and nothing that
// happens at the table meanwhile judges the shot a second time, applies a
// verdict to a game that is over, or lets a player act before the verdict.

#include "CTableFixture.h"
#include "game/protocol/TableCodes.h"

#include <algorithm>
#include <functional>

namespace server::testing {
namespace {

using namespace protocol;
using Stage = CTable::Stage;

class JudgingTest : public TableTest {
protected:
    // Seat 0 breaks and reports exactly what the server's replay gives; its
    // replay waits.
    void BreakReported() {
        SeatBoth();
        const COneHand_Start_Server rack = AgreeBoth();
        Strike(0, kBreak, true);
        deferReplays = true;
        const desk::ShotOutcome out =
            Replay(referee::CTablePosition::Rack(rack.m_Sphere), desk::kOpenTable, kBreak);
        report = CCrash_End_InStart::FromDesk(0, 16, out.balls.data(), out.judge);
        ClearAll();
        Send(*a, report);
    }

    CCrash_End_InStart report;

public:
    // What may happen at the table meanwhile.
    void ReportAgain() { Send(*a, report); }
    void ShooterDrops() { a->Close(QStringLiteral("gone")); }
    void ShooterBack() { a = &Login(kIdA, 0); }
    void FlightLimit() { clock.Advance(config.limits.flightMs); }
    void StrikeAgain() { Strike(0, kBreak, true); }
    void OtherTimesOut() { Send(*b, CGuo_InPlay{}); }
    void OtherLeaves() { Send(*b, CExit_Game{}); }
    void ExitAgreed() {
        Send(*a, CExit_Request{});
        CExit_Answer yes;
        yes.m_nAskerId = kIdA;
        yes.m_nAnswer = 0;
        Send(*b, yes);
    }
    void OtherNeverComesBack() {
        b->Close(QStringLiteral("gone"));
        clock.Advance(config.limits.reconnectGraceMs);
    }
    void ServerGoes() { Table().Shutdown(); }
};

TEST_F(JudgingTest, TheVerdictWaitsForTheReplayAndNobodyActsBeforeIt) {
    BreakReported();
    ASSERT_EQ(ReplaysPending(), 1u);
    EXPECT_EQ(Table().CurrentStage(), Stage::BreakFlight);
    EXPECT_FALSE(b->Has(msg::Crash_End_InStart_Server));
    EXPECT_EQ(stats.shotsJudged, 0u);
    // Nothing set to run out meanwhile: the flight clock is stopped.
    clock.Advance(config.limits.flightMs);
    EXPECT_EQ(ReplaysPending(), 1u);

    RunReplays();
    for (CFakeTableLink* link : {a, b})
        EXPECT_EQ(link->Count(msg::Crash_End_InStart_Server), 1);
    EXPECT_NE(Table().CurrentStage(), Stage::BreakFlight);
    EXPECT_EQ(stats.shotsJudged, 1u);
    EXPECT_EQ(stats.reportDifferences, 0u);
}

// What may reach the table while a shot's replay is on its way; none of it
// judges the shot again, and the one verdict still comes.
struct MeanwhileCase {
    const char* name;
    std::function<void(JudgingTest&)> act;
};

class MeanwhileTest : public JudgingTest, public ::testing::WithParamInterface<MeanwhileCase> {};

TEST_P(MeanwhileTest, TheShotIsJudgedOnce) {
    BreakReported();
    GetParam().act(*this);
    EXPECT_EQ(ReplaysPending(), 1u);
    EXPECT_FALSE(b->Has(msg::Crash_End_InStart_Server));
    RunReplays();
    EXPECT_EQ(b->Count(msg::Crash_End_InStart_Server), 1);
    EXPECT_EQ(stats.shotsJudged, 1u);
    EXPECT_FALSE(Table().Ended());
    EXPECT_NE(Table().CurrentStage(), Stage::BreakFlight);
}

INSTANTIATE_TEST_SUITE_P(
    Events, MeanwhileTest,
    ::testing::Values(MeanwhileCase{"SecondReport", &JudgingTest::ReportAgain},
                      MeanwhileCase{"ShooterDrops", &JudgingTest::ShooterDrops},
                      MeanwhileCase{"ShooterDropsAndComesBack",
                                    [](JudgingTest& test) {
                                        test.ShooterDrops();
                                        test.ShooterBack();
                                    }},
                      MeanwhileCase{"ShooterBackOnANewConnection", &JudgingTest::ShooterBack},
                      MeanwhileCase{"FlightLimit", &JudgingTest::FlightLimit},
                      MeanwhileCase{"SecondStrike", &JudgingTest::StrikeAgain},
                      MeanwhileCase{"OtherTimesOut", &JudgingTest::OtherTimesOut}),
    caseName<MeanwhileCase>);

// A shooter back while his shot is judged waits for its verdict, then gets
// the table with everybody: he never steps a shot from a table the others
// did not.
TEST_F(JudgingTest, AShooterBackDuringTheReplayGetsTheTableAfterTheVerdict) {
    BreakReported();
    a->Close(QStringLiteral("gone"));
    CFakeTableLink& back = Login(kIdA, 0);
    a = &back;
    EXPECT_FALSE(back.Has(msg::Recover_Turn_OnPlay));
    EXPECT_FALSE(back.Has(msg::Recover_Moving));
    RunReplays();
    const std::vector<uint16_t> types = back.Types();
    const auto verdict = std::find(types.begin(), types.end(), msg::Crash_End_InStart_Server);
    ASSERT_NE(verdict, types.end());
    EXPECT_TRUE(std::find(verdict, types.end(), msg::Recover_Turn_OnPlay) != types.end() ||
                std::find(verdict, types.end(), msg::Recover_Moving) != types.end())
        << "no table after the verdict";
}

// What ends the game or the table while a replay is on its way: the replay
// is called off, and no verdict of the shot reaches anybody.
struct EndingCase {
    const char* name;
    std::function<void(JudgingTest&)> act;
    bool tableEnds;
};

class EndingTest : public JudgingTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, NoVerdictAfterTheEnd) {
    const EndingCase& c = GetParam();
    BreakReported();
    c.act(*this);
    EXPECT_EQ(ReplaysPending(), 0u) << "the replay was not called off";
    EXPECT_GE(replaysCancelled, 1);
    RunReplays();
    EXPECT_FALSE(a->Has(msg::Crash_End_InStart_Server));
    EXPECT_EQ(stats.shotsJudged, 0u);
    EXPECT_EQ(Table().Ended(), c.tableEnds);
}

INSTANTIATE_TEST_SUITE_P(
    Events, EndingTest,
    ::testing::Values(EndingCase{"OtherLeaves", &JudgingTest::OtherLeaves, true},
                      EndingCase{"ExitAgreed", &JudgingTest::ExitAgreed, true},
                      EndingCase{"OtherNeverComesBack", &JudgingTest::OtherNeverComesBack, true},
                      EndingCase{"ServerGoes", &JudgingTest::ServerGoes, true}),
    caseName<EndingCase>);

// A table that goes with a replay on its way calls it off.
TEST_F(JudgingTest, ATableThatGoesCallsItsReplayOff) {
    BreakReported();
    DestroyTable();
    EXPECT_EQ(ReplaysPending(), 0u);
}

} // namespace
} // namespace server::testing
