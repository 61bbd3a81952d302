#include "desk/physics/RestingOverlaps.h"

#include <algorithm>
#include <cmath>

namespace desk {

namespace {

constexpr double kContactDistance = 2 * kBallRadius;
constexpr double kMovedApart = 3 * kRecordSlack;

// A ball pinned between a cushion and a neighbour loses half of its overlap
// each round, so the few hundredths a shot leaves are gone after a dozen
// rounds; the limit only bounds a crowd that cannot be resolved.
constexpr int kMaxRounds = 64;

// Moves two balls that overlap, as their records may show them, apart along
// the line of their centres, each by half of what is missing. Returns
// whether they overlapped.
bool pushApart(WorldPoint& a, WorldPoint& b) {
    double ux = b.x - a.x;
    double uy = b.y - a.y;
    const double d = std::hypot(ux, uy);
    if (d >= kContactDistance + kRecordSlack)
        return false;
    if (d > 0) {
        ux /= d;
        uy /= d;
    } else {
        ux = 1; // one on top of the other: any fixed direction will do
        uy = 0;
    }
    const double half = (kContactDistance + kMovedApart - d) / 2;
    a = {a.x - ux * half, a.y - uy * half};
    b = {b.x + ux * half, b.y + uy * half};
    return true;
}

// Moves a ball that overlaps a box, as its record may show it, out of it:
// away from the box's nearest point, or through the nearest face when its
// centre lies inside. Returns whether it overlapped.
bool pushOut(WorldPoint& c, const Rect& box) {
    const double nx = box.NearestX(c.x);
    const double ny = box.NearestY(c.y);
    const double d = std::hypot(c.x - nx, c.y - ny);
    if (d >= kBallRadius + kRecordSlack)
        return false;
    const double clear = kBallRadius + kMovedApart;
    if (d > 0) {
        c = {nx + (c.x - nx) * clear / d, ny + (c.y - ny) * clear / d};
        return true;
    }
    const double toLeft = c.x - box.left;
    const double toRight = box.right - c.x;
    const double toBottom = c.y - box.bottom;
    const double toTop = box.top - c.y;
    const double nearest = std::min({toLeft, toRight, toBottom, toTop});
    if (nearest == toLeft)
        c.x = box.left - clear;
    else if (nearest == toRight)
        c.x = box.right + clear;
    else if (nearest == toBottom)
        c.y = box.bottom - clear;
    else
        c.y = box.top + clear;
    return true;
}

} // namespace

bool separateResting(RestingBalls& balls, const std::array<BoxSpec, kCushionBoxCount>& cushions) {
    std::array<Rect, kCushionBoxCount> boxes{};
    std::transform(cushions.begin(), cushions.end(), boxes.begin(), footprint);
    bool movedAny = false;
    for (int round = 0; round < kMaxRounds; ++round) {
        bool moved = false;
        for (std::size_t i = 0; i < balls.centres.size(); ++i) {
            if (!balls.onTable[i])
                continue;
            for (std::size_t j = i + 1; j < balls.centres.size(); ++j)
                if (balls.onTable[j])
                    moved = pushApart(balls.centres[i], balls.centres[j]) || moved;
        }
        for (std::size_t i = 0; i < balls.centres.size(); ++i) {
            if (!balls.onTable[i])
                continue;
            for (const Rect& box : boxes)
                moved = pushOut(balls.centres[i], box) || moved;
        }
        if (!moved)
            break;
        movedAny = true;
    }
    return movedAny;
}

} // namespace desk
