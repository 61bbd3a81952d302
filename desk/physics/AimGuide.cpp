#include "desk/physics/AimGuide.h"

#include "desk/physics/CushionBoxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace desk {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kEpsilon = 1e-9;
// Farther than any straight line across the table: a line that meets
// nothing within it has left through a gap.
constexpr double kReach = 200.0;

struct Vec {
    double x = 0;
    double y = 0;
};

Vec operator-(WorldPoint a, WorldPoint b) {
    return {a.x - b.x, a.y - b.y};
}
WorldPoint along(WorldPoint p, Vec d, double t) {
    return {p.x + d.x * t, p.y + d.y * t};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double length(Vec v) {
    return std::hypot(v.x, v.y);
}

// Where a point moving from p along the unit vector d first comes within r
// of c: 0 when it starts within r and moves closer, never when it moves away.
double entryIntoCircle(WorldPoint p, Vec d, WorldPoint c, double r) {
    const Vec m = c - p;
    const double b = dot(d, m);
    const double outside = dot(m, m) - r * r;
    if (outside <= 0)
        return b > kEpsilon ? 0 : kNever;
    if (b <= 0)
        return kNever;
    const double discriminant = b * b - outside;
    if (discriminant < 0)
        return kNever;
    return std::max(0.0, b - std::sqrt(discriminant));
}

// Where a point moving from p along d enters the rectangle; a point on its
// edge that moves out does not count.
double entryIntoRect(WorldPoint p, Vec d, const Rect& r) {
    double enter = -kNever;
    double leave = kNever;
    const auto slab = [&](double from, double step, double low, double high) {
        if (std::fabs(step) < kEpsilon)
            return from >= low && from <= high;
        double t0 = (low - from) / step;
        double t1 = (high - from) / step;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        return true;
    };
    if (!slab(p.x, d.x, r.left, r.right) || !slab(p.y, d.y, r.bottom, r.top))
        return kNever;
    if (enter > leave || leave <= kEpsilon)
        return kNever;
    return std::max(0.0, enter);
}

// A ball of radius R against a cushion box: the box grown by R, its corners
// rounded.
double entryIntoBox(WorldPoint p, Vec d, const Rect& box) {
    const double r = kBallRadius;
    const WorldPoint nearest{box.NearestX(p.x), box.NearestY(p.y)};
    const Vec toBox = nearest - p;
    if (length(toBox) < r - kEpsilon)
        return dot(d, toBox) > 0 ? 0 : kNever;
    double t = std::min(entryIntoRect(p, d, {box.left - r, box.right + r, box.bottom, box.top}),
                        entryIntoRect(p, d, {box.left, box.right, box.bottom - r, box.top + r}));
    for (const WorldPoint corner :
         {WorldPoint{box.left, box.bottom}, WorldPoint{box.left, box.top},
          WorldPoint{box.right, box.bottom}, WorldPoint{box.right, box.top}})
        t = std::min(t, entryIntoCircle(p, d, corner, r));
    return t;
}

struct Hit {
    double t = kNever;
    GuideContact contact = GuideContact::None;
    int ball = -1;
    Vec normal; // a cushion's, pointing back onto the table
};

class CGuideSolver {
public:
    CGuideSolver(const GuideTable& table, const CTableLayout& layout)
        : m_table(table), m_layout(layout), m_boxes(cushionBoxes(layout)) {}

    // The first thing a ball moving from p along d meets, the ball `skip`
    // not counted.
    Hit First(WorldPoint p, Vec d, int skip) const {
        Hit hit;
        for (int i = 0; i < kObjectBallCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (i == skip || !m_table.onTable[k])
                continue;
            const double t = entryIntoCircle(p, d, m_table.balls[k], 2 * kBallRadius);
            if (t < hit.t)
                hit = {t, GuideContact::Ball, i, {}};
        }
        Rect cushion;
        for (const BoxSpec& box : m_boxes) {
            const Rect f = footprint(box);
            const double t = entryIntoBox(p, d, f);
            if (t < hit.t) {
                hit = {t, GuideContact::Cushion, -1, {}};
                cushion = f;
            }
        }
        for (int k = 0; k < kPocketCount; ++k) {
            const double t = entryIntoRect(p, d, m_layout.PocketZone(k));
            if (t < hit.t)
                hit = {t, GuideContact::Pocket, -1, {}};
        }
        if (hit.contact == GuideContact::Cushion) {
            const WorldPoint at = along(p, d, hit.t);
            const Vec away = at - WorldPoint{cushion.NearestX(at.x), cushion.NearestY(at.y)};
            const double n = length(away);
            hit.normal = n > kEpsilon ? Vec{away.x / n, away.y / n} : Vec{-d.x, -d.y};
        }
        return hit;
    }

    // Up to `distance` along d from p, short of the first thing met.
    WorldPoint Reach(WorldPoint p, Vec d, double distance, int skip) const {
        if (distance <= kEpsilon)
            return p;
        return along(p, d, std::min(distance, First(p, d, skip).t));
    }

private:
    const GuideTable& m_table;
    const CTableLayout& m_layout;
    std::array<BoxSpec, kCushionBoxCount> m_boxes;
};

} // namespace

AimGuide solveAimGuide(const GuideTable& table, double angle, const CTableLayout& layout) {
    const CGuideSolver solver(table, layout);
    const Vec d{std::cos(angle), std::sin(angle)};
    const WorldPoint start = table.cueBall;
    const Hit hit = solver.First(start, d, -1);

    AimGuide guide;
    guide.contact = hit.contact;
    guide.ghost = along(start, d, std::min(hit.t, kReach));
    guide.cueTo = guide.ghost;
    switch (hit.contact) {
    case GuideContact::Ball: {
        guide.ball = hit.ball;
        const WorldPoint centre = table.balls[static_cast<std::size_t>(hit.ball)];
        const Vec line = centre - guide.ghost;
        const double separation = length(line);
        const Vec n = separation > kEpsilon ? Vec{line.x / separation, line.y / separation} : d;
        // The share of the speed each ball takes: the cosine and the sine
        // of the cut.
        const double headOn = std::max(0.0, dot(d, n));
        guide.objectFrom = centre;
        guide.objectTo = solver.Reach(centre, n, kGuidePathLength * headOn, hit.ball);
        const Vec tangent{d.x - headOn * n.x, d.y - headOn * n.y};
        const double share = length(tangent);
        if (share > kEpsilon)
            guide.cueTo = solver.Reach(guide.ghost, {tangent.x / share, tangent.y / share},
                                       kGuidePathLength * share, hit.ball);
        break;
    }
    case GuideContact::Cushion: {
        const double into = dot(d, hit.normal);
        const Vec mirrored{d.x - 2 * into * hit.normal.x, d.y - 2 * into * hit.normal.y};
        guide.cueTo = solver.Reach(guide.ghost, mirrored, kGuidePathLength, -1);
        break;
    }
    case GuideContact::Pocket:
    case GuideContact::None:
        break;
    }
    return guide;
}

} // namespace desk
