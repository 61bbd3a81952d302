/*
 * Checks that tableStateFrom reads positions and statuses as the desk does. It checks which balls
 * isTarget and isOwnBall accept for the open table, each group and the black. It also checks
 * distanceToSegment and wrapAngle.
 */
#include "game/brain/TableState.h"

#include "Positions.h"

#include <gtest/gtest.h>
#include <numbers>

namespace brain {
namespace {

using desk::kBlackBall;
using desk::kOpenTable;
using desk::kSolids;
using desk::kStripes;

TEST(TableState, ReadsPositionsAndStatusesAsTheDeskDoes) {
    const TableState t = tableStateFrom(test::Position().On(3, -1.2345678, 7.5).Cue(4, -2).records);
    // Only about six decimals of the position survive the records' interface units, so the
    // expected value drops the digits after that.
    EXPECT_NEAR(t.At(3).x, -1.234567, 1e-6);
    EXPECT_NEAR(t.At(3).y, 7.5, 1e-6);
    EXPECT_TRUE(t.OnTable(3));
    EXPECT_TRUE(t.OnTable(desk::kCueBall));
    // Ball 4 was never put On the table, and a fresh Position leaves every object ball pocketed.
    EXPECT_FALSE(t.OnTable(4));
}

struct TargetCase {
    const char* name;
    int group;
    int ball;
    bool ownGroupCleared;
    bool expected;
};

class Targets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(Targets, FollowTheGroupAndTheBlackRule) {
    const TargetCase c = GetParam();
    test::Position p;
    p.On(kBlackBall, 0, 0).On(9, 5, 5);
    if (!c.ownGroupCleared)
        p.On(2, -5, 5);
    p.On(12, 8, 5).On(1, -8, 5);
    if (c.ownGroupCleared) // the solids are all down
        p.records[1].m_nStatus = desk::kPocketedEarlier;
    const TableState t = tableStateFrom(p.records);
    EXPECT_EQ(isTarget(t, c.group, c.ball), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Targets,
    ::testing::Values(TargetCase{"OpenTableAnyColour", kOpenTable, 9, false, true},
                      TargetCase{"OpenTableNeverTheBlack", kOpenTable, kBlackBall, false, false},
                      TargetCase{"OwnGroup", kSolids, 2, false, true},
                      TargetCase{"OtherGroup", kSolids, 9, false, false},
                      TargetCase{"BlackWhileOwnBallsRemain", kSolids, kBlackBall, false, false},
                      TargetCase{"BlackOnceGroupCleared", kSolids, kBlackBall, true, true},
                      TargetCase{"StripesBlackWhileStripesRemain", kStripes, kBlackBall, true,
                                 false},
                      TargetCase{"PocketedBallIsNoTarget", kSolids, 4, false, false},
                      TargetCase{"CueBallIsNoTarget", kOpenTable, desk::kCueBall, false, false}),
    [](const auto& p) { return p.param.name; });

TEST(TableState, OwnBalls) {
    EXPECT_TRUE(isOwnBall(kOpenTable, 0));
    EXPECT_TRUE(isOwnBall(kOpenTable, 14));
    EXPECT_FALSE(isOwnBall(kOpenTable, kBlackBall));
    EXPECT_FALSE(isOwnBall(kSolids, 8));
    EXPECT_TRUE(isOwnBall(kStripes, 8));
    EXPECT_FALSE(isOwnBall(kStripes, desk::kCueBall));
    // Whatever else a host hands over counts as an open table.
    EXPECT_TRUE(isOwnBall(7, 3));
}

TEST(Geometry, SegmentDistanceAndAngleWrap) {
    EXPECT_DOUBLE_EQ(distanceToSegment({0, 3}, {-5, 0}, {5, 0}), 3.0);
    EXPECT_DOUBLE_EQ(distanceToSegment({8, 4}, {-5, 0}, {5, 0}), 5.0); // beyond the end
    // A segment whose two ends coincide gives the plain distance to that point, here sqrt 2.
    EXPECT_DOUBLE_EQ(distanceToSegment({1, 1}, {0, 0}, {0, 0}), std::sqrt(2.0));
    EXPECT_NEAR(wrapAngle(3 * std::numbers::pi / 2), -std::numbers::pi / 2, 1e-12);
    // wrapAngle maps into (-pi, pi], so -pi comes back as pi and 3pi/2 as -pi/2.
    EXPECT_NEAR(wrapAngle(-std::numbers::pi), std::numbers::pi, 1e-12);
    EXPECT_NEAR(wrapAngle(0.25), 0.25, 1e-12);
}

} // namespace
} // namespace brain
