// The aiming guide's first-contact solve on hand-made tables: which ball or
// cushion the cue ball meets first, where the ghost ball stands, and the
// short paths after the contact.
#include "desk/physics/AimGuide.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <numbers>

namespace desk {
namespace {

constexpr double kPi = std::numbers::pi;

struct Placed {
    int index;
    double x;
    double y;
};

GuideTable table(WorldPoint cue, std::initializer_list<Placed> balls) {
    GuideTable t;
    t.cueBall = cue;
    for (const Placed& b : balls) {
        const auto k = static_cast<std::size_t>(b.index);
        t.balls[k] = {b.x, b.y};
        t.onTable[k] = true;
    }
    return t;
}

void expectAt(WorldPoint actual, double x, double y, const char* what) {
    EXPECT_NEAR(actual.x, x, 1e-9) << what;
    EXPECT_NEAR(actual.y, y, 1e-9) << what;
}

TEST(AimGuide, BallContactsOnHandMadeTables) {
    const double halfBall = std::sqrt(3.0); // centres 2 apart, 1 across the line
    struct Case {
        const char* name;
        GuideTable table;
        double angle;
        int ball;
        WorldPoint ghost;
    };
    const Case cases[] = {
        {"straight on", table({-10, 5}, {{0, 0, 5}}), 0, 0, {-2, 5}},
        {"the nearer of two in line", table({-10, 5}, {{3, 5, 5}, {0, 0, 5}}), 0, 0, {-2, 5}},
        {"a ball behind the cue ball is not met",
         table({-10, 5}, {{0, -15, 5}, {1, 0, 5}}),
         0,
         1,
         {-2, 5}},
        {"a pocketed ball is not met",
         [] {
             GuideTable t = table({-10, 5}, {{0, 0, 5}, {1, 5, 5}});
             t.onTable[0] = false;
             return t;
         }(),
         0,
         1,
         {3, 5}},
        {"half-ball cut", table({-10, 5}, {{6, 0, 6}}), 0, 6, {-halfBall, 5}},
        // Ball 2's centre is nearer, but the cue ball meets ball 9 first.
        {"first contact, not nearest centre",
         table({0, 5}, {{2, 5, 6.95}, {9, 6.4, 5}}),
         0,
         9,
         {4.4, 5}},
        {"straight up the table", table({-10, -2}, {{4, -10, 8}}), kPi / 2, 4, {-10, 6}},
        {"already touching", table({-10, 5}, {{0, -8.5, 5}}), 0, 0, {-10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AimGuide g = solveAimGuide(c.table, c.angle);
        EXPECT_EQ(g.contact, GuideContact::Ball);
        EXPECT_EQ(g.ball, c.ball);
        expectAt(g.ghost, c.ghost.x, c.ghost.y, "ghost");
        expectAt(g.objectFrom, c.table.balls[static_cast<std::size_t>(c.ball)].x,
                 c.table.balls[static_cast<std::size_t>(c.ball)].y, "object ball");
    }
}

// After a ball contact the object ball runs along the line of centres and
// the cue ball along the tangent, each with its share of the speed.
TEST(AimGuide, PathsPartAsAfterAStunShot) {
    const AimGuide full = solveAimGuide(table({-10, 5}, {{0, 0, 5}}), 0);
    expectAt(full.objectTo, kGuidePathLength, 5, "full ball: the object ball takes it all");
    expectAt(full.cueTo, -2, 5, "and the cue ball stops dead");

    const AimGuide half = solveAimGuide(table({-10, 5}, {{6, 0, 6}}), 0);
    const double c = std::cos(kPi / 6);
    const double s = std::sin(kPi / 6);
    expectAt(half.objectTo, kGuidePathLength * c * c, 6 + kGuidePathLength * c * s,
             "object ball 30° off the aim");
    expectAt(half.cueTo, half.ghost.x + kGuidePathLength * s * s, 5 - kGuidePathLength * s * c,
             "cue ball 60° the other way");
}

// A path stops at what it meets: the object ball at the cushion, the cue
// ball at another ball.
TEST(AimGuide, PathsStopAtWhatTheyMeet) {
    const AimGuide g = solveAimGuide(table({10, 5}, {{0, 20, 5}}), 0);
    ASSERT_EQ(g.ball, 0);
    expectAt(g.objectTo, 25.15, 5, "against the right cushion's face");

    const AimGuide cut = solveAimGuide(table({-10, 5}, {{6, 0, 6}, {1, 0, 2}}), 0);
    ASSERT_EQ(cut.ball, 6);
    // The cue ball heads down and to the right, into ball 1 at (0, 2).
    EXPECT_GT(cut.cueTo.y, 2.0);
    EXPECT_LT(std::hypot(cut.cueTo.x - 0, cut.cueTo.y - 2), 2.0 + 1e-9);
    EXPECT_NEAR(std::hypot(cut.cueTo.x - 0, cut.cueTo.y - 2), 2.0, 1e-9);
}

TEST(AimGuide, CushionAndPocketFirst) {
    // Straight up: the top cushion's first box lies 0.5 beyond its line.
    const AimGuide up = solveAimGuide(table({10, 5}, {}), kPi / 2);
    EXPECT_EQ(up.contact, GuideContact::Cushion);
    EXPECT_EQ(up.ball, -1);
    expectAt(up.ghost, 10, 17.95, "ghost against the top cushion");
    expectAt(up.cueTo, 10, 17.95 - kGuidePathLength, "straight back");

    // At 45°: mirrored off the top cushion.
    const AimGuide slant = solveAimGuide(table({10, 5}, {}), kPi / 4);
    EXPECT_EQ(slant.contact, GuideContact::Cushion);
    expectAt(slant.ghost, 22.95, 17.95, "ghost");
    const double step = kGuidePathLength / std::sqrt(2.0);
    // The right cushion stops the mirrored path at x = 25.15.
    EXPECT_NEAR(slant.cueTo.x, std::min(22.95 + step, 25.15), 1e-9);
    EXPECT_NEAR(slant.cueTo.y, 17.95 - (slant.cueTo.x - 22.95), 1e-9);

    // A ball beyond the cushion is never reached.
    const AimGuide behind = solveAimGuide(table({10, 5}, {{0, 10, 30}}), kPi / 2);
    EXPECT_EQ(behind.contact, GuideContact::Cushion);

    // Into the top middle pocket's mouth: the line stops where the ball drops.
    const AimGuide pocket = solveAimGuide(table({-0.35, 5}, {}), kPi / 2);
    EXPECT_EQ(pocket.contact, GuideContact::Pocket);
    expectAt(pocket.ghost, -0.35, 19.75, "at the pocket zone");
    expectAt(pocket.cueTo, -0.35, 19.75, "no path after a pocket");
}

} // namespace
} // namespace desk
