#pragma once
// The aiming guide a practice table may show: where the cue ball, sent
// straight along the cue, first touches a ball, a cushion or a pocket mouth,
// and the first stretch of the paths the two balls take from there.
//
// It is geometry on the table the engine simulates (its cushion boxes, its
// pocket zones, balls of radius 1), not a run of the engine: no spin, no
// friction, no throw. Ball paths part as after a stun shot (the object ball
// along the line of centres, the cue ball along the tangent, each with its
// share of the speed); off a cushion the cue ball is mirrored. Nothing here
// touches a shot, its records or its determinism.

#include "desk/model/Balls.h"
#include "desk/model/CTableLayout.h"
#include "desk/model/CViewGeometry.h"
#include "desk/model/CuePlacement.h"

#include <array>

namespace desk {

enum class GuideContact { None, Ball, Cushion, Pocket };

// The balls as the guide sees them.
struct GuideTable {
    WorldPoint cueBall;
    BallCentres balls{};
    std::array<bool, kObjectBallCount> onTable{};
};

struct AimGuide {
    GuideContact contact = GuideContact::None;
    // The cue ball's centre at the first contact (the ghost ball): where the
    // aim line stops.
    WorldPoint ghost;
    int ball = -1; // the object ball touched first, −1 for none
    // The first stretch of the object ball's path, from its centre; only
    // with a ball contact.
    WorldPoint objectFrom;
    WorldPoint objectTo;
    // The first stretch of the cue ball's path after the contact, from the
    // ghost ball (equal to it where the cue ball stops dead).
    WorldPoint cueTo;
};

// A path after the contact runs this far at full share of the speed, and
// stops short at whatever it meets first.
inline constexpr double kGuidePathLength = 8.0;

// `angle`: the world direction the cue ball is driven in, radians.
AimGuide solveAimGuide(const GuideTable& table, double angle,
                       const CTableLayout& layout = CTableLayout());

} // namespace desk
