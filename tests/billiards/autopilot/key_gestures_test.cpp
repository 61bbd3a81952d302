// The keys the autopilot presses for a shot and for a cue ball in hand,
// replayed with the desk's own key arithmetic: they give what they promise,
// near what was wanted, and a ball in hand only ever stands where a click
// could put it.
#include "billiards/autopilot/KeyGestures.h"

#include "billiards/autopilot/DeskGestures.h"
#include "desk/control/Aiming.h"
#include "desk/model/CViewGeometry.h"

#include <QSize>
#include <cmath>
#include <gtest/gtest.h>

namespace autopilot {
namespace {

using desk::control::CInputRegions;

// What the desk makes of the keys, step by step as CDeskKeys takes them.
desk::Strike replay(int width, int height, KeyDesk desk, const std::vector<KeyPress>& keys) {
    const CInputRegions regions(width, height);
    desk::control::PowerState power;
    power.power = desk.power;
    PixelPoint spin = CInputRegions::SpinPointOf(desk.spinMark);
    int32_t tip = regions.TipOffsetAt(spin.y);
    double angle = desk.aimAngle;
    for (const KeyPress& k : keys) {
        const double step = k.shift ? desk::control::kCoarseTurn : desk::control::kFineTurn;
        if (k.key == Qt::Key_W || k.key == Qt::Key_S) {
            spin = regions.SpinKeyStep(spin, 0, k.key == Qt::Key_W ? -1 : 1);
            tip = regions.TipOffsetAt(spin.y);
        } else if (k.key == Qt::Key_Up || k.key == Qt::Key_Down) {
            desk::control::powerKey(power, k.key == Qt::Key_Up ? 1 : -1);
        } else if (k.key == Qt::Key_Left || k.key == Qt::Key_Right) {
            angle = desk::control::turnedAngle(angle, k.key == Qt::Key_Left ? -step : step);
        }
    }
    return {desk::control::cueArcFor(angle), desk::control::releasePower(power.power), tip};
}

TEST(KeyGestures, StrikeKeysGiveWhatTheyPromiseNearTheWantedShot) {
    const desk::Strike wanted[] = {
        {0, 2000, 0},       {-1570796, 1250, 200000}, {-4712389, 40, -600000},
        {-6200000, 730, 0}, {-3141592, 0, 500000},    {-100000, 1960, -750000},
    };
    for (const QSize size : {QSize(800, 600), QSize(640, 480), QSize(1024, 768)}) {
        const CInputRegions regions(size.width(), size.height());
        for (const double from : {0.0, 1.0, 3.1, 6.2}) {
            for (const desk::Strike& w : wanted) {
                SCOPED_TRACE(testing::Message()
                             << size.width() << " from " << from << " arc " << w.arc << " speed "
                             << w.speed << " tip " << w.tip);
                const KeyDesk now{from, 300, regions.CentredSpinMark()};
                const KeyStrike k = strikeKeysFor(size.width(), size.height(), now, w);
                ASSERT_FALSE(k.keys.empty());
                EXPECT_EQ(k.keys.back(), (KeyPress{Qt::Key_Space, false}));
                const desk::Strike sent = replay(size.width(), size.height(), now, k.keys);
                EXPECT_EQ(sent.arc, k.sent.arc);
                EXPECT_EQ(sent.speed, k.sent.speed);
                EXPECT_EQ(sent.tip, k.sent.tip);
                // Within half a fine step of aim, half a power step, and the
                // tip's nearest row a key reaches.
                EXPECT_LE(arcDistance(sent.arc, w.arc), 900);
                EXPECT_LE(std::abs(sent.speed - std::max(w.speed, 100)), 50);
                EXPECT_LE(std::abs(sent.tip - w.tip), 62500);
                // The shorter way round: never more than half a turn of keys.
                EXPECT_LE(k.keys.size(), 90u + 20u + 12u + 20u + 1u);
            }
        }
    }
}

TEST(KeyGestures, TheBallInHandOnlyEverStandsWhereAClickCouldPutIt) {
    const int width = 800;
    const int height = 600;
    const CInputRegions regions(width, height);
    const desk::CViewGeometry view(width, height);
    const desk::control::PixelRect& area = regions.PlacementArea();
    const PixelPoint middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    desk::BallCentres balls{};
    for (auto& b : balls)
        b = {200, 200}; // far away
    // One ball on the middle, one on the straight way to the target.
    balls[0] = view.ScreenToWorld(middle.x, middle.y);
    balls[1] = view.ScreenToWorld(middle.x, middle.y - 60);
    const auto legal = [&](PixelPoint p) {
        return area.Contains(p.x, p.y) && desk::clearOfBalls(balls, view.ScreenToWorld(p.x, p.y));
    };
    struct Case {
        std::optional<PixelPoint> from;
        PixelPoint target;
    };
    const Case cases[] = {{std::nullopt, {middle.x, area.top + 5}},
                          {std::nullopt, {area.left + 3, area.bottom - 2}},
                          {PixelPoint{area.right, area.bottom}, {area.left + 20, area.top + 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
        ASSERT_TRUE(legal(c.target));
        const auto keys = placementKeysFor(width, height, balls, c.from, c.target);
        ASSERT_TRUE(keys.has_value());
        ASSERT_EQ(keys->back(), (KeyPress{Qt::Key_Return, false}));
        // Walked as CDeskKeys walks it: a refused step leaves the ball.
        const desk::ScreenPoint o = view.WorldToScreen(0, 0);
        const desk::ScreenPoint r = view.WorldToScreen(desk::kBallRadius, -desk::kBallRadius);
        const int sx = int(std::lround(r.x - o.x));
        const int sy = int(std::lround(r.y - o.y));
        std::optional<PixelPoint> at = c.from;
        for (std::size_t n = 0; n + 1 < keys->size(); ++n) {
            const KeyPress& k = (*keys)[n];
            const int dx = k.key == Qt::Key_Left ? -1 : k.key == Qt::Key_Right ? 1 : 0;
            const int dy = k.key == Qt::Key_Up ? -1 : k.key == Qt::Key_Down ? 1 : 0;
            if (!at) {
                at = regions.FirstPlacementPixel(legal);
                ASSERT_TRUE(at.has_value());
                continue;
            }
            const PixelPoint base = *at;
            const PixelPoint to{base.x + dx * (k.shift ? 1 : sx), base.y + dy * (k.shift ? 1 : sy)};
            EXPECT_TRUE(legal(to)) << "key " << n;
            if (legal(to))
                at = to;
        }
        ASSERT_TRUE(at.has_value());
        EXPECT_LE(std::hypot(at->x - c.target.x, at->y - c.target.y), 1.5);
    }
}

} // namespace
} // namespace autopilot
