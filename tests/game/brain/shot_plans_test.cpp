/*
 * Checks the pocket aims and planShot. planShot turns a table, a cue position, a target ball and a
 * pocket aim into a ShotPlan with an ease score, a ghost-ball point, a cut, a cue distance and a
 * cue angle. Impossible shots must get an ease of exactly zero. plansFrom must list only the
 * shooter's balls, easiest first, and bestEase must equal the ease of the first plan.
 */
#include "game/brain/ShotPlans.h"

#include "Positions.h"

#include <cmath>
#include <gtest/gtest.h>

namespace brain {
namespace {

// Pocket numbers index pocketAims() and agree with desk::CTableLayout's numbering, as
// SitInsideTheirZones checks.
constexpr int kTopRight = 2;
constexpr int kTopMiddle = 1;

const PocketAim& aimAt(int pocket) {
    return pocketAims()[static_cast<std::size_t>(pocket)];
}

TEST(PocketAims, SitInsideTheirZones) {
    const desk::CTableLayout layout;
    for (const PocketAim& a : pocketAims())
        EXPECT_EQ(layout.PocketAt(a.point.x, a.point.y), a.pocket);
    EXPECT_TRUE(aimAt(1).middle);
    EXPECT_TRUE(aimAt(4).middle);
    EXPECT_FALSE(aimAt(0).middle);
}

TEST(ShotPlan, StraightShotPutsTheGhostTwoRadiiBehindTheTarget) {
    const Vec2 aim = aimAt(kTopRight).point;
    const Vec2 target{15, 8};
    const Vec2 d = normalized(aim - target);
    // The cue ball is 10 units behind the target on the pocket line. With the ghost 2 units behind
    // the target, cueDistance is 10 - 2 = 8 and the cut is zero.
    const Vec2 cue = target - d * 10.0;
    const TableState t =
        tableStateFrom(test::Position().On(0, target.x, target.y).Cue(cue.x, cue.y).records);

    const ShotPlan p = planShot(t, cue, 0, aimAt(kTopRight));
    EXPECT_GT(p.ease, 0.0);
    EXPECT_NEAR(p.ghost.x, target.x - 2 * d.x, 1e-9);
    EXPECT_NEAR(p.ghost.y, target.y - 2 * d.y, 1e-9);
    EXPECT_NEAR(p.cut, 0.0, 1e-6);
    EXPECT_NEAR(p.cueDistance, 8.0, 1e-9);
    // The cue angle is the direction of d, from the target toward the pocket, because a straight
    // shot travels along that line.
    EXPECT_NEAR(p.cueAngle, std::atan2(d.y, d.x), 1e-9);
}

struct Impossible {
    const char* name;
    Vec2 cue;
    Vec2 target;
    int pocket;
    // Ball 9 is placed here in every case; cases that need no blocker park it well away from the
    // shot.
    Vec2 blocker; // far away when unused
};

class ImpossiblePlans : public ::testing::TestWithParam<Impossible> {};

TEST_P(ImpossiblePlans, HaveNoEase) {
    const Impossible c = GetParam();
    const TableState t = tableStateFrom(test::Position()
                                            .On(0, c.target.x, c.target.y)
                                            .On(9, c.blocker.x, c.blocker.y)
                                            .Cue(c.cue.x, c.cue.y)
                                            .records);
    // Exactly 0.0, not just small: zero ease is how an impossible plan is marked.
    EXPECT_EQ(planShot(t, c.cue, 0, aimAt(c.pocket)).ease, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImpossiblePlans,
    ::testing::Values(
        // A ball on the cue ball's path to the ghost ball.
        Impossible{"CuePathBlocked", {-10, 10}, {10, 10}, kTopRight, {0, 10.5}},
        // A ball between the target and the pocket.
        Impossible{"PocketPathBlocked", {10, 0}, {15, 8}, kTopRight, {20.5, 13.5}},
        // The cue ball is beyond the target: a back cut of more than 75°.
        Impossible{"CutTooThin", {24, 17}, {15, 8}, kTopRight, {-20, -5}},
        // Along the rail into a middle pocket: the jaws take it.
        Impossible{"FlatIntoTheMiddle", {-20, 16}, {-8, 17}, kTopMiddle, {-20, -5}},
        // The ghost ball would have to stand inside the cushion.
        Impossible{"GhostOffTheTable", {0, 5}, {-25.5, 17.5}, 3, {-20, -5}}),
    [](const auto& p) { return p.param.name; });

TEST(ShotPlans, OnlyTheShootersBallsEasiestFirst) {
    const TableState t = tableStateFrom(test::Position()
                                            .On(0, 10, 5)
                                            .On(1, -5, 12)
                                            .On(9, 0, 0)
                                            .On(desk::kBlackBall, 5, 10)
                                            .Cue(-15, 5)
                                            .records);
    // Balls 0 and 1 are the solids on this table; ball 9 and the black must be left out of the
    // plans.
    const std::vector<ShotPlan> plans = plansFrom(t, t.At(desk::kCueBall), desk::kSolids);
    ASSERT_FALSE(plans.empty());
    for (std::size_t i = 0; i < plans.size(); ++i) {
        EXPECT_TRUE(plans[i].target == 0 || plans[i].target == 1) << plans[i].target;
        if (i > 0) {
            // Each plan's ease must be at least the next one's, so the list never rises.
            EXPECT_GE(plans[i - 1].ease, plans[i].ease);
        }
    }
    EXPECT_DOUBLE_EQ(bestEase(t, t.At(desk::kCueBall), desk::kSolids), plans.front().ease);
}

} // namespace
} // namespace brain
