/*
 * Converts between window pixels and world units. The visible world span is fixed, so the pixel
 * size only sets the scale along each axis, and a window of another aspect ratio stretches the
 * view. ScreenToWorld and WorldToScreen are exact inverses, and TraySlot places pocketed balls on
 * a fixed row under the table.
 */
#include "desk/model/CViewGeometry.h"

#include <cmath>
#include <numbers>

namespace desk {

namespace {
constexpr double kCameraHeight = 85.0;
constexpr double kHalfFieldOfView = 15.0 * std::numbers::pi / 180.0;
constexpr int kTrayLeftDesign = 78;   // design pixels from the left edge to the first slot
constexpr int kTrayWidthDesign = 460; // design pixels spanned by the fifteen slot steps
constexpr double kTrayDrop = 2.5;     // world units below the margin line
} // namespace

CViewGeometry::CViewGeometry(int width, int height)
    : m_nWidth(width > 0 && height > 0 ? width : kDesignWidth),
      m_nHeight(width > 0 && height > 0 ? height : kDesignHeight) {}

double CViewGeometry::VisibleHeight() {
    // 2 × 85 × tan 15° = 45.5514 world units.
    return 2.0 * kCameraHeight * std::tan(kHalfFieldOfView);
}

double CViewGeometry::VisibleWidth() {
    return VisibleHeight() * kDesignWidth / kDesignHeight;
}

// Screen y grows downwards and world y upwards, hence h/2 − sy: the window centre maps to the
// world origin.
WorldPoint CViewGeometry::ScreenToWorld(double sx, double sy) const {
    const double w = m_nWidth;
    const double h = m_nHeight;
    return {(sx - w / 2) * VisibleWidth() / w, (h / 2 - sy) * VisibleHeight() / h};
}

ScreenPoint CViewGeometry::WorldToScreen(double x, double y) const {
    const double W = VisibleWidth();
    const double H = VisibleHeight();
    return {(W / 2 + x) * m_nWidth / W, (H / 2 - y) * m_nHeight / H};
}

WorldPoint CViewGeometry::TraySlot(int ball) const {
    const double W = VisibleWidth();
    const double H = VisibleHeight();
    // Slot x depends only on the design proportions: ball 0 sits one unit right of the first
    // slot's edge, and each index adds a fifteenth of the tray width.
    const double x = kTrayLeftDesign * W / kDesignWidth - W / 2 + 1 +
                     ball * (kTrayWidthDesign * W / kDesignWidth) / 15;
    const int margin = scaleX(kTableMarginLeft, m_nWidth);
    // margin × H/h − H/2 is the world y of the pixel row `margin` above the bottom edge; the tray
    // sits kTrayDrop below that.
    const double y = margin * H / m_nHeight - H / 2 - kTrayDrop;
    return {x, y};
}

} // namespace desk
