#include "billiards/autopilot/DeskGestures.h"

#include "desk/control/Aiming.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace autopilot {

namespace {

using desk::control::CInputRegions;

// The aim pixel is kept this far from the cue ball: close to the ball a pixel
// is a coarse step of angle, and a player points past the ball anyway.
constexpr double kNearestAim = 40.0;
// How far round the placement spot pixels are tried, in pixels.
constexpr int kPlacementSearch = 6;

int32_t tipNearest(const CInputRegions& regions, int32_t wanted, int& row) {
    const desk::control::PixelRect& s = regions.SpinSelector();
    int32_t best = regions.TipOffsetAt(s.top);
    row = s.top;
    for (int y = s.top; y <= s.bottom; ++y) {
        const int32_t tip = regions.TipOffsetAt(y);
        if (std::abs(int64_t{tip} - wanted) < std::abs(int64_t{best} - wanted)) {
            best = tip;
            row = y;
        }
    }
    return best;
}

int32_t powerNearest(const CInputRegions& regions, int32_t wanted, int& row) {
    const int height = regions.PowerBarHeight();
    int32_t best = -1;
    row = 0;
    for (int r = 0; r <= height; ++r) {
        desk::control::PowerState state;
        desk::control::powerBarClick(state, r, height);
        const int32_t sent = desk::control::releasePower(state.power);
        if (best < 0 || std::abs(int64_t{sent} - wanted) < std::abs(int64_t{best} - wanted)) {
            best = sent;
            row = r;
        }
    }
    return best;
}

} // namespace

int64_t arcDistance(int32_t a, int32_t b) {
    constexpr double kTurn = 2 * 3.14159265358979 * 1e6;
    return std::llround(std::fabs(std::remainder(double(a) - double(b), kTurn)));
}

StrikeGestures strikeGesturesFor(int width, int height, desk::WorldPoint cueBall,
                                 const desk::Strike& wanted) {
    const CInputRegions regions(width, height);
    const desk::CViewGeometry view(width, height);
    StrikeGestures g;

    int row = 0;
    g.sent.tip = tipNearest(regions, wanted.tip, row);
    const desk::control::PixelRect& selector = regions.SpinSelector();
    g.spin = {(selector.left + selector.right) / 2, row};

    g.sent.speed = powerNearest(regions, wanted.speed, row);
    const desk::control::PixelRect& bar = regions.PowerBar();
    g.powerBar = {(bar.left + bar.right) / 2, bar.top + row};

    // The desk turns the cue towards the pointer as seen from the cue ball's
    // place on the screen: walk out along that direction and keep the pixel
    // whose angle is nearest. The pixels round the line give many more
    // angles than the line alone, so far from the ball the error is tiny.
    const desk::ScreenPoint c = view.WorldToScreen(cueBall.x, cueBall.y);
    const double phi = -double(wanted.arc) / 1e6;
    const double ux = std::cos(phi);
    const double uy = std::sin(phi);
    const int maxX = view.Width() - 1;
    int maxY = view.Height() - 1;
    while (maxY > 0 && regions.InPanel(maxY))
        --maxY;
    int64_t bestError = std::numeric_limits<int64_t>::max();
    g.aim = {std::clamp(int(c.x), 0, maxX), std::clamp(int(c.y), 0, maxY)};
    g.sent.arc = wanted.arc;
    for (double t = kNearestAim;; t += 0.5) {
        const double x = c.x + ux * t;
        const double y = c.y + uy * t;
        if (x < -1 || y < -1 || x > maxX + 1 || y > maxY + 1)
            break;
        for (int px = int(std::floor(x)) - 1; px <= int(std::floor(x)) + 2; ++px) {
            for (int py = int(std::floor(y)) - 1; py <= int(std::floor(y)) + 2; ++py) {
                if (px < 0 || py < 0 || px > maxX || py > maxY)
                    continue;
                const int32_t arc =
                    desk::control::cueArcFor(desk::control::pointerAngle(px - c.x, py - c.y));
                const int64_t error = arcDistance(arc, wanted.arc);
                if (error < bestError) {
                    bestError = error;
                    g.aim = {px, py};
                    g.sent.arc = arc;
                }
            }
        }
    }
    return g;
}

std::optional<PixelPoint> placementPixelFor(int width, int height,
                                            const desk::BallCentres& objectBalls,
                                            desk::WorldPoint wanted) {
    const CInputRegions regions(width, height);
    const desk::CViewGeometry view(width, height);
    const desk::ScreenPoint s = view.WorldToScreen(wanted.x, wanted.y);
    const int cx = int(std::floor(s.x));
    const int cy = int(std::floor(s.y));
    std::optional<PixelPoint> best;
    double bestDistance = 0;
    for (int px = cx - kPlacementSearch; px <= cx + kPlacementSearch; ++px) {
        for (int py = cy - kPlacementSearch; py <= cy + kPlacementSearch; ++py) {
            if (!regions.PlacementArea().Contains(px, py))
                continue;
            const desk::WorldPoint at = view.ScreenToWorld(px, py);
            if (!desk::clearOfBalls(objectBalls, at))
                continue;
            const double d = std::hypot(at.x - wanted.x, at.y - wanted.y);
            if (!best || d < bestDistance) {
                best = PixelPoint{px, py};
                bestDistance = d;
            }
        }
    }
    return best;
}

} // namespace autopilot
