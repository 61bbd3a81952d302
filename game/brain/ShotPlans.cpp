/*
 * Builds ghost-ball shot plans. It keeps fixed aim points at and beside each pocket zone's centre,
 * and makes one plan per target and aim point. A chain of early rejections leaves a plan's ease at
 * 0. plansFrom keeps the feasible plans, easiest first, while bestEase runs the same loop but
 * keeps only the maximum. pathClear is the blocking test both legs of a plan go through.
 */
#include "game/brain/ShotPlans.h"

#include "desk/model/CTableLayout.h"

#include <algorithm>
#include <cmath>

namespace brain {

namespace {

using desk::kBallRadius;

// Ball-centre limits along the straight rails (the cushions' inner faces
// half a unit outside the outline, one radius more for the centre).
constexpr double kMinX = -25.85, kMaxX = 25.15, kMinY = -6.25, kMaxY = 17.95;
// Two balls whose centres pass closer than this touch; a little slack keeps
// the geometry from promising grazes the physics will not give.
constexpr double kClearance = 2 * kBallRadius + 0.1;
// A middle pocket takes a ball only within this angle of its normal.
constexpr double kMiddleApproach = 1.0; // ≈ 57°

} // namespace

const std::array<PocketAim, 6>& pocketAims() {
    // Built once on first use; pockets 1 and 4 are marked as the middle pockets.
    static const std::array<PocketAim, 6> aims = [] {
        const desk::CTableLayout layout;
        std::array<PocketAim, 6> out{};
        for (int k = 0; k < desk::kPocketCount; ++k) {
            const desk::Rect& z = layout.PocketZone(k);
            out[static_cast<std::size_t>(k)] = {
                k, {(z.left + z.right) / 2, (z.bottom + z.top) / 2}, k == 1 || k == 4};
        }
        return out;
    }();
    return aims;
}

const std::vector<PocketAim>& aimPoints() {
    // Across the mouth: perpendicular to the line from the table's centre.
    static const std::vector<PocketAim> points = [] {
        constexpr double kAcross = 0.7;
        const desk::Rect& r = desk::CTableLayout::PlayingRect();
        const Vec2 centre{(r.left + r.right) / 2, (r.bottom + r.top) / 2};
        std::vector<PocketAim> out;
        for (const PocketAim& a : pocketAims()) {
            // The centre comes first for each pocket, so under plansFrom's stable sort an
            // equal-ease centre plan stays ahead of its side points.
            out.push_back(a);
            const Vec2 in = normalized(a.point - centre);
            // Middle pockets spread along x, parallel to their rail; corners use the perpendicular
            // of the line from the centre, e.g. in = (0.6, 0.8) gives across = (−0.8, 0.6).
            const Vec2 across = a.middle ? Vec2{1, 0} : Vec2{-in.y, in.x};
            for (double side : {kAcross, -kAcross}) {
                PocketAim p = a;
                p.point = a.point + across * side;
                out.push_back(p);
            }
        }
        return out;
    }();
    return points;
}

bool pathClear(const TableState& table, Vec2 a, Vec2 b, int ignoreA, int ignoreB) {
    // Every ball index, the cue ball included, is tested unless ignored or off the table.
    for (int i = 0; i < desk::kBallCount; ++i) {
        if (i == ignoreA || i == ignoreB || !table.OnTable(i))
            continue;
        if (distanceToSegment(table.At(i), a, b) < kClearance)
            return false;
    }
    return true;
}

ShotPlan planShot(const TableState& table, Vec2 cue, int target, const PocketAim& aim) {
    ShotPlan p;
    p.target = target;
    p.pocket = aim.pocket;
    p.cue = cue;
    p.aim = aim.point;
    const Vec2 t = table.At(target);
    const Vec2 toPocket = aim.point - t;
    p.objectDistance = length(toPocket);
    const Vec2 d = normalized(toPocket);
    // The ghost is the target centre moved back two radii from the aim; e.g. with radius r, a
    // target at (0,0) and the aim straight along +x put the ghost at (−2r, 0).
    p.ghost = t - d * (2 * kBallRadius);
    const Vec2 toGhost = p.ghost - cue;
    p.cueDistance = length(toGhost);
    p.cueAngle = std::atan2(toGhost.y, toGhost.x);
    const Vec2 c = normalized(toGhost);
    // The clamp keeps acos defined when rounding pushes the dot product just past ±1; a full-ball
    // shot gives a cut of 0.
    p.cut = std::acos(std::clamp(dot(c, d), -1.0, 1.0));

    // Each rejection returns with ease still 0, which plansFrom and bestEase read as impossible; a
    // cue ball within 0.5 of the ghost is refused as well.
    if (p.cueDistance < 0.5 || p.cut > kMaxCut)
        return p;
    // The ghost may sit up to 0.3 past the rail centre limits before the plan is dropped.
    if (p.ghost.x < kMinX - 0.3 || p.ghost.x > kMaxX + 0.3 || p.ghost.y < kMinY - 0.3 ||
        p.ghost.y > kMaxY + 0.3)
        return p;
    // sin(1.0) ≈ 0.84, so a target path more than about 57° off the y axis is refused for a middle
    // pocket.
    if (aim.middle && std::fabs(d.x) > std::sin(kMiddleApproach))
        return p;
    // Both legs ignore the cue ball and the target, so neither ball blocks its own leg of the
    // path.
    if (!pathClear(table, cue, p.ghost, desk::kCueBall, target) ||
        !pathClear(table, t, aim.point, desk::kCueBall, target))
        return p;

    // E.g. cut 0, cue 25 from the ghost and object 20 from the aim give 1/(1+1+1) ≈ 0.33; a 60°
    // cut halves that.
    p.ease = std::cos(p.cut) / (1.0 + p.cueDistance / 25.0 + p.objectDistance / 20.0);
    return p;
}

std::vector<ShotPlan> plansFrom(const TableState& table, Vec2 cue, int group) {
    std::vector<ShotPlan> plans;
    for (int b = 0; b < desk::kObjectBallCount; ++b) {
        if (!isTarget(table, group, b))
            continue;
        for (const PocketAim& aim : aimPoints()) {
            const ShotPlan p = planShot(table, cue, b, aim);
            if (p.ease > 0)
                plans.push_back(p);
        }
    }
    // Stable, so plans of equal ease keep their ball-then-aim-point order.
    std::stable_sort(plans.begin(), plans.end(),
                     [](const ShotPlan& a, const ShotPlan& b) { return a.ease > b.ease; });
    return plans;
}

double bestEase(const TableState& table, Vec2 cue, int group) {
    // Stays 0 when no plan passes, which marks a position with no shot.
    double best = 0;
    for (int b = 0; b < desk::kObjectBallCount; ++b) {
        if (!isTarget(table, group, b))
            continue;
        for (const PocketAim& aim : aimPoints())
            best = std::max(best, planShot(table, cue, b, aim).ease);
    }
    return best;
}

} // namespace brain
