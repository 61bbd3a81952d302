/*
 * Checks CInputRegions, which turns a window size into the rectangles a click is tested against
 * and into values derived from a click. Each region is laid out for an 800×600 window and scaled
 * to other sizes, except the power bar's 16-pixel width. The tip offset comes from the clicked row
 * within the spin selector. The spin keys move a point that stays inside the selector's disc. Each
 * test builds a region set and only reads it.
 */
#include "desk/control/CInputRegions.h"
#include "desk/model/Units.h"

#include <QSize>

#include <cmath>
#include <gtest/gtest.h>

namespace desk::control {
namespace {

TEST(InputRegions, DesignWindowLayout) {
    const CInputRegions r(800, 600);
    EXPECT_EQ(r.SpinSelector().left, 694);
    EXPECT_EQ(r.SpinSelector().bottom, 545);
    EXPECT_EQ(r.PowerBar().left, 24);
    EXPECT_EQ(r.PowerBar().right, 40);
    EXPECT_EQ(r.PowerBarHeight(), 100);
    EXPECT_TRUE(r.StartButton().Contains(400, 250));
    EXPECT_TRUE(r.StartButton().Contains(464, 282));
    // At this size, column 464 is the start button's last column.
    EXPECT_FALSE(r.StartButton().Contains(465, 282));
    // The placement area ends 15 pixels before the head string at 205.
    EXPECT_TRUE(r.PlacementArea().Contains(190, 300));
    EXPECT_FALSE(r.PlacementArea().Contains(191, 300));
    EXPECT_TRUE(r.PlacementArea().Contains(72, 76));
    EXPECT_FALSE(r.PlacementArea().Contains(71, 300));
    EXPECT_FALSE(r.PlacementArea().Contains(100, 376)); // 600 − 210 − 15 = 375
}

TEST(InputRegions, SmallWindowScalesEveryRegionButTheBarWidth) {
    const CInputRegions r(624, 468);
    // Scaled values truncate: 694 × 624 / 800 = 541.32 gives 541, and 495 × 468 / 600 = 386.1
    // gives 386.
    EXPECT_EQ(r.SpinSelector().left, 694 * 624 / 800);
    EXPECT_EQ(r.SpinSelector().top, 495 * 468 / 600);
    EXPECT_EQ(r.PowerBar().right - r.PowerBar().left, 16);
    // 100 × 468 / 600 = 78 rows.
    EXPECT_EQ(r.PowerBarHeight(), 78);
    EXPECT_EQ(r.StartButton().left, 312);
}

TEST(InputRegions, TipOffsetFromTheHeightOfTheClick) {
    const CInputRegions r(800, 600);
    const int top = r.SpinSelector().top;
    struct Case {
        int row;
        int32_t tip;
    };
    for (const Case& c :
         {Case{0, 500000}, Case{20, 0}, Case{23, -75000}, Case{50, -750000}, Case{1, 475000}}) {
        SCOPED_TRACE(c.row);
        // At 800×600 the span g is 40 rows, so the offset is (20 − row) / 40 in millionths. Row 23
        // gives −3/40 = −75000. Row 50, the selector's bottom, follows the same line to −750000.
        EXPECT_EQ(r.TipOffsetAt(top + c.row), c.tip);
    }
    // g = 40 × 468 / 600 = 31, g / 2 = 15: (15 − 7) / 31, truncated.
    const CInputRegions small(624, 468);
    EXPECT_EQ(small.TipOffsetAt(small.SpinSelector().top + 7), 258064);
}

TEST(InputRegions, SpinMarkSitsFourPixelsUpAndLeftOfItsPoint) {
    const CInputRegions r(800, 600);
    // The centred mark's point is (719, 520), and 520 lies midway between the selector's top 495
    // and bottom 545.
    EXPECT_EQ(r.CentredSpinMark(), (PixelPoint{715, 516}));
    EXPECT_EQ(CInputRegions::SpinMarkAt(700, 500), (PixelPoint{696, 496}));
}

// The spin keys reach only points a click reaches too: on the disc inside
// the selector's square, in steps of an eighth of the tip's span.
TEST(InputRegions, SpinKeyStepsStayOnTheSelectorsDisc) {
    for (const QSize size : {QSize(800, 600), QSize(640, 480), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        const CInputRegions r(size.width(), size.height());
        const PixelRect& s = r.SpinSelector();
        const PixelPoint centre = CInputRegions::SpinPointOf(r.CentredSpinMark());
        // One key step moves by scaleY(5, height), an eighth of the 40-row tip span at the design
        // height.
        const PixelPoint down = r.SpinKeyStep(centre, 0, 1);
        EXPECT_EQ(down.x, centre.x);
        EXPECT_EQ(down.y, centre.y + scaleY(5, size.height()));
        const int dirs[8][2] = {{0, -1}, {0, 1},   {-1, 0}, {1, 0},
                                {1, 1},  {-1, -1}, {1, -1}, {-1, 1}};
        for (const auto& d : dirs) {
            PixelPoint p = centre;
            // Thirty steps are more than the selector holds, so the point must be held back at the
            // disc's edge.
            for (int n = 0; n < 30; ++n)
                p = r.SpinKeyStep(p, d[0], d[1]);
            EXPECT_TRUE(s.Contains(p.x, p.y)) << d[0] << "," << d[1];
            const double rx = (s.right - s.left) / 2.0;
            const double ry = (s.bottom - s.top) / 2.0;
            const double cx = (s.left + s.right) / 2.0;
            const double cy = (s.top + s.bottom) / 2.0;
            // The disc is the ellipse inscribed in the selector, so the normalised distance from
            // its centre may not exceed 1.
            EXPECT_LE(std::hypot((p.x - cx) / rx, (p.y - cy) / ry), 1.0 + 1e-9);
        }
        // Straight up ends on the square's top row: the tip's largest offset.
        PixelPoint up = centre;
        for (int n = 0; n < 30; ++n)
            up = r.SpinKeyStep(up, 0, -1);
        EXPECT_EQ(r.TipOffsetAt(up.y), r.TipOffsetAt(s.top));
    }
}

} // namespace
} // namespace desk::control
