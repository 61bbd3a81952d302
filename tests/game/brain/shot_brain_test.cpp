/*
 * Checks CShotBrain end to end. Each test builds a table with the Position helper and turns it
 * into a ShotRequest. It asks the brain to Choose, then plays the choice on the table with replay
 * to see what really happens. A choice carries the target ball, an optional cue-ball placement,
 * the strike, the planned strike before seeded errors, the expected outcome and the number of
 * simulations spent. The last test rebuilds the forecast from the replayed outcome with
 * forecastShot and requires it to equal the brain's own expectation, so the brain's simulation and
 * the replay must agree.
 */
#include "game/brain/CShotBrain.h"

#include "Positions.h"
#include "desk/model/StandardRack.h"
#include "game/brain/Placement.h"
#include "game/brain/ShotPlans.h"
#include "game/referee/ReportCheck.h"

#include <cmath>
#include <gtest/gtest.h>

namespace brain {
namespace {

using desk::kBlackBall;
using desk::kCueBall;
using desk::kOpenTable;
using desk::kSolids;
using desk::kStripes;
using test::fouled;
using test::Position;
using test::replay;

// Simulation budget for every strong brain; EasyPots checks that choice.simulations never goes
// above it.
constexpr int kBudget = 80;

// The settings are the level, the seed and the budget. SameSettingsSameChoices shows that changing
// only the seed changes the strike but not the plan, so the fixed seed 1 makes every test here
// repeat the same choice.
CShotBrain strongBrain() {
    return CShotBrain({kStrongestLevel, 1, kBudget});
}

// A pocket number is also its index into pocketAims(), and the same numbering is used by
// desk::CTableLayout.
Vec2 pocketPoint(int pocket) {
    return pocketAims()[static_cast<std::size_t>(pocket)].point;
}

// ---- easy pots ----------------------------------------------------------------

struct EasyPot {
    const char* name;
    Vec2 target;
    int pocket;
    double cueDistance; // from the ghost ball
    double cut;         // radians off the straight line
};

class EasyPots : public ::testing::TestWithParam<EasyPot> {};

TEST_P(EasyPots, AreTakenAndGoIn) {
    const EasyPot c = GetParam();
    // d is the unit direction from the target to the pocket; the ghost ball stands two units
    // behind the target against d.
    const Vec2 d = normalized(pocketPoint(c.pocket) - c.target);
    // The cue ball goes cueDistance beyond the ghost, along d turned by cut. For
    // StraightIntoACorner, cut 0 and cueDistance 8 put it 10 units behind the target on the pocket
    // line.
    const Vec2 cue = c.target - d * 2.0 - rotated(d, c.cut) * c.cueDistance;
    // The request plays kSolids and the test expects this ball as the target, so it has to belong
    // to that group.
    const int ball = 2;
    // The other player's balls about, out of the way.
    const ShotRequest r = Position()
                              .On(ball, c.target.x, c.target.y)
                              .On(12, -20, 0)
                              .On(10, 5, 15)
                              .Cue(cue.x, cue.y)
                              .Request(kSolids);
    CShotBrain brain = strongBrain();
    const ShotChoice choice = brain.Choose(r);
    EXPECT_EQ(choice.target, ball);
    EXPECT_FALSE(choice.placement);
    // ownPotted is the brain's forecast: at least the target must be expected to drop.
    EXPECT_GE(choice.expected.ownPotted, 1);
    EXPECT_GT(choice.simulations, 0);
    // Unlike ThinkingStaysWithinItsBudget, no kSafetyReserve is allowed on top of the budget here.
    EXPECT_LE(choice.simulations, kBudget);

    const desk::ShotOutcome out = replay(r, choice);
    // m_bGone is indexed by ball number and holds 1 once the replay has potted that ball.
    EXPECT_EQ(out.judge.m_bGone[ball], 1);
    EXPECT_FALSE(fouled(r, choice, out));
}

// Pocket 2 is the top-right corner and 1 and 4 are the middle pockets, as the plans test checks.
// Cuts of 0.4 and -0.5 radians try the cue approach from both sides of the pocket line.
INSTANTIATE_TEST_SUITE_P(Cases, EasyPots,
                         ::testing::Values(EasyPot{"StraightIntoACorner", {15, 8}, 2, 8, 0},
                                           EasyPot{"LongStraightShot", {18, 12}, 2, 25, 0},
                                           EasyPot{"StraightIntoTheMiddle", {-0.35, 10}, 4, 6, 0},
                                           EasyPot{"ModestCut", {-18, 10}, 0, 10, 0.4},
                                           EasyPot{"CutTheOtherWay", {20, -2}, 3, 12, -0.5}),
                         [](const auto& p) { return p.param.name; });

// ---- no foul when a clean shot exists ------------------------------------------

struct CleanCase {
    const char* name;
    int group;
    // Held by value, so each case owns its table; Request builds the ShotRequest from it with the
    // case's group.
    Position position;
};

class CleanShots : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanShots, AreChosenOverFouls) {
    const CleanCase& c = GetParam();
    const ShotRequest r = c.position.Request(c.group);
    CShotBrain brain = strongBrain();
    const ShotChoice choice = brain.Choose(r);
    // Both the brain's forecast and the real replay must be free of fouls, and the black must stay
    // on the table.
    EXPECT_FALSE(choice.expected.foul);
    const desk::ShotOutcome out = replay(r, choice);
    // On failure, prints the ball the cue ball struck first.
    EXPECT_FALSE(fouled(r, choice, out)) << "first touch " << out.judge.m_nFirst_Touch;
    EXPECT_EQ(out.judge.m_bGone[kBlackBall], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CleanShots,
    ::testing::Values(
        // The straight pot at the solid is blocked by a stripe right in
        // front of the cue ball; another solid is open.
        CleanCase{"OpponentBallInTheWay", kSolids,
                  Position().Cue(-15, 5).On(8, -10, 5).On(0, 5, 5).On(1, -8, 13).On(9, 0, 0)},
        // The black hangs over a pocket straight ahead; the own ball is far.
        CleanCase{"BlackHangingInTheJaws", kSolids,
                  Position().Cue(-0.35, 8).On(kBlackBall, -0.35, 17.0).On(3, 15, -3).On(12, 5, 5)},
        // The cue ball sits on the lip of a corner; a stripe pins it.
        CleanCase{"CueBallOnThePocketLip", kStripes,
                  Position().Cue(-24.5, -5).On(11, -15, 0).On(2, -22, -2).On(kBlackBall, 10, 10)},
        // Only opponent balls are near; the own ball is behind the black.
        CleanCase{"OwnBallHidden", kStripes,
                  Position()
                      .Cue(-10, 5)
                      .On(0, -6, 5)
                      .On(1, -10, 9)
                      .On(2, -10, 1)
                      .On(kBlackBall, 10, 5)
                      .On(13, 16, 5)}),
    [](const auto& p) { return p.param.name; });

// ---- the black and the open table --------------------------------------------

TEST(ShotBrain, OnAnOpenTableNeverPlaysTheBlackFirst) {
    // The black stands straight in front of a middle pocket; a stripe is a
    // harder shot elsewhere.
    const ShotRequest r =
        Position().Cue(-0.35, 6).On(kBlackBall, -0.35, 12).On(10, 12, 3).Request(kOpenTable);
    CShotBrain brain = strongBrain();
    const ShotChoice choice = brain.Choose(r);
    // On an open table the black may be neither the chosen target nor the first ball touched in
    // the replay, even though it is the easier pot here.
    EXPECT_NE(choice.target, kBlackBall);
    const desk::ShotOutcome out = replay(r, choice);
    EXPECT_NE(out.judge.m_nFirst_Touch, kBlackBall);
    EXPECT_EQ(out.judge.m_bGone[kBlackBall], 0);
    EXPECT_FALSE(fouled(r, choice, out));
}

TEST(ShotBrain, PotsTheBlackOnceItsGroupIsCleared) {
    // Every solid is down (their tray slots); two stripes are left.
    const ShotRequest r =
        Position().Cue(-10, 5).On(kBlackBall, 10, 10).On(9, -18, 14).On(13, 5, -3).Request(kSolids);
    CShotBrain brain = strongBrain();
    const ShotChoice choice = brain.Choose(r);
    // With every solid down the black is the only legal target, and expected.wins forecasts the
    // game won by potting it.
    EXPECT_EQ(choice.target, kBlackBall);
    EXPECT_TRUE(choice.expected.wins);
    const desk::ShotOutcome out = replay(r, choice);
    EXPECT_EQ(out.judge.m_bGone[kBlackBall], 1);
    // m_bWhiteGone 0: the cue ball did not go down with the black.
    EXPECT_EQ(out.judge.m_bWhiteGone, 0);
}

// ---- ball in hand -----------------------------------------------------------

// The desk's own rule, without the slack the table server allows, and the
// server's check.
bool deskAcceptsPlacement(const ShotRequest& r, const CueSpot& spot) {
    // Each object ball's interface coordinates are converted to world units with fromInterface, so
    // the desk's rule can be applied to them.
    const desk::SphereRecords& balls = r.position.Records();
    desk::BallCentres centres;
    for (int i = 0; i < desk::kObjectBallCount; ++i)
        centres[static_cast<std::size_t>(i)] = {
            desk::fromInterface(balls[static_cast<std::size_t>(i)].m_nX),
            desk::fromInterface(balls[static_cast<std::size_t>(i)].m_nY)};
    const desk::WorldPoint at{desk::fromInterface(spot.x), desk::fromInterface(spot.y)};
    // All three checks must pass: the spot lies inside cuePlacementArea, it is clear of every ball
    // by the desk's rule, and referee::CheckCuePlacement accepts the raw interface coordinates.
    return desk::cuePlacementArea().Contains(at.x, at.y) && desk::clearOfBalls(centres, at) &&
           referee::CheckCuePlacement(balls, spot.x, spot.y).Ok();
}

// Balls 0 to 6 go on a lattice 3 units across and 4 units up, starting half a unit inside the
// area's bottom-left corner. Ball 9 and the black are added elsewhere and the cue ball is marked
// pocketed, so the brain must find a gap among them.
Position crowdedArea() {
    // Object balls on a lattice over the placement area.
    Position p;
    const desk::Rect a = desk::cuePlacementArea();
    int ball = 0;
    // Only the inner loop raises ball, so seven balls are placed unless the area runs out first.
    for (double x = a.left + 0.5; x < a.right && ball < 7; x += 3.0)
        for (double y = a.bottom + 0.5; y < a.top && ball < 7; y += 4.0, ++ball)
            p.On(ball, x, y);
    return p.On(9, 10, 10).On(kBlackBall, 15, 0).CuePocketed(26.9, 19.3);
}

struct InHandCase {
    const char* name;
    int group;
    Position position;
    // False for CrowdedArea: there only a legal spot and a clean shot are required, not a pot.
    bool expectPot;
};

class BallInHand : public ::testing::TestWithParam<InHandCase> {};

TEST_P(BallInHand, PlacesTheCueBallLegallyAndPlaysFromThere) {
    const InHandCase& c = GetParam();
    // The second argument of Request grants ball in hand; CueBallLeftOnTheTable still expects a
    // placement with the cue ball on the table.
    const ShotRequest r = c.position.Request(c.group, true);
    CShotBrain brain = strongBrain();
    const ShotChoice choice = brain.Choose(r);
    // ASSERT stops the test here because the next line dereferences the placement.
    ASSERT_TRUE(choice.placement);
    EXPECT_TRUE(deskAcceptsPlacement(r, *choice.placement));
    const desk::ShotOutcome out = replay(r, choice);
    EXPECT_FALSE(fouled(r, choice, out));
    if (c.expectPot) {
        EXPECT_GE(choice.expected.ownPotted, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BallInHand,
    ::testing::Values(
        InHandCase{"CuePocketedOpenTable", kOpenTable,
                   Position().CuePocketed(-27.4, -8).On(3, -10, 12).On(12, 8, 2), true},
        InHandCase{"TargetInsideTheArea", kStripes,
                   Position().CuePocketed(-0.3, 20.7).On(9, -20, 6).On(1, -20, 2).On(4, 5, 5),
                   true},
        InHandCase{"CrowdedArea", kStripes, crowdedArea(), false},
        InHandCase{"CueBallLeftOnTheTable", kSolids,
                   Position().Cue(10, 10).On(0, -5, 0).On(8, 0, 8), true}),
    [](const auto& p) { return p.param.name; });

TEST(ShotBrain, ACueBallOffTheTableIsPlayedFromTheHand) {
    // Ball in hand is not granted, but the cue ball is pocketed, so the brain has to place it
    // anyway.
    const ShotRequest r = Position().CuePocketed(-27.4, -8).On(3, -10, 12).Request(kSolids, false);
    CShotBrain brain = strongBrain();
    const ShotChoice choice = brain.Choose(r);
    ASSERT_TRUE(choice.placement);
    EXPECT_TRUE(deskAcceptsPlacement(r, *choice.placement));
}

// ---- the break ----------------------------------------------------------------

class Breaks : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Breaks, AreLegalAndKeepTheCueBall) {
    ShotRequest r;
    // Each seed gives standardRack a different rack, so the break is tried on several layouts.
    r.position = referee::CTablePosition::Rack(desk::standardRack(GetParam()));
    r.isBreak = true;
    CShotBrain brain = strongBrain();
    const ShotChoice choice = brain.Choose(r);
    EXPECT_FALSE(choice.placement);
    // Every break is struck at speed 2000, whatever the rack.
    EXPECT_EQ(choice.strike.speed, 2000);
    EXPECT_FALSE(choice.expected.foul);

    const desk::ShotOutcome out = replay(r, choice);
    int potted = 0;
    for (int i = 0; i < desk::kObjectBallCount; ++i)
        potted += out.judge.m_bGone[i];
    // The break counts as good if it pots an object ball or makes m_nNum_TouchDesk at least 4.
    EXPECT_TRUE(potted > 0 || out.judge.m_nNum_TouchDesk >= 4);
    EXPECT_EQ(out.judge.m_bWhiteGone, 0);
    // The apex is the ball nearest the cue ball.
    const desk::BallPosition foot = desk::footSpot();
    const auto& apex = r.position.Records()[static_cast<std::size_t>(choice.target)];
    // Only the target's x is compared with the foot spot, after converting it from interface
    // units, to within 1e-5.
    EXPECT_NEAR(desk::fromInterface(apex.m_nX), foot.x, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Breaks, ::testing::Values(1u, 2u, 3u, 77u));

// ---- determinism and the budget ------------------------------------------------

std::vector<ShotRequest> someRequests() {
    // One request each for the break (seed 5), an ordinary solids shot and ball in hand on an open
    // table, so the determinism and budget tests cover all three.
    ShotRequest brk;
    brk.position = referee::CTablePosition::Rack(desk::standardRack(5));
    brk.isBreak = true;
    return {
        brk, Position().Cue(-15, 5).On(0, 5, 5).On(1, -8, 13).On(9, 0, 0).Request(kSolids),
        Position().CuePocketed(-27.4, -8).On(3, -10, 12).On(12, 8, 2).Request(kOpenTable, true)};
}

TEST(ShotBrain, SameSettingsSameChoices) {
    // a and b share level 2, seed 99 and budget 40; other differs only in the seed.
    CShotBrain a({2, 99, 40});
    CShotBrain b({2, 99, 40});
    CShotBrain other({2, 100, 40});
    bool anyDifferent = false;
    for (const ShotRequest& r : someRequests()) {
        const ShotChoice ca = a.Choose(r);
        const ShotChoice cb = b.Choose(r);
        const ShotChoice co = other.Choose(r);
        EXPECT_EQ(ca.strike.arc, cb.strike.arc);
        EXPECT_EQ(ca.strike.speed, cb.strike.speed);
        EXPECT_EQ(ca.strike.tip, cb.strike.tip);
        EXPECT_EQ(ca.placement.has_value(), cb.placement.has_value());
        if (ca.placement && cb.placement) {
            EXPECT_EQ(ca.placement->x, cb.placement->x);
            EXPECT_EQ(ca.placement->y, cb.placement->y);
        }
        // The plan does not depend on the seed, only the errors do.
        EXPECT_EQ(ca.planned.arc, co.planned.arc);
        // The strikes of other only have to differ in at least one request, since in any single
        // request the errors could happen to match.
        anyDifferent = anyDifferent || ca.strike.arc != co.strike.arc;
    }
    EXPECT_TRUE(anyDifferent);
}

TEST(ShotBrain, ThinkingStaysWithinItsBudget) {
    for (int budget : {1, 5, 30}) {
        // Even at budget 1 at least one simulation must run, and kSafetyReserve is the most the
        // brain may go over the budget.
        CShotBrain brain({kStrongestLevel, 1, budget});
        for (const ShotRequest& r : someRequests()) {
            const ShotChoice c = brain.Choose(r);
            EXPECT_GE(c.simulations, 1);
            EXPECT_LE(c.simulations, budget + kSafetyReserve);
        }
    }
}

// Whichever way the desks took the position (a rebuilt table after a recovery
// message, or the records after a shot, with or without ball in hand), the
// strike the brain plans does on the table exactly what it did in its
// simulation.
TEST(ShotBrain, ThePlannedStrikeDoesOnTheTableWhatItForecast) {
    // mid is an ordinary position; inHand has the cue ball pocketed. Each is used both as recorded
    // after a shot and as rebuilt by CTablePosition::Rack.
    const Position mid = Position().Cue(-15, 5).On(0, 5, 5).On(1, -8, 13).On(9, 0, 0).On(10, 12, 3);
    const Position inHand = Position().CuePocketed(-27.4, -8).On(3, -10, 12).On(12, 8, 2);
    struct Case {
        const char* name;
        ShotRequest request;
    };
    std::vector<Case> cases;
    cases.push_back({"after a shot", mid.Request(kSolids)});
    ShotRequest rebuilt = mid.Request(kSolids);
    rebuilt.position = referee::CTablePosition::Rack(mid.records);
    cases.push_back({"rebuilt by a recovery message", rebuilt});
    cases.push_back({"ball in hand", inHand.Request(kOpenTable, true)});
    ShotRequest rebuiltInHand = inHand.Request(kOpenTable, true);
    rebuiltInHand.position = referee::CTablePosition::Rack(inHand.records);
    cases.push_back({"ball in hand on a rebuilt table", rebuiltInHand});
    ShotRequest twoChances = mid.Request(kSolids);
    // Same position as after a shot, but the shooter has two chances, which the forecast must
    // carry through to chancesAfter.
    twoChances.chances = 2;
    cases.push_back({"two chances", twoChances});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShotBrain brain = strongBrain();
        const ShotChoice choice = brain.Choose(c.request);
        // The strongest brain must strike exactly the planned arc; if it did not, the replay could
        // not be expected to match the forecast, so the case stops here.
        ASSERT_EQ(choice.strike.arc, choice.planned.arc);
        const desk::ShotOutcome out = replay(c.request, choice);
        // positionOf takes both the request and the choice, so the statuses come from the position
        // the choice was actually played on, and forecastShot judges the real outcome with the
        // request's group and chances.
        const Forecast f = forecastShot(positionOf(c.request, choice).Statuses(), c.request.myGroup,
                                        false, out, c.request.chances);
        EXPECT_EQ(f.foul, choice.expected.foul);
        EXPECT_EQ(f.ownPotted, choice.expected.ownPotted);
        EXPECT_EQ(f.keepsTurn, choice.expected.keepsTurn);
        EXPECT_EQ(f.chancesAfter, choice.expected.chancesAfter);
        EXPECT_EQ(f.groupAfter, choice.expected.groupAfter);
        EXPECT_EQ(f.wins, choice.expected.wins);
    }
}

} // namespace
} // namespace brain
