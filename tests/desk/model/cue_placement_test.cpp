/*
 * Checks the cue-ball placement area. cuePlacementPixels gives a pixel rectangle for a window
 * size, and cuePlacementArea maps its corners into world coordinates through
 * CViewGeometry::ScreenToWorld. The first test fixes the design-window pixel corners at (72, 76)
 * and (190, 375), and the second carries those same pixels into the world. Later tests compare
 * other window sizes against the design area and keep that area off the cushions and pockets,
 * behind headStringX. clearOfBalls is checked against object-ball centres with an optional margin.
 */
#include "desk/model/CuePlacement.h"

#include <gtest/gtest.h>

namespace desk {
namespace {

TEST(CuePlacement, PixelAreaOfTheDesignWindow) {
    // Each edge is built from two or three figures: left 57 + 15 = 72, top 61 + 15 = 76, right 205
    // − 15 = 190, bottom 600 − 210 − 15 = 375.
    const PixelArea a = cuePlacementPixels(kDesignWidth, kDesignHeight);
    EXPECT_EQ(a.left, 57 + 15);
    EXPECT_EQ(a.top, 61 + 15);
    EXPECT_EQ(a.right, 205 - 15);
    EXPECT_EQ(a.bottom, 600 - 210 - 15);
    // Contains includes the right and bottom edges: (190, 375) is inside, but one pixel past the
    // right edge (191) or past the bottom edge (376) is outside.
    EXPECT_TRUE(a.Contains(190, 375));
    EXPECT_FALSE(a.Contains(191, 300));
    EXPECT_FALSE(a.Contains(100, 376));
}

TEST(CuePlacement, WorldAreaIsTheStripBehindTheHeadLine) {
    const CViewGeometry view;
    const Rect a = cuePlacementArea(view);
    // Screen y grows downwards, so pixel row 76 gives the larger world y and becomes a.top. The
    // checks below need a.top above a.bottom in world terms.
    const WorldPoint topLeft = view.ScreenToWorld(72, 76);
    const WorldPoint bottomRight = view.ScreenToWorld(190, 375);
    EXPECT_DOUBLE_EQ(a.left, topLeft.x);
    EXPECT_DOUBLE_EQ(a.top, topLeft.y);
    EXPECT_DOUBLE_EQ(a.right, bottomRight.x);
    EXPECT_DOUBLE_EQ(a.bottom, bottomRight.y);
    const Rect& table = CTableLayout::PlayingRect();
    EXPECT_GT(a.left, table.left);
    // The right edge stays left of the line a quarter of the playing rectangle's width in from its
    // left side.
    EXPECT_LT(a.right, table.left + 0.25 * (table.right - table.left));
    EXPECT_GT(a.bottom, table.bottom);
    EXPECT_LT(a.top, table.top);
}

TEST(CuePlacement, AnotherWindowSizeCoversNearlyTheSameTable) {
    const Rect design = cuePlacementArea();
    // At 624 pixels wide one pixel is about 60.7352 / 624 ≈ 0.097 world units, so the 0.2
    // tolerance allows about two pixels of shift.
    const Rect small = cuePlacementArea(CViewGeometry(624, 468));
    EXPECT_NEAR(small.left, design.left, 0.2);
    EXPECT_NEAR(small.right, design.right, 0.2);
    EXPECT_NEAR(small.top, design.top, 0.2);
    EXPECT_NEAR(small.bottom, design.bottom, 0.2);
}

// Whatever the window, the area it accepts lies within the design area's
// world rectangle: the referee measures placements against that one, and
// the ball put at any of its corners stays off the cushions.
TEST(CuePlacement, EveryFourByThreeWindowStaysWithinTheDesignArea) {
    const Rect design = cuePlacementArea();
    // A step of 4 keeps width × 3 / 4 an exact integer, for example 800 → 600 or 204 → 153.
    for (int width = 200; width <= 4000; width += 4) {
        const int height = width * 3 / 4;
        SCOPED_TRACE(width);
        const Rect a = cuePlacementArea(CViewGeometry(width, height));
        // The 1e-9 slack only absorbs floating-point error; otherwise every edge may move inwards
        // and never outwards.
        EXPECT_GE(a.left, design.left - 1e-9);
        EXPECT_LE(a.right, design.right + 1e-9);
        EXPECT_GE(a.bottom, design.bottom - 1e-9);
        EXPECT_LE(a.top, design.top + 1e-9);
        // Rounding costs at most one window pixel on each side.
        const double pixel = CViewGeometry::VisibleWidth() / width;
        EXPECT_LT(a.left - design.left, pixel);
        EXPECT_LT(design.right - a.right, pixel);
        EXPECT_LT(design.top - a.top, pixel);
        EXPECT_LT(a.bottom - design.bottom, pixel);
    }
}

TEST(CuePlacement, TheDesignAreaKeepsTheBallOffTheCushions) {
    const Rect a = cuePlacementArea();
    const CTableLayout layout;
    // Returns the x of the fromVertex of the first rail entry with this rail, and 0.0 when no
    // entry matches.
    const auto lineX = [&](Rail rail) {
        for (const RailLine& r : CTableLayout::Rails())
            if (r.rail == rail)
                return layout.VertexX(r.fromVertex);
        return 0.0;
    };
    const auto lineY = [&](Rail rail) {
        for (const RailLine& r : CTableLayout::Rails())
            if (r.rail == rail)
                return layout.VertexY(r.fromVertex);
        return 0.0;
    };
    // The whole ball stays inside the left rail line and between the TopLeft and BottomLeft rail
    // lines.
    EXPECT_GE(a.left - kBallRadius, lineX(Rail::Left));
    EXPECT_LE(a.top + kBallRadius, lineY(Rail::TopLeft));
    EXPECT_GE(a.bottom - kBallRadius, lineY(Rail::BottomLeft));
    // All four corners lie outside every pocket zone, where PocketAt returns −1.
    for (double x : {a.left, a.right})
        for (double y : {a.bottom, a.top})
            EXPECT_EQ(layout.PocketAt(x, y), -1) << x << ", " << y;
}

// The line the table picture draws is the line the ball stays behind.
TEST(CuePlacement, TheWholeBallLiesBehindTheHeadString) {
    const Rect a = cuePlacementArea();
    // headStringX is the design-window pixel column kHeadStringDesignX seen through the default
    // view.
    EXPECT_NEAR(headStringX(), CViewGeometry().ScreenToWorld(kHeadStringDesignX, 0).x, 1e-12);
    EXPECT_LT(a.right + kBallRadius, headStringX());
    // The ball's far edge stops less than 0.25 world units short of the head string.
    EXPECT_GT(a.right + kBallRadius, headStringX() - 0.25) << "and stops close to it";
}

TEST(CuePlacement, KeepsTwoRadiiFromEveryObjectBall) {
    BallCentres balls;
    // Object balls sit at x = 100, 110, … along y = 100, far from the test spots, until balls[14]
    // moves to the origin.
    for (int i = 0; i < kObjectBallCount; ++i)
        balls[static_cast<std::size_t>(i)] = {100.0 + i * 10, 100.0};
    EXPECT_TRUE(clearOfBalls(balls, {0, 0}));
    balls[14] = {0, 0};
    // At distance 1.9 the spot fails and at exactly 2.0 it passes, so a distance equal to the
    // clearance counts as clear.
    EXPECT_FALSE(clearOfBalls(balls, {1.9, 0}));
    EXPECT_TRUE(clearOfBalls(balls, {2.0, 0}));
    // A margin of 0.01 makes 2.0 fail, and a negative margin of −0.001 lets 1.9999 pass: the
    // margin is added to the required distance.
    EXPECT_FALSE(clearOfBalls(balls, {2.0, 0}, 0.01)) << "a margin widens the clearance";
    EXPECT_TRUE(clearOfBalls(balls, {1.9999, 0}, -0.001));
}

} // namespace
} // namespace desk
