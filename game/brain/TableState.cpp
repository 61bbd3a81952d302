/*
 * Implements the vector helpers and the ball rules the brain uses. Positions and statuses are read
 * out of the sphere records through the interface conversion. The rules decide which balls are
 * legal first targets and which pots count as the shooter's own.
 */
#include "game/brain/TableState.h"

#include "desk/model/Units.h"

#include <numbers>

namespace brain {

Vec2 normalized(Vec2 a) {
    const double n = length(a);
    // A zero vector stays zero instead of dividing by zero.
    return n > 0 ? Vec2{a.x / n, a.y / n} : Vec2{};
}

double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double len2 = dot(ab, ab);
    // A segment of zero length measures to its single point.
    if (len2 <= 0)
        return length(p - a);
    double t = dot(p - a, ab) / len2;
    // t is p's projection as a fraction of the segment, clamped so points past an end measure to
    // that end; e.g. a=(0,0), b=(10,0), p=(12,3) gives t=1.2→1 and distance √13.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return length(p - (a + ab * t));
}

double wrapAngle(double a) {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    // fmod keeps a's sign, leaving (−2π, 2π), so one correction suffices; e.g. 3π/2 becomes −π/2.
    a = std::fmod(a, kTwoPi);
    if (a > std::numbers::pi)
        a -= kTwoPi;
    else if (a <= -std::numbers::pi)
        a += kTwoPi;
    return a;
}

TableState tableStateFrom(const desk::SphereRecords& records) {
    TableState t;
    for (int i = 0; i < desk::kBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        t.position[k] = {desk::fromInterface(records[k].m_nX),
                         desk::fromInterface(records[k].m_nY)};
        t.status[k] = records[k].m_nStatus;
    }
    return t;
}

bool isOwnBall(int group, int ball) {
    if (ball < 0 || ball >= desk::kObjectBallCount || ball == desk::kBlackBall)
        return false;
    // With no group settled, every object ball but the black counts as own.
    if (!desk::isGroup(group))
        return true;
    return desk::groupOf(ball) == group;
}

bool isTarget(const TableState& table, int group, int ball) {
    if (ball < 0 || ball >= desk::kObjectBallCount || !table.OnTable(ball))
        return false;
    if (!desk::isGroup(group))
        return ball != desk::kBlackBall;
    // Once groups are set, whether the black is a target is up to desk::isLegalTarget with all
    // statuses.
    return desk::isLegalTarget(ball, group, table.status);
}

} // namespace brain
