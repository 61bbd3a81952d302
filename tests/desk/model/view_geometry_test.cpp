/*
 * Checks CViewGeometry, which maps window pixels to a fixed visible world of about 60.7352 ×
 * 45.5514 units for any window size. The window centre shows the world origin, and screen y runs
 * opposite to world y. It also places a row of tray slots under the table and falls back to 800 ×
 * 600 when the window size is zero.
 */
#include "desk/model/CViewGeometry.h"

#include <gtest/gtest.h>

namespace desk {
namespace {

TEST(ViewGeometry, VisibleWorldIsFixedByTheCamera) {
    // 60.7352 / 45.5514 ≈ 1.3333, the 4:3 shape of the windows.
    EXPECT_NEAR(CViewGeometry::VisibleHeight(), 45.5514, 1e-4);
    EXPECT_NEAR(CViewGeometry::VisibleWidth(), 60.7352, 1e-4);
}

TEST(ViewGeometry, ScreenAndWorldConvertBothWaysForBothWindowSizes) {
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{624, 468}}) {
        const CViewGeometry view(w, h);
        // The window centre shows the world origin at either size.
        const WorldPoint centre = view.ScreenToWorld(w / 2.0, h / 2.0);
        EXPECT_NEAR(centre.x, 0, 1e-12);
        EXPECT_NEAR(centre.y, 0, 1e-12);
        // The top-left pixel shows (−W/2, +H/2) whatever the size.
        const WorldPoint corner = view.ScreenToWorld(0, 0);
        EXPECT_NEAR(corner.x, -60.7352 / 2, 1e-4);
        EXPECT_NEAR(corner.y, 45.5514 / 2, 1e-4);
        // The round trip recovers the world point within 1e-9, so WorldToScreen does not round to
        // whole pixels.
        const ScreenPoint back = view.WorldToScreen(12.5, -3.25);
        const WorldPoint again = view.ScreenToWorld(back.x, back.y);
        EXPECT_NEAR(again.x, 12.5, 1e-9);
        EXPECT_NEAR(again.y, -3.25, 1e-9);
    }
}

TEST(ViewGeometry, ScreenYGrowsDownwardsWorldYUpwards) {
    const CViewGeometry view;
    EXPECT_LT(view.WorldToScreen(0, 10).y, view.WorldToScreen(0, -10).y);
    EXPECT_LT(view.WorldToScreen(-10, 0).x, view.WorldToScreen(10, 0).x);
}

TEST(ViewGeometry, TraySlotsRunUnderTheTable) {
    const CViewGeometry view;
    // −23.446 + 2.328 i, the two figures rounded to three decimals.
    EXPECT_NEAR(view.TraySlot(0).x, -23.446, 5e-4);
    for (int i = 0; i < 15; ++i) {
        const WorldPoint slot = view.TraySlot(i);
        if (i > 0) {
            // Each slot lies 2.328 to the right of the one before.
            EXPECT_NEAR(slot.x - view.TraySlot(i - 1).x, 2.328, 5e-4) << i;
        }
        EXPECT_NEAR(slot.y, -20.948, 5e-4) << i;
    }
}

TEST(ViewGeometry, TrayRowFollowsTheScaledMarginOnASmallWindow) {
    // At 624 × 468 the margin is 44 scaled pixels, not 57 × 0.78 = 44.46.
    const CViewGeometry small(624, 468);
    const double H = CViewGeometry::VisibleHeight();
    // The design window gives 57 · H / 600 − H / 2 − 2.5 ≈ −20.948, while this window gives 44 · H
    // / 468 − H / 2 − 2.5 ≈ −20.99.
    EXPECT_NEAR(small.TraySlot(0).y, 44 * H / 468 - H / 2 - 2.5, 1e-12);
    // Slot x positions do not depend on the window size.
    EXPECT_NEAR(small.TraySlot(3).x, CViewGeometry().TraySlot(3).x, 1e-12);
}

TEST(ViewGeometry, NoWindowYetFallsBackToTheDesignSize) {
    const CViewGeometry none(0, 0);
    // A zero size falls back to the 800 × 600 design size.
    EXPECT_EQ(none.Width(), 800);
    EXPECT_EQ(none.Height(), 600);
}

} // namespace
} // namespace desk
