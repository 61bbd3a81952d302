#pragma once
// The shots a player who cannot see the table may choose by ear: every
// object ball he may aim at that the cue ball reaches on a clear line and
// that itself has a clear line into a pocket, with the aim that sends it
// there (the ghost-ball line: the cue ball driven to the point one ball
// diameter behind the object ball, seen from the pocket). Geometry only, as
// the aiming guide is: no spin, no throw, no cushions.

#include "desk/model/Balls.h"
#include "desk/model/CTableLayout.h"
#include "desk/model/CuePlacement.h"

#include <array>
#include <string>
#include <vector>

namespace desk {

// The balls as the choice sees them.
struct ChoiceTable {
    WorldPoint cueBall;
    BallCentres balls{};
    BallStatuses statuses{}; // kOnTable for a ball that stands on the table
};

struct ShotChoice {
    int ball = -1;    // object ball index 0 … 14
    int pocket = -1;  // pocket zone 0 … 5 (CTableLayout's order)
    WorldPoint ghost; // where the cue ball's centre meets the ball
    double angle = 0; // the world direction the cue ball is driven in, radians
    double cut = 0;   // between the cue ball's line and the object ball's, radians
};

// Sharper cuts than this are not offered: the object ball barely moves.
inline constexpr double kSharpestCut = 1.3; // about 75°

// The point a pocket is aimed at: the middle of its zone.
WorldPoint pocketAim(const CTableLayout& layout, int pocket);

// Whether a ball rolling from `from` to `to` passes clear of every ball on
// the table but `skip` and `skipToo` (and of the cue ball when `cueBlocks`).
bool clearPath(const ChoiceTable& table, WorldPoint from, WorldPoint to, int skip, int skipToo,
               bool cueBlocks);

// The point `distance` beyond `point` on the line from `from` through it;
// `point` itself when the two coincide.
WorldPoint pointBeyond(WorldPoint from, WorldPoint point, double distance);

// The cue ball's centre at the contact that sends `ball` straight to `target`.
WorldPoint ghostBall(WorldPoint ball, WorldPoint target);

// Every clear shot at a ball the player may aim at first (isLegalTarget for
// `myGroup`), ordered by ball number, then pocket.
std::vector<ShotChoice> shotChoices(const ChoiceTable& table, int myGroup,
                                    const CTableLayout& layout = CTableLayout());

// "9，花色球，可直接打进右上袋" (UTF-8).
std::string shotChoiceText(const ShotChoice& choice);
// "左上袋" … "右下袋" (UTF-8).
std::string pocketName(int pocket);

} // namespace desk
