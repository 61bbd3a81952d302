/*
 * Checks CTableLayout's fixed geometry. VertexX and VertexY read the outline vertices, six pocket
 * zones are rectangles with inclusive bounds, and PocketAt returns the zone holding a point or −1.
 * The tests also cover NearestPocket for points on and off the table, the six rail lines drawn
 * between outline vertices, and the 52 × 25.6 playing rectangle.
 */
#include "desk/model/CTableLayout.h"

#include <gtest/gtest.h>

namespace desk {
namespace {

TEST(TableLayout, OutlineIsStoredOnceShifted) {
    const CTableLayout t;
    struct Case {
        int k;
        double x, y;
    };
    // Vertex 40 repeats vertex 0, closing the outline.
    const Case cases[] = {{0, -3.25, 18.45},   {8, 23.75, 18.45},  {13, 25.65, 16.15},
                          {14, 25.65, -4.85},  {23, 0.15, -10.05}, {33, -26.35, -4.85},
                          {39, -24.95, 18.45}, {40, -3.25, 18.45}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(t.VertexX(c.k), c.x) << c.k;
        EXPECT_DOUBLE_EQ(t.VertexY(c.k), c.y) << c.k;
    }
}

TEST(TableLayout, PocketZonesMatchTheTable) {
    const CTableLayout t;
    // Initialisers are in the order left, right, bottom, top, as the checks below read them.
    const Rect expected[] = {
        {-28.75, -26.15, 18.05, 20.35}, {-1.65, 0.95, 19.75, 21.75},
        {25.75, 28.05, 18.35, 20.35},   {25.75, 28.05, -9.05, -7.05},
        {-1.65, 0.95, -10.05, -7.85},   {-28.75, -26.45, -9.05, -7.05},
    };
    for (int k = 0; k < kPocketCount; ++k) {
        const Rect& z = t.PocketZone(k);
        EXPECT_NEAR(z.left, expected[k].left, 1e-12) << k;
        EXPECT_NEAR(z.right, expected[k].right, 1e-12) << k;
        EXPECT_NEAR(z.bottom, expected[k].bottom, 1e-12) << k;
        EXPECT_NEAR(z.top, expected[k].top, 1e-12) << k;
    }
}

TEST(TableLayout, PocketBoundsAreInclusive) {
    const CTableLayout t;
    for (int k = 0; k < kPocketCount; ++k) {
        const Rect& z = t.PocketZone(k);
        // Points on the zone edges and corners count as inside.
        EXPECT_EQ(t.PocketAt(z.left, z.bottom), k) << k;
        EXPECT_EQ(t.PocketAt(z.right, z.top), k) << k;
        EXPECT_EQ(t.PocketAt(z.left, (z.bottom + z.top) / 2), k) << k;
    }
}

TEST(TableLayout, PointsOutsideEveryZoneAreNotPocketed) {
    const CTableLayout t;
    EXPECT_EQ(t.PocketAt(0, 5.65), -1);
    const Rect& z = t.PocketZone(2);
    // A point 1e-9 past an edge already falls outside.
    EXPECT_EQ(t.PocketAt(z.right + 1e-9, z.top), -1);
    EXPECT_EQ(t.PocketAt(z.left, z.bottom - 1e-9), -1);
    // Below the table, where the tray row lies.
    EXPECT_EQ(t.PocketAt(-23.446, -20.948), -1);
}

TEST(TableLayout, NearestPocketOfPointsAroundTheTable) {
    const CTableLayout t;
    struct Case {
        const char* name;
        double x, y;
        int pocket;
    };
    // Points outside every zone, even far away, still get a nearest pocket; a point inside a zone
    // or on its corner gets that zone.
    const Case cases[] = {
        {"behind the bottom-left corner", -29.5, -11.6, 5},
        {"behind the top-left corner", -29.6, 23.2, 0},
        {"behind the top-right corner", 29.0, 23.1, 2},
        {"behind the bottom-right corner", 28.9, -11.5, 3},
        {"below the bottom middle", -0.3, -12.0, 4},
        {"above the top middle", -0.3, 23.0, 1},
        {"on the cloth nearer the top", 0, 10.0, 1},
        {"far away", -113.5, -358.6, 5},
        {"inside a zone", -27.6, -8.05, 5},
        {"on a zone's corner", -1.65, -7.85, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.NearestPocket(c.x, c.y), c.pocket) << c.name;
}

TEST(TableLayout, RailsRunBetweenTheirVertices) {
    const CTableLayout t;
    const auto& rails = CTableLayout::Rails();
    // The table has six rails: indexes 0 and 5 are checked below.
    ASSERT_EQ(rails.size(), 6u);
    // The left short rail: x = −26.35, y −4.85 … 16.15.
    EXPECT_DOUBLE_EQ(t.VertexX(rails[0].fromVertex), -26.35);
    EXPECT_DOUBLE_EQ(t.VertexY(rails[0].fromVertex), -4.85);
    EXPECT_DOUBLE_EQ(t.VertexY(rails[0].toVertex), 16.15);
    // The bottom-right rail: y = −6.75, x 2.05 … 23.75.
    EXPECT_DOUBLE_EQ(t.VertexY(rails[5].fromVertex), -6.75);
    EXPECT_DOUBLE_EQ(t.VertexX(rails[5].fromVertex), 23.75);
    // This rail runs from the larger x to the smaller.
    EXPECT_DOUBLE_EQ(t.VertexX(rails[5].toVertex), 2.05);
}

TEST(TableLayout, PlayingRectangle) {
    const Rect& r = CTableLayout::PlayingRect();
    EXPECT_DOUBLE_EQ(r.right - r.left, 52.0);
    // The height is compared with a tolerance because it comes from a difference of decimal
    // values.
    EXPECT_NEAR(r.top - r.bottom, 25.6, 1e-12);
}

} // namespace
} // namespace desk
