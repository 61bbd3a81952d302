#pragma once
// Ball in hand: where a player may put the cue ball. The area is the strip
// behind the head string inside the table picture: 15 design pixels in from
// its left, top and bottom margins, and 15 short of the head string at
// x = 205, so that the whole ball (13.2 design pixels across its radius) lies
// behind the line the table picture draws there. The cue ball must also keep
// two radii from the centre of every object ball.
//
// A window of another size gets the design area mapped onto it with every
// edge rounded inwards: what it accepts lies within the design area's world
// rectangle, so it never puts the ball against a cushion and never sends a
// placement a design-sized desk would refuse.
//
// The desk tests a pointer against it; the table server checks a placement it
// is sent, and the bot chooses one, with this same rule.

#include "desk/model/Balls.h"
#include "desk/model/CTableLayout.h"
#include "desk/model/CViewGeometry.h"

#include <array>

namespace desk {

// The head string in design pixels from the left edge: the table picture
// draws it there and the placement area ends kPlacementInset short of it.
inline constexpr int kHeadStringDesignX = 205;
inline constexpr int kPlacementInset = 15;

// The head string in world units.
double headStringX();

// A rectangle of window pixels, every edge inclusive.
struct PixelArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The placement area in pixels of a client window of the given size.
PixelArea cuePlacementPixels(int width, int height);

// The same area in world units, as the window `view` maps it.
Rect cuePlacementArea(const CViewGeometry& view = CViewGeometry());

inline constexpr double kPlacementClearance = 2 * kBallRadius;

// Balls 0 … 14 as the placement test sees them. A pocketed ball waits in its
// tray slot, far below the area, and never blocks.
using BallCentres = std::array<WorldPoint, kObjectBallCount>;

// Whether `point` keeps two radii (plus `margin`, which may be negative)
// from every centre.
bool clearOfBalls(const BallCentres& balls, WorldPoint point, double margin = 0);

} // namespace desk
