/*
 * Pure aiming arithmetic that keeps no state: each function returns a value or updates the
 * PowerState it is handed. pointerAngle gives angles in [0, 2π) with the screen's y down,
 * turnedAngle keeps turned angles in that range, nextAngle steps between them, and cueArcFor turns
 * one into the world's cue angle. chargeTick, powerBarClick and powerKey move the same power and
 * pull-back pair.
 */
#include "desk/control/Aiming.h"

#include "desk/model/ShotChoices.h"
#include "desk/model/Units.h"

#include <algorithm>
#include <cmath>

namespace desk::control {

namespace {
// The desk's π is a single-precision constant; angles sent by one desk are
// compared and replayed by others, so every desk must derive them alike.
constexpr double kPi = static_cast<double>(3.14159265358979f);
// Compared with squared distances, so a ball counts as targeted within √6 ≈ 2.45 of the pointer.
constexpr double kTargetRadiusSquared = 6.0;
constexpr double kArrowHideDistance = 1.2;
constexpr double kArrowLength = 50.0;
constexpr double kCueLength = 26.0;
constexpr int kPowerStep = 100;
constexpr double kPullBackStep = 0.3;
constexpr int kNoPower = 10;   // at or below this the swing starts over
constexpr int kSoftShot = 100; // what a release without power sends
} // namespace

double pointerAngle(double dx, double dy) {
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance == 0)
        return 0;
    // The arcsine of |dy|/distance gives the angle to the x axis in [0, π/2], taken in single
    // precision, and the signs then pick the quadrant. For dx = 0, dy = −1 it is π/2, and the last
    // branch returns 2π − π/2, straight above.
    const double alpha = std::asin(static_cast<float>(std::fabs(dy) / distance));
    if (dx >= 0 && dy >= 0)
        return alpha;
    if (dx < 0 && dy >= 0)
        return kPi - alpha;
    if (dx < 0)
        return kPi + alpha;
    return 2 * kPi - alpha;
}

double turnedAngle(double angle, double by) {
    const double turn = 2 * kPi;
    // For angle 0.2 turned by −0.5, fmod gives −0.3, and adding a turn gives about 5.98.
    double out = std::fmod(angle + by, turn);
    if (out < 0)
        out += turn;
    // fmod of a hair below zero comes back as a whole turn.
    return out >= turn ? 0.0 : out;
}

double pointerAngleOfWorld(double world) {
    return turnedAngle(0.0, -world);
}

std::optional<double> nextAngle(double angle, std::span<const double> angles, int direction) {
    // Closer than this counts as the line the aim is on already.
    constexpr double kSameLine = 1e-6;
    std::optional<double> best;
    double bestTurn = 0;
    for (const double a : angles) {
        // The turn from the current angle to a, measured in the requested direction. Going up from
        // 6.2 to 0.1 it is about 0.18, not −6.1.
        const double turn = turnedAngle(0.0, direction >= 0 ? a - angle : angle - a);
        if (turn <= kSameLine || turn >= 2 * kPi - kSameLine)
            continue;
        // Only a strictly smaller turn replaces the best, so of equal turns the earlier angle in
        // the span wins.
        if (!best || turn < bestTurn) {
            best = a;
            bestTurn = turn;
        }
    }
    return best;
}

int32_t cueArcFor(double angle) {
    return toInterface(-angle);
}

void chargeTick(PowerState& s) {
    if (s.rising) {
        s.power += kPowerStep;
        s.pullBack += kPullBackStep;
    } else {
        s.power -= kPowerStep;
        s.pullBack -= kPullBackStep;
    }
    // Either quantity reaching full pins both at full and turns the swing downward. On the way
    // down, power at or below 10 puts the stick back at the ball, with zero power and rising
    // again.
    if (s.pullBack >= kFullPullBack || s.power >= kFullPower) {
        s.pullBack = kFullPullBack;
        s.power = kFullPower;
        s.rising = false;
    } else if (s.power <= kNoPower) {
        s.pullBack = kBallRadius;
        s.power = 0;
        s.rising = true;
    }
}

void powerBarClick(PowerState& s, int fromTop, int barHeight) {
    if (barHeight <= 0)
        return;
    // Pixels above the bar's bottom. With a bar 200 high, a click 50 from the top leaves 150,
    // which is three quarters of full power and pull-back; integer division truncates the power.
    const int l = barHeight - fromTop;
    s.power = l * kFullPower / barHeight;
    s.pullBack = l * kFullPullBack / barHeight;
}

int releasePower(int power) {
    return power <= kNoPower ? kSoftShot : power;
}

void powerKey(PowerState& s, int direction) {
    s.power = std::clamp(s.power + (direction >= 0 ? kPowerStep : -kPowerStep), 0, kFullPower);
    s.pullBack = s.power * kFullPullBack / kFullPower;
}

int targetBallAt(const BallCentres& balls, WorldPoint p) {
    int best = -1;
    double bestSquared = kTargetRadiusSquared;
    for (int i = 0; i < kObjectBallCount; ++i) {
        const WorldPoint b = balls[static_cast<std::size_t>(i)];
        const double d = (b.x - p.x) * (b.x - p.x) + (b.y - p.y) * (b.y - p.y);
        if (d < bestSquared) {
            bestSquared = d;
            best = i;
        }
    }
    return best;
}

int firstBallAlong(const std::array<BallView, kBallCount>& balls, double world) {
    const BallView& cue = balls[kCueBall];
    const double ux = std::cos(world);
    const double uy = std::sin(world);
    int best = -1;
    double bestAlong = 0;
    for (int i = 0; i < kObjectBallCount; ++i) {
        const BallView& b = balls[static_cast<std::size_t>(i)];
        if (!b.inPlay || b.status != kOnTable)
            continue;
        const double dx = b.position.x - cue.position.x;
        const double dy = b.position.y - cue.position.y;
        // along projects the centre offset onto the direction, and aside is the perpendicular
        // distance from the cross product. Balls behind the cue ball, or passing two radii or more
        // aside, cannot be touched.
        const double along = dx * ux + dy * uy;
        const double aside = std::fabs(dy * ux - dx * uy);
        if (along <= 0 || aside >= 2 * kBallRadius)
            continue;
        // Where the two balls touch along the line.
        const double contact = along - std::sqrt(4 * kBallRadius * kBallRadius - aside * aside);
        if (best < 0 || contact < bestAlong) {
            best = i;
            bestAlong = contact;
        }
    }
    return best;
}

bool arrowShownFor(WorldPoint ball, WorldPoint p) {
    return std::hypot(ball.x - p.x, ball.y - p.y) >= kArrowHideDistance;
}

WorldPoint arrowTip(WorldPoint ball, WorldPoint p) {
    return pointBeyond(p, ball, kArrowLength);
}

bool aimLineReachesPointer(WorldPoint cue, double angle, double pullBack, WorldPoint p) {
    // The stick's middle lies the pull-back plus half the 26-unit stick behind the cue ball. With
    // pull-back 1 that is 14, so the pointer must be more than 14 from the middle.
    const double back = pullBack + kCueLength / 2;
    const WorldPoint middle{cue.x - std::cos(angle) * back, cue.y - std::sin(angle) * back};
    return std::hypot(p.x - middle.x, p.y - middle.y) >
           std::hypot(cue.x - middle.x, cue.y - middle.y);
}

} // namespace desk::control
