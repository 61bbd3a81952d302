#include "desk/control/CInputRegions.h"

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
    EXPECT_EQ(r.SpinSelector().left, 694 * 624 / 800);
    EXPECT_EQ(r.SpinSelector().top, 495 * 468 / 600);
    EXPECT_EQ(r.PowerBar().right - r.PowerBar().left, 16);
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
        EXPECT_EQ(r.TipOffsetAt(top + c.row), c.tip);
    }
    // g = 40 × 468 / 600 = 31, g / 2 = 15: (15 − 7) / 31, truncated.
    const CInputRegions small(624, 468);
    EXPECT_EQ(small.TipOffsetAt(small.SpinSelector().top + 7), 258064);
}

TEST(InputRegions, SpinMarkSitsFourPixelsUpAndLeftOfItsPoint) {
    const CInputRegions r(800, 600);
    EXPECT_EQ(r.CentredSpinMark(), (PixelPoint{715, 516}));
    EXPECT_EQ(CInputRegions::SpinMarkAt(700, 500), (PixelPoint{696, 496}));
}

} // namespace
} // namespace desk::control
