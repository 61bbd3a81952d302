/*
 * Scales the design-window button box to the client size. When that box overlaps the score list's
 * fixed pixels, it shifts the box down so its top sits kClearance pixels below the list.
 */
#include "desk/control/StartButton.h"

#include "desk/model/Units.h"

namespace desk::control {

namespace {
constexpr int kLeft = 400;
constexpr int kTop = 250;
constexpr int kRight = 464;
constexpr int kBottom = 282;
// Room between the list's last row and the button below it.
constexpr int kClearance = 6;
} // namespace

PixelRect startButtonPlace(int width, int height) {
    PixelRect r{scaleX(kLeft, width), scaleY(kTop, height), scaleX(kRight, width),
                scaleY(kBottom, height)};
    const bool overList = r.left < ScoreListFrame::kRight && r.right >= ScoreListFrame::kLeft &&
                          r.top < ScoreListFrame::kBottom && r.bottom >= ScoreListFrame::kTop;
    if (overList) {
        // For example, a scaled top of 200 moves down by 216 + 6 - 200 = 22 to 222, and its bottom
        // moves by the same amount.
        const int down = ScoreListFrame::kBottom + kClearance - r.top;
        r.top += down;
        r.bottom += down;
    }
    return r;
}

} // namespace desk::control
