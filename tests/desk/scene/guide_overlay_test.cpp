// The guide overlay in frames of the table scene drawn offscreen: the
// ball-in-hand area on the cloth up to the head string, and the ghost ball
// and the paths of the aiming guide where the guide puts them.
// Set DESK_SNAPSHOT_DIR=<dir> to keep the frames for looking at.

#include "desk/model/CuePlacement.h"
#include "desk/physics/AimGuide.h"
#include "desk/scene/CTableScene.h"
#include "platform/msgbox/MessageBox.h"

#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace desk::scene {
namespace {

using control::DeskScene;

int brightness(const QImage& image, QPoint p) {
    return qGray(image.pixel(p));
}

class GuideOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs a display with OpenGL (run under Xvfb)";
        media::CMediaDirectory dir;
        ASSERT_TRUE(dir.Set(BILLIARDS_RESOURCE_DIR));
        m_scene = std::make_unique<CTableScene>(render::CRenderDevice::Target::Offscreen);
        ASSERT_TRUE(m_scene->Create(m_owner.get(), 800, 600, dir));
    }
    static DeskScene Base(int16_t status) {
        DeskScene s;
        s.width = 800;
        s.height = 600;
        s.status = status;
        s.turnLoc = 0;
        s.spinMark = {-100, -100};
        return s;
    }
    QImage Draw(const DeskScene& s, const char* keep) {
        m_scene->Render(s);
        QImage frame = m_scene->LastFrame();
        if (const QByteArray dir = qgetenv("DESK_SNAPSHOT_DIR"); !dir.isEmpty())
            frame.save(QString::fromLocal8Bit(dir) + QStringLiteral("/") + QLatin1String(keep) +
                       QStringLiteral(".png"));
        return frame;
    }
    QPoint At(WorldPoint p) const {
        const ScreenPoint s = CViewGeometry().WorldToScreen(p.x, p.y);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }

    platform::CScopedMessageBoxHook m_boxes;
    std::unique_ptr<QWidget> m_owner = std::make_unique<QWidget>();
    std::unique_ptr<CTableScene> m_scene;
};

// While the local player places the cue ball, the cloth behind the head
// string is lightened and the head string itself stands out; the rest of the
// cloth stays as it is, and a watcher's desk shows nothing.
TEST_F(GuideOverlayTest, TheBallInHandAreaReachesTheHeadString) {
    const QImage plain = Draw(Base(DeskStatus::Aiming), "guide_no_area");
    const QImage placing = Draw(Base(DeskStatus::BallInHand), "guide_area");
    DeskScene watched = Base(DeskStatus::BallInHand);
    watched.watching = true;
    const QImage watcher = Draw(watched, "guide_area_watched");

    const int head = kHeadStringDesignX;
    for (const QPoint p : {QPoint(100, 200), QPoint(head - 4, 300), QPoint(80, 370)}) {
        SCOPED_TRACE(p.y());
        EXPECT_GT(brightness(placing, p), brightness(plain, p) + 3);
        EXPECT_EQ(watcher.pixel(p), plain.pixel(p));
    }
    EXPECT_GT(brightness(placing, QPoint(head, 300)), brightness(plain, QPoint(head, 300)) + 20);
    for (const QPoint p : {QPoint(head + 4, 300), QPoint(400, 200), QPoint(100, 420)})
        EXPECT_EQ(placing.pixel(p), plain.pixel(p)) << p.x() << "," << p.y();
}

// The ghost ball's ring round the contact point and the dashed paths of the
// two balls, where the guide puts them.
TEST_F(GuideOverlayTest, GhostBallAndPaths) {
    GuideTable table;
    table.cueBall = {-10, 5};
    table.balls[6] = {0, 6};
    table.onTable[6] = true;
    DeskScene s = Base(DeskStatus::Aiming);
    const QImage plain = Draw(s, "guide_off");
    s.aimGuide = {true, solveAimGuide(table, 0)};
    const AimGuide& g = s.aimGuide.guide;
    ASSERT_EQ(g.contact, GuideContact::Ball);
    const QImage shown = Draw(s, "guide_on");

    const auto changed = [&](WorldPoint p) {
        const QPoint q = At(p);
        int most = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                most = std::max(most, std::abs(brightness(shown, q + QPoint(dx, dy)) -
                                               brightness(plain, q + QPoint(dx, dy))));
        return most;
    };
    // The ring's rim, one radius left of and above the ghost's centre.
    EXPECT_GT(changed({g.ghost.x - kBallRadius, g.ghost.y}), 40);
    EXPECT_GT(changed({g.ghost.x, g.ghost.y + kBallRadius}), 40);
    // Along each path, away from the balls.
    const auto mid = [](WorldPoint a, WorldPoint b, double f) {
        return WorldPoint{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
    };
    EXPECT_GT(changed(mid(g.objectFrom, g.objectTo, 0.55)), 40) << "object ball path";
    EXPECT_GT(changed(mid(g.ghost, g.cueTo, 0.6)), 40) << "cue ball path";
    // Nothing far from the guide.
    EXPECT_EQ(changed({15, -3}), 0);
}

} // namespace
} // namespace desk::scene
