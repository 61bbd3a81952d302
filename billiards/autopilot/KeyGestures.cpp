#include "billiards/autopilot/KeyGestures.h"

#include "desk/control/Aiming.h"
#include "desk/model/CViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace autopilot {

namespace {

using desk::control::CInputRegions;

constexpr int kMostTipSteps = 12;
constexpr int kMostPlacementKeys = 400;

// The desk keeps pointer angles within a turn of its single-precision π.
constexpr double kWholeTurn = 2 * static_cast<double>(3.14159265358979f);

// The turn from pointer angle `from` to `to` the shorter way round.
double shortestTurn(double from, double to) {
    const double turn = desk::control::turnedAngle(to, -from);
    return turn > kWholeTurn / 2 ? turn - kWholeTurn : turn;
}

void repeat(std::vector<KeyPress>& keys, int key, bool shift, int times) {
    for (int n = 0; n < times; ++n)
        keys.push_back({key, shift});
}

} // namespace

KeyStrike strikeKeysFor(int width, int height, const KeyDesk& now, const desk::Strike& wanted) {
    const CInputRegions regions(width, height);
    KeyStrike out;

    // The tip: the count of W or S steps whose row comes nearest.
    const PixelPoint from = CInputRegions::SpinPointOf(now.spinMark);
    int bestSteps = 0;
    int32_t bestTip = regions.TipOffsetAt(from.y);
    for (int steps = -kMostTipSteps; steps <= kMostTipSteps; ++steps) {
        PixelPoint p = from;
        for (int n = 0; n < std::abs(steps); ++n)
            p = regions.SpinKeyStep(p, 0, steps < 0 ? -1 : 1);
        const int32_t tip = regions.TipOffsetAt(p.y);
        if (std::abs(int64_t{tip} - wanted.tip) < std::abs(int64_t{bestTip} - wanted.tip) ||
            (tip == bestTip && std::abs(steps) < std::abs(bestSteps))) {
            bestSteps = steps;
            bestTip = tip;
        }
    }
    repeat(out.keys, bestSteps < 0 ? Qt::Key_W : Qt::Key_S, false, std::abs(bestSteps));
    out.sent.tip = bestTip;

    // The power: steps of 100 from where it stands.
    desk::control::PowerState power;
    power.power = now.power;
    const int goal =
        std::clamp(int(std::lround(wanted.speed / 100.0)) * 100, 0, desk::control::kFullPower);
    while (power.power != goal) {
        const int direction = power.power < goal ? 1 : -1;
        const int before = power.power;
        desk::control::powerKey(power, direction);
        out.keys.push_back({direction > 0 ? Qt::Key_Up : Qt::Key_Down, false});
        // From a pointer's power between the steps: the nearest step it reaches.
        if (std::abs(power.power - goal) >= std::abs(before - goal) || power.power == before)
            break;
    }
    out.sent.speed = desk::control::releasePower(power.power);

    // The aim: coarse steps, then fine ones, the shorter way round.
    const double wantedAngle = desk::control::pointerAngleOfWorld(wanted.arc / 1e6);
    double angle = now.aimAngle;
    const double turn = shortestTurn(angle, wantedAngle);
    const int direction = turn < 0 ? -1 : 1;
    const int coarse = int(std::fabs(turn) / desk::control::kCoarseTurn);
    for (int n = 0; n < coarse; ++n)
        angle = desk::control::turnedAngle(angle, direction * desk::control::kCoarseTurn);
    repeat(out.keys, direction < 0 ? Qt::Key_Left : Qt::Key_Right, true, coarse);
    const double rest = shortestTurn(angle, wantedAngle);
    const int fine = int(std::lround(std::fabs(rest) / desk::control::kFineTurn));
    const int fineDirection = rest < 0 ? -1 : 1;
    for (int n = 0; n < fine; ++n)
        angle = desk::control::turnedAngle(angle, fineDirection * desk::control::kFineTurn);
    repeat(out.keys, fineDirection < 0 ? Qt::Key_Left : Qt::Key_Right, false, fine);
    out.sent.arc = desk::control::cueArcFor(angle);

    out.keys.push_back({Qt::Key_Space, false});
    return out;
}

std::optional<std::vector<KeyPress>> placementKeysFor(int width, int height,
                                                      const desk::BallCentres& objectBalls,
                                                      std::optional<PixelPoint> ballAt,
                                                      PixelPoint target) {
    const CInputRegions regions(width, height);
    const desk::CViewGeometry view(width, height);
    const auto legal = [&](PixelPoint p) {
        return regions.PlacementArea().Contains(p.x, p.y) &&
               desk::clearOfBalls(objectBalls, view.ScreenToWorld(p.x, p.y));
    };
    const desk::ScreenPoint origin = view.WorldToScreen(0, 0);
    const desk::ScreenPoint radius = view.WorldToScreen(desk::kBallRadius, -desk::kBallRadius);
    const int sx = std::max(1, int(std::lround(radius.x - origin.x)));
    const int sy = std::max(1, int(std::lround(radius.y - origin.y)));
    const auto distance = [&](PixelPoint p) {
        return std::hypot(double(p.x - target.x), double(p.y - target.y));
    };

    std::vector<KeyPress> keys;
    PixelPoint at;
    if (ballAt) {
        at = *ballAt;
    } else {
        // The first key shows the ball in the middle of the area, or a step
        // from there when the middle is taken.
        const desk::control::PixelRect& area = regions.PlacementArea();
        at = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        if (!legal(at)) {
            const PixelPoint right{at.x + sx, at.y};
            if (!legal(right))
                return std::nullopt;
            at = right;
        }
        keys.push_back({Qt::Key_Right, false});
    }
    struct Move {
        int key;
        bool shift;
        int dx;
        int dy;
    };
    const Move moves[] = {{Qt::Key_Left, false, -sx, 0}, {Qt::Key_Right, false, sx, 0},
                          {Qt::Key_Up, false, 0, -sy},   {Qt::Key_Down, false, 0, sy},
                          {Qt::Key_Left, true, -1, 0},   {Qt::Key_Right, true, 1, 0},
                          {Qt::Key_Up, true, 0, -1},     {Qt::Key_Down, true, 0, 1}};
    while (static_cast<int>(keys.size()) < kMostPlacementKeys && distance(at) > 0) {
        const Move* best = nullptr;
        double bestDistance = distance(at);
        for (const Move& m : moves) {
            const PixelPoint to{at.x + m.dx, at.y + m.dy};
            if (legal(to) && distance(to) < bestDistance) {
                best = &m;
                bestDistance = distance(to);
            }
        }
        if (best == nullptr)
            break;
        at = {at.x + best->dx, at.y + best->dy};
        keys.push_back({best->key, best->shift});
    }
    keys.push_back({Qt::Key_Return, false});
    return keys;
}

} // namespace autopilot
