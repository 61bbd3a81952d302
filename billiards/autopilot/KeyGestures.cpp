/*
 * Works out the key presses that play a chosen shot or carry the cue ball in hand, using the
 * desk's own key arithmetic so the values the desk will send are known before any key goes out.
 * strikeKeysFor starts from the desk as it stands (spin mark, power, aim angle). It adds W or S
 * presses for the tip, Up or Down for the power, shifted then plain Left or Right for the aim, and
 * Space to strike. placementKeysFor searches breadth first over the legal pixels of the placement
 * area and ends its keys with Return. Either result is a plain list that the caller presses in
 * order.
 */
#include "billiards/autopilot/KeyGestures.h"

#include "desk/control/Aiming.h"
#include "desk/model/CViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace autopilot {

namespace {

using desk::control::CInputRegions;

// The tip search tries up to this many W or S presses either way from the current row, 25 counts
// in all.
constexpr int kMostTipSteps = 12;
// A placement needing more keys than this, the key that first shows the ball included, is given up
// as nothing.
constexpr int kMostPlacementKeys = 400;

// The desk keeps pointer angles within a turn of its single-precision π.
constexpr double kWholeTurn = 2 * static_cast<double>(3.14159265358979f);

// The turn from pointer angle `from` to `to` the shorter way round.
double shortestTurn(double from, double to) {
    // A turn of more than half a whole turn is taken the other way round: a turn of 5.0 becomes
    // 5.0 − 6.283 ≈ −1.283.
    const double turn = desk::control::turnedAngle(to, -from);
    return turn > kWholeTurn / 2 ? turn - kWholeTurn : turn;
}

// Appends `times` copies; zero or less appends none.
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
    // Zero presses is the starting choice, so a tip that no other row comes nearer to sends no W
    // or S.
    int bestSteps = 0;
    int32_t bestTip = regions.TipOffsetAt(from.y);
    for (int steps = -kMostTipSteps; steps <= kMostTipSteps; ++steps) {
        PixelPoint p = from;
        for (int n = 0; n < std::abs(steps); ++n)
            p = regions.SpinKeyStep(p, 0, steps < 0 ? -1 : 1);
        const int32_t tip = regions.TipOffsetAt(p.y);
        // Ties go to fewer presses, so the tip the current row already gives is never paid for
        // with extra keys.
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
    // The power moves in steps of 100, so the goal is the wanted speed rounded to a hundred and
    // kept within 0 to kFullPower: 2345 becomes 2300.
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
    // The speed is what the desk makes of the power actually reached, which differs from the goal
    // when the loop stopped short of it.
    out.sent.speed = desk::control::releasePower(power.power);

    // The aim: coarse steps, then fine ones, the shorter way round.
    const double wantedAngle = desk::control::pointerAngleOfWorld(wanted.arc / 1e6);
    double angle = now.aimAngle;
    const double turn = shortestTurn(angle, wantedAngle);
    const int direction = turn < 0 ? -1 : 1;
    // Only whole coarse steps are taken, truncated, so they never pass the wanted angle; the
    // remainder goes to fine steps, rounded, in whichever direction it then points.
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
    // The arc comes from the angle the steps reach, not from the wanted one.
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
    // An unshifted arrow moves the ball one ball radius in pixels, at least 1; a shifted arrow
    // moves it one pixel.
    const int sx = std::max(1, int(std::lround(radius.x - origin.x)));
    const int sy = std::max(1, int(std::lround(radius.y - origin.y)));
    const auto distance = [&](PixelPoint p) {
        return std::hypot(double(p.x - target.x), double(p.y - target.y));
    };

    std::vector<KeyPress> keys;
    PixelPoint at;
    if (ballAt) {
        at = *ballAt;
        // A ball already shown must start on a legal pixel, or there are no keys at all.
        if (!legal(at))
            return std::nullopt;
    } else {
        // The first key shows the ball as near the middle as it may lie.
        const std::optional<PixelPoint> first = regions.FirstPlacementPixel(legal);
        if (!first)
            return std::nullopt;
        at = *first;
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
    // Breadth first over the legal pixels of the area: the fewest keys to
    // the reachable pixel nearest the target, round any ball in the way.
    const desk::control::PixelRect& area = regions.PlacementArea();
    const int w = area.right - area.left + 1;
    const int h = area.bottom - area.top + 1;
    const auto index = [&](PixelPoint p) {
        return static_cast<std::size_t>((p.y - area.top) * w + (p.x - area.left));
    };
    constexpr int kUnseen = -2;
    // -1 marks the start, kUnseen a pixel not yet reached, and any other value the index into
    // moves of the move that first reached it.
    std::vector<int> cameBy(static_cast<std::size_t>(w * h), kUnseen); // the move into a pixel
    std::vector<PixelPoint> queue{at};
    cameBy[index(at)] = -1;
    PixelPoint best = at;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const PixelPoint p = queue[next];
        // Strictly less keeps the first of equally near pixels, which in breadth-first order is
        // one needing the fewest keys.
        if (distance(p) < distance(best))
            best = p;
        for (int m = 0; m < static_cast<int>(std::size(moves)); ++m) {
            const PixelPoint to{p.x + moves[m].dx, p.y + moves[m].dy};
            // Every queued pixel is legal and so inside the area, which keeps index within cameBy.
            if (!legal(to) || cameBy[index(to)] != kUnseen)
                continue;
            cameBy[index(to)] = m;
            queue.push_back(to);
        }
    }
    std::vector<KeyPress> path;
    // Walks back from best by undoing each recorded move until the start, so path holds the keys
    // in reverse and is appended reversed.
    for (PixelPoint p = best; cameBy[index(p)] >= 0;) {
        const Move& m = moves[cameBy[index(p)]];
        path.push_back({m.key, m.shift});
        p = {p.x - m.dx, p.y - m.dy};
    }
    if (static_cast<int>(keys.size() + path.size()) > kMostPlacementKeys)
        return std::nullopt;
    keys.insert(keys.end(), path.rbegin(), path.rend());
    keys.push_back({Qt::Key_Return, false});
    return keys;
}

} // namespace autopilot
