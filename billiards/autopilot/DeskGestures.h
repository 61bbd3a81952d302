#pragma once
// Where a player's pointer has to go on the desk window to play a chosen
// shot: the row of the spin selector that gives the cue-tip offset, the row
// of the power bar that gives the power, the pixel over the table that turns
// the cue to the angle, and the pixel that puts a cue ball in hand where it
// should go. Worked out with the desk's own input arithmetic, so the values
// the desk sends for these pixels are known before a single event goes out.

#include "desk/control/CInputRegions.h"
#include "desk/model/CViewGeometry.h"
#include "desk/model/CuePlacement.h"
#include "desk/physics/ShotReport.h"

#include <optional>

namespace autopilot {

using desk::control::PixelPoint;

// The three clicks of a strike and what the desk makes of them.
struct StrikeGestures {
    PixelPoint spin;     // a click on the spin selector
    PixelPoint powerBar; // a click on the power bar
    PixelPoint aim;      // the pointer over the table, then a click there strikes
    desk::Strike sent;   // arc, speed and tip the desk reports for them
};

// The desk window of `width` × `height` pixels with the cue ball at `cueBall`.
// Pixels are whole, so the arc, speed and tip are the nearest the window
// offers: the aim pixel is the one, anywhere over the table, whose direction
// from the cue ball comes nearest to the wanted arc.
StrikeGestures strikeGesturesFor(int width, int height, desk::WorldPoint cueBall,
                                 const desk::Strike& wanted);

// The pixel nearest to `wanted` (world units) at which a click places the cue
// ball legally: in the area the rules allow and clear of every object ball.
// Nothing when no pixel near it will do.
std::optional<PixelPoint> placementPixelFor(int width, int height,
                                            const desk::BallCentres& objectBalls,
                                            desk::WorldPoint wanted);

// The arcs a and b apart, taking whole turns into account (interface units).
int64_t arcDistance(int32_t a, int32_t b);

} // namespace autopilot
