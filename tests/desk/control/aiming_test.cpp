/*
 * Unit tests for the pure aiming and power arithmetic, with no desk or window involved. Angles
 * follow screen coordinates with y pointing down, so pointer angles run clockwise from the right.
 * `cueArcFor` turns such an angle into the integer sent for the cue. `PowerState` is changed in
 * place by `chargeTick`, `powerBarClick` and `powerKey`. The aiming aid, arrow, aim line and
 * keyboard helpers take ball positions and angles directly and return a ball index, a point or an
 * optional angle.
 */
#include "desk/control/Aiming.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <vector>

namespace desk::control {
namespace {

TEST(PointerAngle, QuartersOfTheScreenWithYDown) {
    struct Case {
        double dx, dy, phi;
    };
    // π is rounded to float and then widened, so every expected angle here carries float-precision
    // π; 4.71238911151886 is 1.5 times that value.
    const double pi = static_cast<double>(3.14159265358979f);
    for (const Case& c : {Case{10, 0, 0.0}, Case{0, 10, pi / 2}, Case{-10, 0, pi},
                          Case{0, -10, 4.71238911151886}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_NEAR(pointerAngle(c.dx, c.dy), c.phi, 1e-12);
    }
    // Diagonals land in their own quadrant.
    EXPECT_NEAR(pointerAngle(10, 10), pi / 4, 1e-6);
    EXPECT_NEAR(pointerAngle(-10, 10), 3 * pi / 4, 1e-6);
    EXPECT_NEAR(pointerAngle(-10, -10), 5 * pi / 4, 1e-6);
    EXPECT_NEAR(pointerAngle(10, -10), 7 * pi / 4, 1e-6);
}

// In these cases `cueArcFor` scales the angle by a million, flips the sign and truncates:
// 0.0000019 becomes 1.9, then 1, then −1.
TEST(PointerAngle, ArcsSentForThePointer) {
    // Straight above: −4 712 389, one millionth beyond what a double π gives.
    EXPECT_EQ(cueArcFor(pointerAngle(0, -50)), -4712389);
    EXPECT_EQ(cueArcFor(pointerAngle(50, 0)), 0);
    // Truncated towards zero, never rounded.
    EXPECT_EQ(cueArcFor(0.0000019), -1);
}

// Each tick while rising adds 100. Tick 20 reaches 2000 with pull-back 6.0 and turns the swing, so
// tick 21 gives 1900. Pull-back tracks power at 0.003 a unit: 600 gives 1.8 and 2000 gives 6.0.
TEST(Charging, ASwingUpTakesTwentyTicksAndTurnsAtFullPower) {
    PowerState s;
    for (int tick = 1; tick < 20; ++tick) {
        chargeTick(s);
        ASSERT_EQ(s.power, tick * 100);
        ASSERT_TRUE(s.rising);
    }
    chargeTick(s);
    EXPECT_EQ(s.power, 2000);
    EXPECT_DOUBLE_EQ(s.pullBack, 6.0);
    EXPECT_FALSE(s.rising);
    chargeTick(s);
    EXPECT_EQ(s.power, 1900);
}

TEST(Charging, TheSwingStartsOverFromTheBallAtTheBottom) {
    PowerState s{110, 1.3, false};
    chargeTick(s); // 10: at or below the floor
    EXPECT_EQ(s.power, 0);
    EXPECT_DOUBLE_EQ(s.pullBack, 1.0);
    EXPECT_TRUE(s.rising);
}

TEST(Charging, PullBackAtItsLimitTurnsTheSwingEvenBelowFullPower) {
    // A rising tick from 500 would give 600, but a pull-back of 5.8 already hits the 6.0 limit, so
    // power jumps to full.
    PowerState s{500, 5.8, true};
    chargeTick(s);
    EXPECT_EQ(s.power, 2000);
    EXPECT_DOUBLE_EQ(s.pullBack, 6.0);
    EXPECT_FALSE(s.rising);
}

TEST(Charging, PowerBarClickSetsPowerAndPullBackDirectly) {
    PowerState s;
    // Power is the share of the bar's height above the click: 30 of 100 pixels gives 0.3 × 2000 =
    // 600, and a click at the top gives 2000.
    powerBarClick(s, 70, 100); // 30 pixels above the bottom of a 100-pixel bar
    EXPECT_EQ(s.power, 600);
    EXPECT_DOUBLE_EQ(s.pullBack, 1.8);
    powerBarClick(s, 0, 100);
    EXPECT_EQ(s.power, 2000);
    powerBarClick(s, 10, 0); // no bar: nothing
    EXPECT_EQ(s.power, 2000);
}

// Power of 10 or less is sent as 100, and 11 or more is sent unchanged.
TEST(Charging, AReleaseWithoutPowerSendsASoftShot) {
    EXPECT_EQ(releasePower(0), 100);
    EXPECT_EQ(releasePower(10), 100);
    EXPECT_EQ(releasePower(11), 11);
    EXPECT_EQ(releasePower(2000), 2000);
}

// Puts every object ball on y = 100 from x = 100 upward, far from the origin, so only the balls a
// test moves can be in reach.
BallCentres farAway() {
    BallCentres balls;
    for (int i = 0; i < kObjectBallCount; ++i)
        balls[static_cast<std::size_t>(i)] = {100.0 + i * 10, 100.0};
    return balls;
}

// The closest ball within squared distance 6 wins. From (1, 0), ball 9 is 0.5 away and ball 3 is
// 1.0 away, so 9 is chosen.
TEST(AimingAid, NearestBallWithinRootSixIsTheTarget) {
    BallCentres balls = farAway();
    balls[3] = {0, 0};
    balls[9] = {1.5, 0};
    EXPECT_EQ(targetBallAt(balls, {1.0, 0}), 9);
    EXPECT_EQ(targetBallAt(balls, {0.2, 0}), 3);
    EXPECT_EQ(targetBallAt(balls, {0, 2.44}), 3);   // 5.95 < 6
    EXPECT_EQ(targetBallAt(balls, {0, -2.45}), -1); // 6.0025
}

// The tip lies 50 units beyond the ball, on the line from the pointer through it. The arrow shows
// at a distance of 1.2 (3.8 to 5) but not at 1.19.
TEST(AimingAid, ArrowRunsAwayFromThePointerAndHidesCloseToTheBall) {
    const WorldPoint ball{5, 5};
    const WorldPoint tip = arrowTip(ball, {2, 5});
    EXPECT_DOUBLE_EQ(tip.x, 55);
    EXPECT_DOUBLE_EQ(tip.y, 5);
    EXPECT_TRUE(arrowShownFor(ball, {3.8, 5}));
    EXPECT_FALSE(arrowShownFor(ball, {3.81, 5}));
}

TEST(AimLine, ShownWhenThePointerIsBeyondTheCueBall) {
    // The stick lies behind the ball, opposite to the direction of the shot.
    EXPECT_TRUE(aimLineReachesPointer({0, 0}, 0, 1.0, {5, 0}));
    EXPECT_FALSE(aimLineReachesPointer({0, 0}, 0, 1.0, {-5, 0}));
}

// ---- the keyboard's arithmetic ----

TEST(AimKeys, TurnsStayWithinOneTurnAsPointerAnglesDo) {
    // Same float-precision π as above, so the wrap range is [0, turn).
    const double turn = 2 * static_cast<double>(3.14159265358979f);
    struct Case {
        double from;
        double by;
        double to;
    };
    const Case cases[] = {
        {1.0, kFineTurn, 1.0 + kFineTurn},
        {0.0, -kFineTurn, turn - kFineTurn},
        {turn - kFineTurn, 2 * kFineTurn, kFineTurn},
        {3.0, -3.0, 0.0},
        {0.5, 3 * turn, 0.5},
    };
    for (const Case& c : cases) {
        const double to = turnedAngle(c.from, c.by);
        EXPECT_NEAR(to, c.to, 1e-12) << c.from << " by " << c.by;
        EXPECT_GE(to, 0.0);
        EXPECT_LT(to, turn);
    }
    // The world's up is the screen's up: pointer angle 3π/2.
    EXPECT_NEAR(pointerAngleOfWorld(turn / 4), 3 * turn / 4, 1e-12);
    EXPECT_EQ(cueArcFor(pointerAngleOfWorld(0.25)), cueArcFor(turn - 0.25));
}

// The search skips the line equal to `from` and wraps around: forward from 6.1 gives 0.5, and
// backward from 0.5 or 0.1 gives 6.0.
TEST(AimKeys, NextAngleInEitherDirectionPassesTheLineAlreadyAimedAt) {
    const std::vector<double> lines{0.5, 2.0, 6.0};
    struct Case {
        double from;
        int direction;
        std::optional<double> next;
    };
    const Case cases[] = {
        {1.0, 1, 2.0}, {1.0, -1, 0.5}, {2.0, 1, 6.0},  {2.0, -1, 0.5},
        {6.1, 1, 0.5}, {0.1, -1, 6.0}, {0.5, -1, 6.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextAngle(c.from, lines, c.direction), c.next) << c.from << " " << c.direction;
    EXPECT_EQ(nextAngle(1.0, std::vector<double>{}, 1), std::nullopt);
    EXPECT_EQ(nextAngle(1.0, std::vector<double>{1.0}, 1), std::nullopt); // only the line aimed at
}

// Seven presses give 700. A bar click 35 pixels above the bottom of a 100-pixel bar gives the same
// power and pull-back. Extra presses clamp at full power and at 0.
TEST(PowerKeys, StepsOfAHundredWithinTheSwingWithThePullBackOfTheBar) {
    PowerState s;
    for (int n = 0; n < 7; ++n)
        powerKey(s, 1);
    EXPECT_EQ(s.power, 700);
    PowerState bar;
    powerBarClick(bar, 65, 100); // the bar's row for 700
    EXPECT_EQ(bar.power, s.power);
    EXPECT_NEAR(bar.pullBack, s.pullBack, 1e-12);
    for (int n = 0; n < 30; ++n)
        powerKey(s, 1);
    EXPECT_EQ(s.power, kFullPower);
    EXPECT_DOUBLE_EQ(s.pullBack, kFullPullBack);
    for (int n = 0; n < 30; ++n)
        powerKey(s, -1);
    EXPECT_EQ(s.power, 0);
}

// Ball 2 is 1.5 off the line and counts as hit, while ball 7 at 2.1 is missed. Ball 11 is nearest
// but ignored because its last field is false. Turning 0.2 rad below ball 2 reaches ball 5
// instead, π reaches ball 9 behind the cue ball, and 1.5 rad reaches nothing.
TEST(AimKeys, FirstBallAlongTheLineIsTheNearestContact) {
    std::array<BallView, kBallCount> balls{};
    balls[kCueBall] = {{0, 0, 1}, {}, true};
    balls[2] = {{10, 1.5, 1}, {}, true}; // grazed: touches the line
    balls[5] = {{20, 0, 1}, {}, true};   // behind it
    balls[7] = {{5, 2.1, 1}, {}, true};  // missed by a hair
    balls[9] = {{-6, 0, 1}, {}, true};   // behind the cue ball
    balls[11] = {{3, 0, 1}, {}, false};  // not in play
    EXPECT_EQ(firstBallAlong(balls, 0.0), 2);
    EXPECT_EQ(firstBallAlong(balls, std::atan2(1.5, 10.0) - 0.2), 5);
    EXPECT_EQ(firstBallAlong(balls, 3.14159265358979), 9);
    EXPECT_EQ(firstBallAlong(balls, 1.5), -1);
}

} // namespace
} // namespace desk::control
