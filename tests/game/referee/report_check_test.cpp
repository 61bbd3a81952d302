/*
 * Tests the referee checks CheckBalls, CheckBreakJudge, CheckShotJudge and CheckCuePlacement. The
 * first test plays 300 random shots through ReplayShot, carrying each outcome forward as the next
 * position, and requires every genuine outcome to pass. The other tests change one field of a
 * known position and expect a specific ReportProblem, or try judging values and cue placements on
 * either side of a boundary. statusesOf builds the first input every check takes, the statuses
 * before the shot; the reported records after the shot are the second.
 */
#include "game/referee/ReportCheck.h"

#include "desk/model/CuePlacement.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"
#include "desk/model/CViewGeometry.h"
#include "desk/physics/CShotEngine.h"
#include "game/referee/ShotReplay.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace referee {
namespace {

using desk::kCueBall;

// Copies just the status of each record, giving the before-shot snapshot the checks compare
// reported records against; it loops over the BallStatuses size, so the records array must be at
// least that long.
desk::BallStatuses statusesOf(const desk::SphereRecords& r) {
    desk::BallStatuses s{};
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = r[i].m_nStatus;
    return s;
}

// Real shots from a game's worth of positions never trip the checks.
TEST(ReportCheck, EveryRealShotPasses) {
    // A fixed seed makes the 300 shots the same on every run, so a failing shot index reported
    // below can be reproduced.
    std::mt19937 rng(7);
    desk::CShotEngine engine;
    CTablePosition position = CTablePosition::Rack(desk::standardRack(3));
    int pocketed = 0;
    for (int k = 0; k < 300; ++k) {
        // Taken before the replay because the checks need to know which balls were already down
        // when the shot began.
        const desk::BallStatuses before = position.Statuses();
        // arc is a negated value below 6283185, speed falls in 300..1999, and tip falls in
        // -500000..499999.
        const desk::Strike strike{-static_cast<int32_t>(rng() % 6283185),
                                  static_cast<int32_t>(300 + rng() % 1700),
                                  static_cast<int32_t>(rng() % 1000000) - 500000};
        const desk::ShotOutcome out = ReplayShot(engine, position, -1, strike);
        // ASSERT rather than EXPECT, because every later position is built from this outcome; the
        // message names the problem and the ball it concerns.
        const CheckResult balls = CheckBalls(before, out.balls);
        ASSERT_TRUE(balls.Ok()) << "shot " << k << ": " << ReportProblemName(balls.problem)
                                << " ball " << balls.ball;
        // The break judge is fed the engine's first-pocketed ball and cushion count, and the shot
        // judge its three flags, on every shot whether or not it was a break.
        EXPECT_TRUE(
            CheckBreakJudge(before, out.balls, out.judge.m_nFirst_Gone, out.judge.m_nNum_TouchDesk)
                .Ok());
        // The middle argument inverts the engine's flag: m_bIsTouch_Other of 1 becomes 0 and any
        // other value becomes 1, the same translation the report judge test uses for
        // touchedMyself.
        EXPECT_TRUE(CheckShotJudge(before, out.balls, out.judge.m_bIsTouch_Nothing,
                                   out.judge.m_bIsTouch_Other == 1 ? 0 : 1,
                                   out.judge.m_bIsTouch_No_Desk)
                        .Ok());
        // Counts object balls whose status is 2, pocketed in this shot as the tamper cases use it,
        // accumulating over all shots for the final sanity check.
        for (int i = 0; i < desk::kObjectBallCount; ++i)
            pocketed += out.balls[static_cast<std::size_t>(i)].m_nStatus == 2;
        int onTable = 0;
        for (int i = 0; i < desk::kObjectBallCount; ++i)
            onTable += out.balls[static_cast<std::size_t>(i)].m_nStatus == 0;
        // With fewer than 3 object balls on the table (status 0), the loop re-racks from a random
        // argument and skips building an after-shot position.
        if (onTable < 3) {
            position = CTablePosition::Rack(desk::standardRack(static_cast<uint32_t>(rng())));
            continue;
        }
        position = CTablePosition::AfterShot(out.balls);
        // A cue ball pocketed this shot comes back at the break spot, converted to interface
        // integers, as it would be with ball in hand.
        if (out.balls[kCueBall].m_nStatus == desk::kPocketedThisShot) {
            const desk::BallPosition spot = desk::breakSpot();
            position.PlaceCueBall({desk::toInterface(spot.x), desk::toInterface(spot.y)});
        }
    }
    // Without this, a run of shots that never potted anything would pass the checks without
    // exercising the pocketed-ball rules.
    EXPECT_GT(pocketed, 30); // the shots did send balls down
}

// One tamper case: the name feeds SCOPED_TRACE, change edits copies of the before-statuses and the
// reported records, and expected is the problem CheckBalls must report; every case below edits
// only the records.
struct Tamper {
    std::string name;
    std::function<void(desk::BallStatuses&, desk::SphereRecords&)> change;
    ReportProblem expected;
};

TEST(ReportCheck, ImpossibleReports) {
    // A position after a shot: ball 0 in its tray since an earlier shot.
    desk::SphereRecords base = desk::standardRack(11);
    // Supplies the tray-slot coordinates that CheckBalls expects a pocketed ball to occupy.
    const desk::CViewGeometry view;
    // Puts a ball at its own tray slot in interface units with the given status; this is how the
    // cases build a correctly placed pocketed ball.
    const auto toTray = [&](desk::SphereRecords& r, int ball, int16_t status) {
        const desk::WorldPoint slot = view.TraySlot(ball);
        r[static_cast<std::size_t>(ball)].m_nX = desk::toInterface(slot.x);
        r[static_cast<std::size_t>(ball)].m_nY = desk::toInterface(slot.y);
        r[static_cast<std::size_t>(ball)].m_nStatus = status;
    };
    // Ball 0 is pocketed earlier in base, and before is taken afterwards, so the snapshot marks
    // ball 0 as already in its tray.
    toTray(base, 0, desk::kPocketedEarlier);
    desk::BallStatuses before = statusesOf(base);

    // The first three cases must pass; each later case trips exactly the problem it names.
    const std::vector<Tamper> cases = {
        {"untouched", [](auto&, auto&) {}, ReportProblem::None},
        {"a ball pocketed now sits in its tray",
         [&](auto&, auto& r) { toTray(r, 5, desk::kPocketedThisShot); }, ReportProblem::None},
        {"a wider window lowers the tray row a little",
         [&](auto&, auto& r) {
             toTray(r, 5, desk::kPocketedThisShot);
             // Lowering the tray position by 1400000 still passes, while the 3000000 sideways
             // shift below is refused.
             r[5].m_nY -= 1400000;
         },
         ReportProblem::None},
        {"status 3", [](auto&, auto& r) { r[4].m_nStatus = 3; }, ReportProblem::BadStatus},
        {"a pocketed ball back on the table",
         [](auto&, auto& r) {
             // Ball 0 was pocketed before the shot, so status 0 at the origin is a ball returning
             // to the table.
             r[0].m_nStatus = 0;
             r[0].m_nX = 0;
             r[0].m_nY = 0;
         },
         ReportProblem::BackOnTable},
        {"pocketed earlier, now status 2", [](auto&, auto& r) { r[0].m_nStatus = 2; },
         ReportProblem::BadStatus},
        {"on the table before, status 1 now",
         [&](auto&, auto& r) { toTray(r, 6, desk::kPocketedEarlier); }, ReportProblem::BadStatus},
        {"a pocketed ball away from its tray slot",
         [&](auto&, auto& r) {
             toTray(r, 5, desk::kPocketedThisShot);
             // A ball pocketed this shot but 3000000 units sideways of its slot is refused.
             r[5].m_nX += 3000000;
         },
         ReportProblem::NotInTray},
        {"a pocketed ball in another ball's slot",
         [&](auto&, auto& r) {
             toTray(r, 5, desk::kPocketedThisShot);
             // Taking ball 0's slot x shows that being in some tray slot is not enough; it must be
             // the ball's own slot.
             r[5].m_nX = r[0].m_nX;
         },
         ReportProblem::NotInTray},
        {"the cue ball pocketed on the open table",
         [](auto&, auto& r) { r[kCueBall].m_nStatus = 2; }, ReportProblem::CueBallNotInPocket},
        {"the cue ball with status 1", [](auto&, auto& r) { r[kCueBall].m_nStatus = 1; },
         ReportProblem::BadStatus},
        {"a ball beyond the cushions", [](auto&, auto& r) { r[9].m_nY = 30000000; },
         ReportProblem::OffTable},
        {"two balls in one place",
         [](auto&, auto& r) {
             // Only 500000 units apart on one row, so ball 9 sits inside ball 10.
             r[9].m_nX = r[10].m_nX + 500000;
             r[9].m_nY = r[10].m_nY;
         },
         ReportProblem::Overlap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh copies of base and before, so no change leaks into the next
        // case.
        desk::SphereRecords reported = base;
        desk::BallStatuses b = before;
        c.change(b, reported);
        EXPECT_EQ(CheckBalls(b, reported).problem, c.expected);
    }
}

TEST(ReportCheck, TheCueBallInAPocketZoneIsFine) {
    const desk::CTableLayout layout;
    desk::SphereRecords r = desk::standardRack(2);
    // The cue ball is put at the centre of pocket zone 3 with status pocketed-this-shot, which
    // passes, unlike the "cue ball pocketed on the open table" case that keeps its rack position.
    const desk::Rect& zone = layout.PocketZone(3);
    r[kCueBall].m_nX = desk::toInterface((zone.left + zone.right) / 2);
    r[kCueBall].m_nY = desk::toInterface((zone.bottom + zone.top) / 2);
    r[kCueBall].m_nStatus = desk::kPocketedThisShot;
    EXPECT_TRUE(CheckBalls(statusesOf(desk::standardRack(2)), r).Ok());
}

TEST(ReportCheck, JudgingValuesAgainstTheBalls) {
    const desk::SphereRecords rack = desk::standardRack(5);
    const desk::BallStatuses before = statusesOf(rack);
    desk::SphereRecords oneDown = rack;
    oneDown[4].m_nStatus = desk::kPocketedThisShot;

    // With nothing pocketed, first ball -1 and 4 cushion balls pass; with ball 4 down, first ball
    // 4 passes.
    EXPECT_TRUE(CheckBreakJudge(before, rack, -1, 4).Ok());
    EXPECT_TRUE(CheckBreakJudge(before, oneDown, 4, 4).Ok());
    EXPECT_FALSE(CheckBreakJudge(before, oneDown, -1, 4).Ok()) << "a pot without a first ball";
    EXPECT_FALSE(CheckBreakJudge(before, oneDown, 5, 4).Ok()) << "first ball not pocketed";
    EXPECT_FALSE(CheckBreakJudge(before, rack, 4, 4).Ok()) << "first ball with nothing down";
    // Both 16 and -1 cushion balls are refused, so the accepted count is bounded on both sides.
    EXPECT_FALSE(CheckBreakJudge(before, rack, -1, 16).Ok());
    EXPECT_FALSE(CheckBreakJudge(before, rack, -1, -1).Ok());

    // Arguments are touched-nothing, touched-myself and no-cushion; all set on an unchanged rack
    // passes, all clear with a pot passes.
    EXPECT_TRUE(CheckShotJudge(before, rack, 1, 1, 1).Ok());
    EXPECT_TRUE(CheckShotJudge(before, oneDown, 0, 0, 0).Ok());
    EXPECT_FALSE(CheckShotJudge(before, oneDown, 1, 1, 0).Ok()) << "a pot touching nothing";
    // 2 and -1 are not flags, so both are refused.
    EXPECT_FALSE(CheckShotJudge(before, rack, 2, 1, 0).Ok());
    EXPECT_FALSE(CheckShotJudge(before, rack, 0, -1, 0).Ok());
}

TEST(ReportCheck, CueBallPlacement) {
    const desk::SphereRecords rack = desk::standardRack(5);
    const desk::BallPosition spot = desk::breakSpot();
    const desk::Rect area = desk::cuePlacementArea();
    // Precondition for the cases below: the break spot lies strictly inside the placement area
    // horizontally.
    EXPECT_LT(area.left, spot.x);
    EXPECT_GT(area.right, spot.x);
    const auto at = [&](double x, double y) {
        return CheckCuePlacement(rack, desk::toInterface(x), desk::toInterface(y)).Ok();
    };
    EXPECT_TRUE(at(spot.x, spot.y));
    // The area's corner is accepted, so its edges are inclusive; one unit past the right or top
    // edge is refused.
    EXPECT_TRUE(at(area.left, area.bottom));
    EXPECT_FALSE(at(area.right + 1, spot.y)) << "beyond the head line";
    EXPECT_FALSE(at(spot.x, area.top + 1));
    EXPECT_FALSE(at(0, 0));

    // On top of an object ball that was moved behind the line.
    desk::SphereRecords moved = rack;
    // Ball 3 is set 1.5 desk units right of the spot, so a cue ball on the spot overlaps it;
    // moving the cue 0.6 further left makes the gap 2.1, which is accepted, so the required
    // clearance lies between 1.5 and 2.1.
    moved[3].m_nX = desk::toInterface(spot.x + 1.5);
    moved[3].m_nY = desk::toInterface(spot.y);
    EXPECT_FALSE(
        CheckCuePlacement(moved, desk::toInterface(spot.x), desk::toInterface(spot.y)).Ok());
    EXPECT_TRUE(
        CheckCuePlacement(moved, desk::toInterface(spot.x - 0.6), desk::toInterface(spot.y)).Ok());
}

} // namespace
} // namespace referee
