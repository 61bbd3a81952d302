#pragma once
// The keys a player who plays from the keyboard presses on the desk to play
// a chosen shot: W/S to the row of the spin selector nearest the tip offset,
// ↑/↓ to the power, Shift+←/→ and ←/→ to the angle, Space; and with the cue
// ball in hand the arrows (Shift for single pixels) to the spot, Enter.
// Worked out with the desk's own key arithmetic (Aiming, CInputRegions), so
// what the desk will send is known before the first key.

#include "desk/control/CInputRegions.h"
#include "desk/model/CuePlacement.h"
#include "desk/physics/ShotReport.h"

#include <Qt>
#include <optional>
#include <vector>

namespace autopilot {

using desk::control::PixelPoint;

struct KeyPress {
    int key = 0; // Qt key code
    bool shift = false;
    bool operator==(const KeyPress&) const = default;
};

// The desk as the keys find it.
struct KeyDesk {
    double aimAngle = 0; // pointer angle the cue points along
    int power = 0;       // 0 … 2000
    PixelPoint spinMark; // top-left of the spin mark
};

struct KeyStrike {
    std::vector<KeyPress> keys; // Space last
    desk::Strike sent;          // what the desk sends for them
};

// The desk window of `width` × `height` pixels.
KeyStrike strikeKeysFor(int width, int height, const KeyDesk& now, const desk::Strike& wanted);

// The arrows that carry the cue ball in hand from where the keys find it
// (`ballAt`, or nothing while it is not yet shown) to the legal pixel nearest
// `target` that steps over legal pixels reach, the fewest keys, Enter last;
// nothing when the ball cannot be shown or no way is short enough.
std::optional<std::vector<KeyPress>> placementKeysFor(int width, int height,
                                                      const desk::BallCentres& objectBalls,
                                                      std::optional<PixelPoint> ballAt,
                                                      PixelPoint target);

} // namespace autopilot
