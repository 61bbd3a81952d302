/*
 * Tests JudgeReport, JudgeFromReplay and SameOutcome. JudgeReport replays the strike from the
 * position and sets the client's ReportedShot against that replay. A report that matches is
 * identical, one that differs in a tolerated way is kept as sent, and an impossible one is
 * replaced by the replay's balls and facts. SameOutcome compares two record sets, ignoring where a
 * pocketed ball sits in its tray but nothing else.
 */
#include "game/referee/ReportJudge.h"

#include "desk/model/StandardRack.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace referee {
namespace {

// Byte comparison of the whole arrays, so rotation and any padding count as well as position and
// status.
bool same(const desk::SphereRecords& a, const desk::SphereRecords& b) {
    return std::memcmp(a.data(), b.data(), sizeof(SphereRecord) * a.size()) == 0;
}

TEST(ReportJudge, WhatAVerdictRestsOn) {
    const CTablePosition rack = CTablePosition::Rack(desk::standardRack(8));
    const desk::Strike strike{-20000, 2000, 0};
    desk::CShotEngine engine;
    const desk::ShotOutcome truth = ReplayShot(engine, rack, desk::kOpenTable, strike);
    // The break must reach the cushions so the off-by-one cushion case shifts a real count.
    ASSERT_GT(truth.judge.m_nNum_TouchDesk, 0);
    int stayed = 0; // an object ball the break left on the table
    // Takes the lowest-index ball still on the table, so that case names a ball that cannot have
    // been pocketed first.
    while (truth.balls[static_cast<std::size_t>(stayed)].m_nStatus != desk::kOnTable)
        ++stayed;

    struct Case {
        std::string name;
        std::function<void(ReportedShot&)> change;
        bool identical;
        bool replaced;
    };
    // A hair off in position or one off in the cushion count is not identical but stands; a status
    // change or a first ball that contradicts the table is refused and replaced.
    const std::vector<Case> cases = {
        {"the honest report", [](ReportedShot&) {}, true, false},
        {"a ball a hair away from the replay stands",
         [](ReportedShot& r) { r.balls[12].m_nX += 3; }, false, false},
        {"a cushion count off by one stands", [](ReportedShot& r) { ++r.cushionBalls; }, false,
         false},
        {"a ball back from the tray is refused",
         [](ReportedShot& r) { r.balls[3].m_nStatus = desk::kPocketedEarlier; }, false, true},
        {"a first pocketed ball that stayed on the table is refused",
         [&](ReportedShot& r) { r.firstPocketed = stayed; }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each report starts as an exact copy of the replay, so only the case's change differs.
        ReportedShot report;
        report.isBreak = true;
        report.balls = truth.balls;
        report.firstPocketed = truth.judge.m_nFirst_Gone;
        report.cushionBalls = truth.judge.m_nNum_TouchDesk;
        c.change(report);
        const JudgedReport j = JudgeReport(engine, rack, desk::kOpenTable, strike, report);
        EXPECT_EQ(j.identical, c.identical);
        EXPECT_EQ(j.Replaced(), c.replaced);
        // When the report is replaced, balls and facts come from the replay; otherwise they come
        // from the report as sent, even when it is not identical.
        EXPECT_TRUE(same(j.balls, c.replaced ? truth.balls : report.balls));
        EXPECT_EQ(j.facts.cushionBalls,
                  c.replaced ? truth.judge.m_nNum_TouchDesk : report.cushionBalls);
    }
}

TEST(ReportJudge, ShotValuesFollowTheReportOrTheReplay) {
    desk::CShotEngine engine;
    const CTablePosition rack = CTablePosition::Rack(desk::standardRack(8));
    // A break is played first so the next strike starts from a broken table rather than the rack.
    const desk::ShotOutcome broken = ReplayShot(engine, rack, desk::kOpenTable, {0, 1800, 0});
    const CTablePosition after = CTablePosition::AfterShot(broken.balls);
    const desk::Strike strike{-3141592, 600, 0}; // away from the rack: touches nothing
    const desk::ShotOutcome truth = ReplayShot(engine, after, desk::kSolids, strike);
    ReportedShot report;
    report.balls = truth.balls;
    report.touchedNothing = truth.judge.m_bIsTouch_Nothing;
    // The same inversion as the engine's judge values: m_bIsTouch_Other of 1 is reported as
    // touchedMyself 0.
    report.touchedMyself = truth.judge.m_bIsTouch_Other == 1 ? 0 : 1;
    report.noCushion = truth.judge.m_bIsTouch_No_Desk;
    JudgedReport j = JudgeReport(engine, after, desk::kSolids, strike, report);
    EXPECT_TRUE(j.identical);
    EXPECT_EQ(j.facts.touchedNothing, truth.judge.m_bIsTouch_Nothing == 1);

    report.touchedMyself = 7; // not a flag
    j = JudgeReport(engine, after, desk::kSolids, strike, report);
    // A single value outside the flag range is enough to replace the whole report; the facts then
    // follow the replay, as wrongFirstBall shows.
    EXPECT_TRUE(j.Replaced());
    EXPECT_EQ(j.facts.wrongFirstBall, truth.judge.m_bIsTouch_Other == 1);

    // With no report at all, the verdict is the replay's own outcome.
    const JudgedReport alone = JudgeFromReplay(engine, after, desk::kSolids, strike);
    EXPECT_TRUE(same(alone.balls, truth.balls));
}

// Desks of other sizes put a pocketed ball elsewhere in their tray; that
// is no disagreement about the shot. Anything else is.
TEST(ReportJudge, OutcomesAgreeOnTheTableAndOnWhatWasPocketed) {
    const desk::SphereRecords base = desk::standardRack(3);
    desk::SphereRecords pocketed = base;
    // Ball 4 pocketed this shot is the only ball whose x can move without changing the outcome.
    pocketed[4].m_nStatus = desk::kPocketedThisShot;
    struct Case {
        const char* what;
        std::function<void(desk::SphereRecords&)> change;
        bool same;
    };
    const Case cases[] = {
        {"nothing", [](desk::SphereRecords&) {}, true},
        {"pocketed ball elsewhere in the tray", [](desk::SphereRecords& r) { r[4].m_nX += 250000; },
         true},
        {"ball on the table one millionth off", [](desk::SphereRecords& r) { r[5].m_nY += 1; },
         false},
        {"ball on the table turned", [](desk::SphereRecords& r) { r[5].rotation[0] -= 1; }, false},
        {"pocketed ball back on the table",
         [](desk::SphereRecords& r) { r[4].m_nStatus = desk::kOnTable; }, false},
    };
    for (const Case& c : cases) {
        desk::SphereRecords other = pocketed;
        c.change(other);
        EXPECT_EQ(SameOutcome(pocketed, other), c.same) << c.what;
    }
}

} // namespace
} // namespace referee
