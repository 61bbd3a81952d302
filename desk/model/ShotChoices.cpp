/*
 * Finds every straight pot open to the local player and phrases each for display. shotChoices
 * takes each legal ball still on the table and aims it at the centre of each pocket zone. It
 * places the ghost ball a diameter behind the ball on that line and drops shots whose cut angle
 * exceeds kSharpestCut. It then uses clearPath to drop shots blocked on either leg. shotChoiceText
 * turns a chosen shot into text from the ball number, the ball's group name and pocketName.
 */
#include "desk/model/ShotChoices.h"

#include <algorithm>
#include <cmath>

namespace desk {

namespace {

constexpr double kDiameter = 2 * kBallRadius;

// The projection parameter is clamped to [0, 1], so the nearest point lies on the segment itself.
// Example: p = (1, 1), a = (0, 0), b = (2, 0) gives t = 0.5 and distance 1. A zero-length segment
// measures to a.
double distanceToSegment(WorldPoint p, WorldPoint a, WorldPoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    if (lengthSquared > 0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

const char* ballGroupName(int ball) {
    return ball == kBlackBall ? "黑球" : groupName(groupOf(ball));
}

} // namespace

WorldPoint pocketAim(const CTableLayout& layout, int pocket) {
    const Rect& zone = layout.PocketZone(pocket);
    return {(zone.left + zone.right) / 2, (zone.bottom + zone.top) / 2};
}

// A ball blocks when its centre comes closer than a diameter to the path of a centre, that is,
// when two balls would touch. Exactly a diameter counts as clear. Balls not on the table and the
// skipped indices never block; the cue ball blocks only when cueBlocks is set.
bool clearPath(const ChoiceTable& table, WorldPoint from, WorldPoint to, int skip, int skipToo,
               bool cueBlocks) {
    for (int i = 0; i < kObjectBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (i == skip || i == skipToo || table.statuses[k] != kOnTable)
            continue;
        if (distanceToSegment(table.balls[k], from, to) < kDiameter)
            return false;
    }
    return !cueBlocks || distanceToSegment(table.cueBall, from, to) >= kDiameter;
}

// Coincident points give no direction, so the point is returned unmoved.
WorldPoint pointBeyond(WorldPoint from, WorldPoint point, double distance) {
    const double dx = point.x - from.x;
    const double dy = point.y - from.y;
    const double d = std::hypot(dx, dy);
    if (d == 0)
        return point;
    return {point.x + dx / d * distance, point.y + dy / d * distance};
}

// Where the cue ball's centre must be at contact: ball (0, 0) aimed at (10, 0) gives a ghost at
// (−2, 0).
WorldPoint ghostBall(WorldPoint ball, WorldPoint target) {
    return pointBeyond(target, ball, kDiameter);
}

std::vector<ShotChoice> shotChoices(const ChoiceTable& table, int myGroup,
                                    const CTableLayout& layout) {
    std::vector<ShotChoice> out;
    for (int ball = 0; ball < kObjectBallCount; ++ball) {
        const auto k = static_cast<std::size_t>(ball);
        if (table.statuses[k] != kOnTable || !isLegalTarget(ball, myGroup, table.statuses))
            continue;
        const WorldPoint centre = table.balls[k];
        for (int pocket = 0; pocket < kPocketCount; ++pocket) {
            const WorldPoint aim = pocketAim(layout, pocket);
            const WorldPoint ghost = ghostBall(centre, aim);
            const double cueX = ghost.x - table.cueBall.x;
            const double cueY = ghost.y - table.cueBall.y;
            const double cueLength = std::hypot(cueX, cueY);
            // The cue ball already lies within a radius of the ghost spot, so there is no
            // direction to strike in.
            if (cueLength < kBallRadius)
                continue;
            const double objectX = aim.x - centre.x;
            const double objectY = aim.y - centre.y;
            const double objectLength = std::hypot(objectX, objectY);
            if (objectLength == 0)
                continue;
            // The clamp keeps rounding from pushing the cosine past ±1, where acos would return
            // NaN. A cut of 0 is a straight shot.
            const double cosine = std::clamp(
                (cueX * objectX + cueY * objectY) / (cueLength * objectLength), -1.0, 1.0);
            const double cut = std::acos(cosine);
            if (cut > kSharpestCut)
                continue;
            // The cue ball travels to the ghost ball past everything but its
            // target; the object ball then runs to the pocket past everything,
            // the cue ball's place included.
            if (!clearPath(table, table.cueBall, ghost, ball, -1, false) ||
                !clearPath(table, centre, aim, ball, -1, true))
                continue;
            // The direction is the cue ball's travel in radians from +x, as atan2 returns it.
            out.push_back({ball, pocket, ghost, std::atan2(cueY, cueX), cut});
        }
    }
    return out;
}

// Names follow the zone order 0 … 5 of CTableLayout; any other index gives an empty string.
std::string pocketName(int pocket) {
    static const char* const names[kPocketCount] = {"左上袋", "中上袋", "右上袋",
                                                    "右下袋", "中下袋", "左下袋"};
    if (pocket < 0 || pocket >= kPocketCount)
        return {};
    return names[pocket];
}

// The ball number, then the black's own name or the group name, then the pocket name, joined by
// full-width commas.
std::string shotChoiceText(const ShotChoice& choice) {
    return std::to_string(ballNumber(choice.ball)) + "，" + ballGroupName(choice.ball) +
           "，可直接打进" + pocketName(choice.pocket);
}

} // namespace desk
