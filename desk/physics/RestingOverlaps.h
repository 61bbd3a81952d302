#pragma once
// Balls at rest kept out of each other and out of the cushions.
//
// Contacts are found only at the start of a step, so a ball that moves into
// a neighbour or a cushion sinks in for one step before it is pushed back;
// when the speed rule stops it in that step it stays sunk in. At the end of a
// shot such balls are moved apart, by a pure function of the resting
// positions taken in a fixed order, so every desk gets the same bits. Balls
// that are clear of everything are not moved at all.

#include "desk/model/Balls.h"
#include "desk/model/CViewGeometry.h"
#include "desk/physics/CushionBoxes.h"

#include <array>

namespace desk {

// A position moves by up to 2e-6 per coordinate on its way out to a record
// (truncated to 1e-6) and back in (single precision), so a distance between
// two balls, or a ball and a cushion, by up to 6e-6. What is closer than
// touching plus this may read as overlapping and is moved apart to touching
// plus three times as much: then the records show it apart, and so does the
// next desk that reads them, and it is not moved again.
inline constexpr double kRecordSlack = 6e-6;

struct RestingBalls {
    std::array<WorldPoint, kBallCount> centres{};
    // The balls to keep apart; the others (in the tray, out of play) are
    // neither moved nor in the way.
    std::array<bool, kBallCount> onTable{};
};

// Moves the balls on the table until none lies inside another or inside a
// cushion box, as the records will show them. Pairs are taken in index order
// and each of the two gives way by half; a ball in a cushion is put back out
// through the nearest face. The cushions have the last word: however a crowd
// of balls resolves, none is left inside a cushion. Returns whether any ball
// moved.
bool separateResting(RestingBalls& balls, const std::array<BoxSpec, kCushionBoxCount>& cushions);

} // namespace desk
