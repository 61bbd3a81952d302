// The clicks that play a chosen shot, worked out from the desk's own input
// arithmetic: they must give the desk values as near the wanted ones as its
// pixels allow, from anywhere on the table and at any window size.
#include "billiards/autopilot/DeskGestures.h"

#include "desk/control/Aiming.h"
#include "desk/control/CInputRegions.h"
#include "desk/model/CTableLayout.h"
#include "desk/model/CViewGeometry.h"
#include "desk/model/CuePlacement.h"

#include <cmath>
#include <gtest/gtest.h>

namespace autopilot {
namespace {

using desk::control::CInputRegions;

struct Window {
    int width;
    int height;
};

class StrikeGesturesTest : public ::testing::TestWithParam<Window> {};

// How far the pointer can go from the cue ball along `phi` over the table
// part of the window, in pixels.
double reachAlong(const CInputRegions& regions, int width, desk::ScreenPoint c, double phi) {
    double t = 0;
    while (true) {
        const double x = c.x + std::cos(phi) * (t + 1);
        const double y = c.y + std::sin(phi) * (t + 1);
        if (x < 0 || y < 0 || x > width - 1 || regions.InPanel(int(y)))
            return t;
        t += 1;
    }
}

TEST_P(StrikeGesturesTest, ClicksGiveTheNearestValuesTheWindowOffers) {
    const Window w = GetParam();
    const CInputRegions regions(w.width, w.height);
    const desk::CViewGeometry view(w.width, w.height);
    // Cue balls in the middle, near each cushion and in two corners.
    const desk::Rect& table = desk::CTableLayout::PlayingRect();
    const double midX = (table.left + table.right) / 2;
    const double midY = (table.bottom + table.top) / 2;
    const double in = 1.2;
    const desk::WorldPoint cues[] = {{midX, midY},
                                     {table.left + in, midY},
                                     {table.right - in, midY},
                                     {midX, table.top - in},
                                     {midX, table.bottom + in},
                                     {table.left + in, table.top - in},
                                     {table.right - in, table.bottom + in}};
    for (const desk::WorldPoint cue : cues) {
        for (int k = 0; k < 64; ++k) {
            const desk::Strike wanted{static_cast<int32_t>(-k * 98174 - 1234), 137 + k * 29,
                                      -750000 + k * 19531};
            const StrikeGestures g = strikeGesturesFor(w.width, w.height, cue, wanted);
            SCOPED_TRACE(testing::Message()
                         << "cue " << cue.x << "," << cue.y << " arc " << wanted.arc);

            // What the desk makes of the aim pixel is what the gestures promise.
            const desk::ScreenPoint c = view.WorldToScreen(cue.x, cue.y);
            const int32_t arc =
                desk::control::cueArcFor(desk::control::pointerAngle(g.aim.x - c.x, g.aim.y - c.y));
            EXPECT_EQ(arc, g.sent.arc);
            // The pixels round the line come within well under a pixel of it
            // (a rational direction meets them only so near), so the error
            // falls with the room the window leaves along the line.
            const double reach = reachAlong(regions, w.width, c, -wanted.arc / 1e6);
            EXPECT_LE(double(arcDistance(g.sent.arc, wanted.arc)), 0.75e6 / reach + 50)
                << "reach " << reach;
            // The aim pixel is over the table part of the window, never on a control.
            EXPECT_FALSE(regions.InPanel(g.aim.y));
            EXPECT_GE(g.aim.x, 0);
            EXPECT_LT(g.aim.x, w.width);
            EXPECT_GE(g.aim.y, 0);

            EXPECT_TRUE(regions.OnSpinSelector(g.spin.x, g.spin.y));
            EXPECT_EQ(regions.TipOffsetAt(g.spin.y), g.sent.tip);
            const int top = regions.SpinSelector().top;
            const int32_t tipStep = regions.TipOffsetAt(top) - regions.TipOffsetAt(top + 1);
            EXPECT_LE(std::abs(g.sent.tip - wanted.tip), tipStep / 2 + 1);

            EXPECT_TRUE(regions.OnPowerBar(g.powerBar.x, g.powerBar.y));
            desk::control::PowerState power;
            desk::control::powerBarClick(power, regions.PowerBarRow(g.powerBar.y),
                                         regions.PowerBarHeight());
            EXPECT_EQ(desk::control::releasePower(power.power), g.sent.speed);
            EXPECT_LE(std::abs(g.sent.speed - wanted.speed),
                      desk::control::kFullPower / regions.PowerBarHeight() / 2 + 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, StrikeGesturesTest,
                         ::testing::Values(Window{800, 600}, Window{1024, 768}, Window{1280, 600},
                                           Window{640, 480}));

TEST(PlacementPixel, NearestLegalPixelOrNone) {
    const int width = 800;
    const int height = 600;
    const desk::CViewGeometry view(width, height);
    desk::BallCentres balls{};
    for (auto& b : balls)
        b = {0, -100}; // in the tray, far off the table
    const desk::Rect area = desk::cuePlacementArea(view);
    const double midY = (area.bottom + area.top) / 2;
    balls[3] = {area.left + 4, midY};

    // Free space: the pixel under the spot.
    const desk::WorldPoint free{area.left + 4, midY - 5};
    const auto p = placementPixelFor(width, height, balls, free);
    ASSERT_TRUE(p);
    const desk::WorldPoint at = view.ScreenToWorld(p->x, p->y);
    EXPECT_LT(std::hypot(at.x - free.x, at.y - free.y), 0.1);

    // Touching a ball: pushed off to the nearest pixel two radii away.
    const desk::WorldPoint touching{area.left + 4, midY + 2 * desk::kBallRadius - 0.05};
    const auto q = placementPixelFor(width, height, balls, touching);
    ASSERT_TRUE(q);
    EXPECT_TRUE(desk::clearOfBalls(balls, view.ScreenToWorld(q->x, q->y)));
    EXPECT_TRUE(CInputRegions(width, height).PlacementArea().Contains(q->x, q->y));

    // Beyond the head string, far from any legal pixel: nothing.
    EXPECT_FALSE(placementPixelFor(width, height, balls, {area.right + 3, midY}));
}

} // namespace
} // namespace autopilot
