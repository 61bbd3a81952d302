#pragma once
// Where the start button sits at a client size. It scales with the desk,
// while the score list at a game's end keeps its pixels; on a desk smaller
// than the design window the scaled button would cover the list's rows, so
// there it moves down to just below the list.

#include "desk/control/CInputRegions.h"

namespace desk::control {

// The score list's fixed place in client pixels (right and bottom exclusive).
struct ScoreListFrame {
    static constexpr int kLeft = 220;
    static constexpr int kTop = 120;
    static constexpr int kRight = 530;
    static constexpr int kBottom = 216;
};

// The button's box: right and bottom are its last pixels for a click and one
// past them for the drawing.
PixelRect startButtonPlace(int width, int height);

} // namespace desk::control
