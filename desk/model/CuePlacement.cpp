#include "desk/model/CuePlacement.h"

#include "desk/model/Units.h"

#include <algorithm>

namespace desk {

namespace {

// The area of the design window: the placement inset inside the table
// picture's margins, and short of the head string.
constexpr int kDesignLeft = kTableMarginLeft + kPlacementInset;
constexpr int kDesignTop = kTableMarginTop + kPlacementInset;
constexpr int kDesignRight = kHeadStringDesignX - kPlacementInset;
constexpr int kDesignBottom = kDesignHeight - kTableMarginBottom - kPlacementInset;

// A design pixel edge in a window `size` pixels across whose design size is
// `design`, rounded towards the inside of the area: every window shows the
// design area's world rectangle or a little less, never more.
int inwardFromLow(int designPixels, int size, int design) {
    const int64_t scaled = static_cast<int64_t>(designPixels) * size;
    return static_cast<int>((scaled + design - 1) / design);
}

int inwardFromHigh(int designPixels, int size, int design) {
    return static_cast<int>(static_cast<int64_t>(designPixels) * size / design);
}

} // namespace

PixelArea cuePlacementPixels(int width, int height) {
    return {inwardFromLow(kDesignLeft, width, kDesignWidth),
            inwardFromLow(kDesignTop, height, kDesignHeight),
            inwardFromHigh(kDesignRight, width, kDesignWidth),
            inwardFromHigh(kDesignBottom, height, kDesignHeight)};
}

Rect cuePlacementArea(const CViewGeometry& view) {
    const PixelArea p = cuePlacementPixels(view.Width(), view.Height());
    const WorldPoint a = view.ScreenToWorld(p.left, p.top);
    const WorldPoint b = view.ScreenToWorld(p.right, p.bottom);
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

double headStringX() {
    return CViewGeometry().ScreenToWorld(kHeadStringDesignX, 0).x;
}

bool clearOfBalls(const BallCentres& balls, WorldPoint p, double margin) {
    const double clearance = kPlacementClearance + margin;
    for (const WorldPoint& b : balls) {
        const double d = (b.x - p.x) * (b.x - p.x) + (b.y - p.y) * (b.y - p.y);
        if (d < clearance * clearance)
            return false;
    }
    return true;
}

} // namespace desk
