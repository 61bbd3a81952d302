// The table scene drawn offscreen and probed where a fault would show.
// Set DESK_SNAPSHOT_DIR=<dir> to keep the frames for looking at.

#include "desk/media/PanelPlate.h"
#include "desk/model/Balls.h"
#include "desk/model/CTableLayout.h"
#include "desk/render/SceneSetup.h"
#include "desk/scene/CTableScene.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/Gbk.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSize>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace desk::scene {
namespace {

using control::DeskScene;
constexpr QRgb kClear = CTableScene::kClearColour;
constexpr QRgb kBar = CTableScene::kPowerBarColour;

// Largest difference of the three colour channels.
int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The pixels where two frames differ.
QRect differences(const QImage& a, const QImage& b) {
    QRect bounds;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (distance(a.pixel(x, y), b.pixel(x, y)) > 2)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int darkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 70;
    return n;
}

// A scene with nothing of the game in it: no balls, no cue, no input.
DeskScene emptyScene(int w, int h) {
    DeskScene s;
    s.width = w;
    s.height = h;
    s.status = DeskStatus::NoInput;
    s.spinMark = {-100, -100};
    return s;
}

void placeBall(DeskScene& s, int index, double x, double y) {
    control::SceneBall& b = s.balls[static_cast<std::size_t>(index)];
    b.shown = true;
    b.position = {x, y, kBallRadius};
    b.rotation = startOrientation();
}

// The cue ball aiming straight right at the 3, the aim line short of it.
DeskScene aimingAtTheThree() {
    DeskScene s = emptyScene(800, 600);
    placeBall(s, kCueBall, -15.0, 0.0);
    placeBall(s, 2, 10.0, 0.0);
    s.cue.angle = 0.0;
    s.aimLine = {true, {-15.0, 0.0}, {5.0, 0.0}};
    s.targetBall = 2;
    return s;
}

class TableSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs a display with OpenGL (run under Xvfb)";
    }

    // A scene on the generated resources, or on a directory that holds nothing.
    CTableScene& Make(int w, int h, bool withMedia = true) {
        media::CMediaDirectory dir;
        EXPECT_TRUE(dir.Set(withMedia ? BILLIARDS_RESOURCE_DIR : "/nonexistent/desk-res"));
        m_scene = std::make_unique<CTableScene>(render::CRenderDevice::Target::Offscreen);
        EXPECT_TRUE(m_scene->Create(m_owner.get(), w, h, dir));
        return *m_scene;
    }
    QImage Draw(const DeskScene& s, const char* keep = nullptr) {
        m_scene->Render(s);
        QImage frame = m_scene->LastFrame();
        if (const QByteArray dir = qgetenv("DESK_SNAPSHOT_DIR"); keep && !dir.isEmpty())
            frame.save(QString::fromLocal8Bit(dir) + QStringLiteral("/") + QLatin1String(keep) +
                       QStringLiteral(".png"));
        return frame;
    }

    platform::CScopedMessageBoxHook m_boxes;
    std::unique_ptr<QWidget> m_owner = std::make_unique<QWidget>();
    std::unique_ptr<CTableScene> m_scene;
};

TEST_F(TableSceneTest, TheClearColourShowsWhereNothingIsDrawn) {
    Make(800, 600, false);
    const QImage bare = Draw(emptyScene(800, 600));
    for (const QPoint p : {QPoint(0, 0), QPoint(300, 300), QPoint(799, 599), QPoint(700, 50)})
        EXPECT_EQ(bare.pixel(p), kClear) << p.x() << "," << p.y();

    // The table picture is keyed clear in its corners.
    Make(800, 600);
    const QImage table = Draw(emptyScene(800, 600), "empty_table");
    EXPECT_EQ(table.pixel(2, 598), kClear);
    EXPECT_GT(qGreen(table.pixel(300, 300)), qRed(table.pixel(300, 300)) + 30) << "cloth";
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// A ball is drawn where the model puts it, in its own colours; without its
// picture it is drawn in the plain lit material.
TEST_F(TableSceneTest, ABallAtItsScreenPosition) {
    const CViewGeometry view(800, 600);
    DeskScene s = emptyScene(800, 600);
    placeBall(s, 4, 10.0, 5.0); // the orange 5
    const ScreenPoint p = view.WorldToScreen(10.0, 5.0);
    const QPoint centre(int(p.x), int(p.y));

    Make(800, 600, false);
    const QImage plain = Draw(s);
    EXPECT_GT(qGray(plain.pixel(centre)), 150) << "lit material";
    EXPECT_NE(plain.pixel(centre), kClear);
    // The ball's disc is about 13 pixels in radius; beyond it, towards the
    // light (the shadow falls the other way), the clear colour.
    EXPECT_EQ(plain.pixel(centre + QPoint(-18, -18)), kClear);

    Make(800, 600);
    const QImage table = Draw(emptyScene(800, 600));
    const QImage coloured = Draw(s, "one_ball");
    // The body's colour round the number disc, which faces the camera.
    int orange = 0;
    for (int k = 0; k < 16; ++k) {
        const double a = k * std::numbers::pi / 8;
        const QRgb c = coloured.pixel(centre + QPoint(int(std::lround(10 * std::cos(a))),
                                                      int(std::lround(10 * std::sin(a)))));
        orange += qRed(c) > 170 && qGreen(c) > 50 && qGreen(c) < qRed(c) - 40 && qBlue(c) < 90;
    }
    EXPECT_GE(orange, 10) << "of 16 samples round the ball's disc";
    const QRect changed = differences(table, coloured);
    EXPECT_TRUE(changed.contains(centre));
    EXPECT_LE(changed.width(), 34) << "a ball and its shadow, nothing else";
    EXPECT_LE(changed.height(), 34);
}

TEST_F(TableSceneTest, PowerFillGrowsFromTheBottomOfTheBar) {
    Make(800, 600);
    DeskScene s = emptyScene(800, 600);
    s.status = DeskStatus::Aiming;
    s.turnLoc = 0;
    s.power = 1000;
    const QImage half = Draw(s, "power_1000");
    // The bar is a solid rectangle; the fill covers 11 × 50 of it from y = 534.
    EXPECT_EQ(half.pixel(30, 500), kBar);
    EXPECT_EQ(half.pixel(30, 533), kBar);
    EXPECT_EQ(half.pixel(35, 560), kBar) << "right of the fill";
    EXPECT_EQ(half.pixel(39, 583), kBar);
    for (const QPoint p :
         {QPoint(24, 534), QPoint(34, 534), QPoint(24, 583), QPoint(34, 583), QPoint(30, 560)})
        EXPECT_GT(distance(half.pixel(p), kBar), 40) << p.x() << "," << p.y();

    s.power = 0;
    const QImage none = Draw(s);
    EXPECT_EQ(none.pixel(30, 560), kBar) << "the bar shows while aiming";

    // Not the local player's turn: no bar.
    s.turnLoc = 1;
    EXPECT_NE(Draw(s).pixel(30, 560), kBar);
}

TEST_F(TableSceneTest, TurnClockGlyphs) {
    Make(800, 600);
    DeskScene s = emptyScene(800, 600);
    s.turnLoc = 0;
    s.clockSeconds = 0;
    const QImage nothing = Draw(s);
    s.clockSeconds = 75;
    const QImage at0115 = Draw(s, "clock_0115");
    s.clockSeconds = 15;
    const QImage at0015 = Draw(s);

    // 01:15: five glyphs of 8 × 12.8 from x = 468 in the 20-pixel row at 505.
    const QRect glyphs = differences(nothing, at0115);
    EXPECT_GE(glyphs.left(), 468);
    EXPECT_LE(glyphs.right(), 507);
    EXPECT_GE(glyphs.top(), 508);
    EXPECT_LE(glyphs.bottom(), 521);
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(
            differences(nothing.copy(468 + 8 * k, 505, 8, 20), at0115.copy(468 + 8 * k, 505, 8, 20))
                .isEmpty())
            << "glyph " << k;
    // 00:15 differs from 01:15 in the minutes' units alone.
    const QRect minute = differences(at0015, at0115);
    EXPECT_GE(minute.left(), 476);
    EXPECT_LE(minute.right(), 483);

    // The other player's clock runs in the row below.
    s.turnLoc = 1;
    s.clockSeconds = 75;
    const QRect below = differences(nothing, Draw(s));
    EXPECT_GE(below.top(), 533 + 3);
    EXPECT_LE(below.bottom(), 553);
}

// The digits stay inside the clock windows of the table picture, both rows,
// whatever the window size: the windows are 50 × 18 design pixels at
// (463, 506) and (463, 534).
TEST_F(TableSceneTest, TurnClockStaysInItsWindowAtAnySize) {
    for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(1280, 960)}) {
        Make(size.width(), size.height());
        const auto sx = [&](int v) { return v * size.width() / 800; };
        const auto sy = [&](int v) { return v * size.height() / 600; };
        DeskScene s = emptyScene(size.width(), size.height());
        const QImage nothing = Draw(s);
        for (int loc = 0; loc < 2; ++loc) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << "x" << size.height() << " loc " << loc);
            s.turnLoc = loc;
            s.clockSeconds = 88;
            const QRect glyphs = differences(nothing, Draw(s, "clock_sized"));
            ASSERT_FALSE(glyphs.isEmpty());
            const int top = sy(loc == 0 ? 506 : 534);
            EXPECT_TRUE(QRect(sx(463), top, sx(513) - sx(463), sy(18) + 1).contains(glyphs))
                << glyphs.x() << "," << glyphs.y() << " " << glyphs.width() << "x"
                << glyphs.height();
            // Centred across the window, within a glyph's slack.
            EXPECT_NEAR(glyphs.center().x(), (sx(463) + sx(513)) / 2.0, 3.0);
        }
    }
}

TEST_F(TableSceneTest, StartButtonOnALargerClient) {
    Make(1024, 768);
    DeskScene s = emptyScene(1024, 768);
    const QImage without = Draw(s);
    s.status = DeskStatus::BeforeGame;
    const QImage with = Draw(s, "start_button_1024");
    const QRect button = differences(without, with);
    // The 64 × 32 picture stretched by 1.28 from (512, 320).
    EXPECT_GE(button.left(), 512);
    EXPECT_GE(button.top(), 320);
    EXPECT_LE(button.right(), 593);
    EXPECT_LE(button.bottom(), 360);
    EXPECT_GE(button.width(), 70);
    EXPECT_GE(button.height(), 30);

    // A ready player gets the ready mark instead.
    s.players[0].ready = true;
    const QRect mark = differences(without, Draw(s));
    EXPECT_GE(mark.left(), 289);
    EXPECT_GE(mark.top(), 646);
    EXPECT_LE(mark.right(), 289 + 20);
    EXPECT_LE(mark.bottom(), 646 + 21);

    // A watcher has nothing to agree to: no button, but the ready marks.
    s.watching = true;
    EXPECT_EQ(differences(without, Draw(s)), mark);
    s.players[0].ready = false;
    EXPECT_TRUE(differences(without, Draw(s)).isEmpty());
}

// Without any resource file the desk still shows the clear colour, its texts
// and the power bar, and says nothing.
// At a game's end on the small desk the start button is drawn below the
// score list, whose rows it leaves as they are.
TEST_F(TableSceneTest, TheStartButtonLeavesTheScoreListReadable) {
    using G = ScoreListGeometry;
    Make(624, 468);
    DeskScene s = emptyScene(624, 468);
    s.scoreList.shown = true;
    s.scoreList.rowCount = 2;
    std::strcpy(s.scoreList.rows[0].m_szNickname, "Ann");
    std::strcpy(s.scoreList.rows[1].m_szNickname, "Bob");
    const QImage list = Draw(s);
    s.status = DeskStatus::BeforeGame;
    const QImage both = Draw(s, "start_button_and_list_624");
    const QRect button = differences(list, both);
    ASSERT_FALSE(button.isEmpty());
    EXPECT_GT(button.top(), G::Frame().bottom) << "below the list";
    EXPECT_GE(button.height(), 20);
}

TEST_F(TableSceneTest, AMissingMediaDirectoryStillDrawsTextsAndTheBar) {
    Make(800, 600, false);
    DeskScene s = emptyScene(800, 600);
    s.status = DeskStatus::Aiming;
    s.turnLoc = 0;
    s.power = 1000;
    s.banner = {true, platform::gbk::fromUtf8("请练习者开始击球")};
    s.players[0].name = platform::gbk::fromUtf8("张三");
    s.players[0].score = 7;
    const QImage frame = Draw(s, "no_media");
    EXPECT_EQ(frame.pixel(300, 300), kClear);
    EXPECT_EQ(frame.pixel(30, 500), kBar);
    EXPECT_EQ(frame.pixel(30, 560), kBar) << "no fill picture";
    EXPECT_GT(darkPixels(frame, QRect(160, 100, 445, 30)), 20) << "banner text";
    EXPECT_GT(darkPixels(frame, QRect(80, 505, 200, 20)), 10) << "name";
    EXPECT_GT(darkPixels(frame, QRect(368, 505, 26, 20)), 3) << "score";
    EXPECT_EQ(darkPixels(frame, QRect(80, 200, 300, 100)), 0);
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(TableSceneTest, ScoreListKeepsItsPlaceAtAnySize) {
    Make(1024, 768);
    DeskScene s = emptyScene(1024, 768);
    const QImage without = Draw(s);
    s.scoreList.shown = true;
    s.scoreList.rowCount = 2;
    std::strcpy(s.scoreList.rows[0].m_szNickname, "Ann");
    s.scoreList.rows[0].m_nGameScore = 12;
    std::memset(s.scoreList.rows[1].m_szNickname, 'B', sizeof(s.scoreList.rows[1].m_szNickname));
    const QImage with = Draw(s, "score_list_1024");
    EXPECT_EQ(differences(without, with), QRect(220, 120, 310, 96));
    EXPECT_GT(darkPixels(with, QRect(220, 152, 100, 30)), 5) << "the first name";
    EXPECT_GT(darkPixels(with, QRect(220, 184, 100, 30)), 5) << "an unterminated name, bounded";
}

// Mean colour of an area.
QColor meanColour(const QImage& image, const QRect& area) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++n) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// At a game's end the list says who won over its header and marks the local
// side's row; a list whose own row is not known marks none.
TEST_F(TableSceneTest, TheScoreListSaysWhoWonAndMarksTheOwnRow) {
    using G = ScoreListGeometry;
    Make(800, 600);
    DeskScene s = emptyScene(800, 600);
    const QImage bare = Draw(s);
    s.scoreList.shown = true;
    s.scoreList.rowCount = 2;
    std::strcpy(s.scoreList.rows[0].m_szNickname, "Ann");
    std::strcpy(s.scoreList.rows[1].m_szNickname, "Bob");
    const QImage plain = Draw(s);
    s.scoreList.verdict = platform::gbk::fromUtf8("本局您获胜");
    s.scoreList.ownRow = 1;
    const QImage marked = Draw(s, "score_list_verdict");

    const QRect verdict(G::Verdict().left, G::Verdict().top, G::Verdict().Width(),
                        G::Verdict().Height());
    EXPECT_TRUE(differences(bare, plain).intersected(verdict).isEmpty())
        << "no line without a verdict";
    EXPECT_GT(qGray(meanColour(marked, verdict).rgb()), 170) << "a light plate";
    EXPECT_GT(darkPixels(marked, verdict), 60) << "the winner line on it";

    // Away from the texts: the first column's left end of each item row.
    auto rowSample = [](int row) { return QRect(G::kLeft + 4, G::RowTop(row) + 4, 12, 20); };
    const QColor own = meanColour(marked, rowSample(2));
    const QColor other = meanColour(marked, rowSample(1));
    EXPECT_GT(own.red() - own.blue(), other.red() - other.blue() + 40) << "a warm mark";
    EXPECT_EQ(meanColour(plain, rowSample(1)), other) << "the other row as it was";
    s.scoreList.ownRow = -1;
    EXPECT_EQ(meanColour(Draw(s), rowSample(2)), meanColour(plain, rowSample(2)));
}

// The prompt on a small desk: large enough to read at a glance, on a light
// plate, and off the balls that lie where it usually stands. While a shot
// runs it keeps its place, whatever rolls under it.
TEST_F(TableSceneTest, ThePromptReadsAtAGlanceOffTheBalls) {
    Make(624, 468);
    const CViewGeometry view(624, 468);
    DeskScene s = emptyScene(624, 468);
    s.banner = {true, platform::gbk::fromUtf8("请球手1开始击球")};
    Draw(s);
    const PixelBox usual = m_scene->BannerBox();

    // Balls across the usual place.
    for (int i = 0; i < 5; ++i) {
        const WorldPoint w = view.ScreenToWorld((usual.left + usual.right) / 2 + 30 * (i - 2),
                                                (usual.top + usual.bottom) / 2);
        placeBall(s, i, w.x, w.y);
    }
    const QImage frame = Draw(s, "prompt_off_balls");
    const PixelBox box = m_scene->BannerBox();
    EXPECT_NE(box.top, usual.top);
    const int radius = int(view.WorldToScreen(kBallRadius, 0).x - view.WorldToScreen(0, 0).x);
    for (int i = 0; i < 5; ++i) {
        const ScreenPoint p = view.WorldToScreen(s.balls[std::size_t(i)].position.x,
                                                 s.balls[std::size_t(i)].position.y);
        EXPECT_TRUE(p.y + radius < box.top || p.y - radius > box.bottom) << "ball " << i;
    }
    const QRect plate(box.left, box.top, box.Width(), box.Height());
    EXPECT_GT(qGray(meanColour(frame, plate).rgb()), 170) << "a light plate";
    // The text's ink, at least 13 pixels high on this desk.
    int top = plate.bottom(), bottom = plate.top();
    for (int y = plate.top() + 2; y < plate.bottom() - 1; ++y)
        if (darkPixels(frame, QRect(plate.left() + 2, y, plate.width() - 4, 1)) > 0) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_GE(bottom - top + 1, 13) << "the text's height";
    EXPECT_GT(darkPixels(frame, plate), 150);

    // A ball rolling under it during a shot does not move it.
    s.shotRunning = true;
    const WorldPoint under = view.ScreenToWorld((box.left + box.right) / 2, box.top + 5);
    placeBall(s, 6, under.x, under.y);
    Draw(s);
    EXPECT_EQ(m_scene->BannerBox(), box);
    s.shotRunning = false;
    Draw(s);
    EXPECT_NE(m_scene->BannerBox(), box) << "once the balls rest it moves off them";
}

// On a small desk each player's name keeps to its own row of the panel: the
// line between the rows (design y 529.5) runs clear of both.
TEST_F(TableSceneTest, PanelNamesKeepClearOfTheLineBetweenTheRows) {
    Make(624, 468);
    DeskScene s = emptyScene(624, 468);
    const QImage without = Draw(s);
    const int line = int(529.5 * 468 / 600);
    for (int loc = 0; loc < 2; ++loc) {
        SCOPED_TRACE(loc);
        DeskScene named = s;
        named.players[std::size_t(loc)].name = platform::gbk::fromUtf8("球手甲");
        const QRect ink = differences(without, Draw(named, loc == 0 ? "panel_624" : nullptr));
        ASSERT_FALSE(ink.isEmpty());
        if (loc == 0)
            EXPECT_LT(ink.bottom(), line);
        else
            EXPECT_GT(ink.top(), line);
    }
}

// One person alone: the panel's plate keeps its own row only. Where the other
// row and the clock column were, the console's bare metal shows (as at the
// same height right of the plate), the own row keeps its light plate, and
// nothing outside the panel's area changes.
TEST_F(TableSceneTest, APlayerAloneSeesAOneRowPlate) {
    using media::PanelPlate;
    using media::SoloPanel;
    for (const QSize size : {QSize(800, 600), QSize(624, 468), QSize(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        Make(size.width(), size.height());
        const CSceneLayout layout(size.width(), size.height());
        DeskScene s = emptyScene(size.width(), size.height());
        const QImage two = Draw(s);
        s.solo = true;
        const QImage one = Draw(s, size.width() == 624 ? "solo_panel_624" : nullptr);

        auto on = [&](int left, int top, int right, int bottom) {
            return QRect(QPoint(layout.Sx(left), layout.Sy(top)),
                         QPoint(layout.Sx(right) - 1, layout.Sy(bottom) - 1));
        };
        const QRect area =
            on(SoloPanel::kLeft, SoloPanel::kTop, SoloPanel::kRight, SoloPanel::kBottom);
        const QRect changed = differences(two, one);
        EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(changed)) << "only the panel changes";

        // Bare metal: each pixel like the metal right of the plate at its height.
        const int metalX = layout.Sx(SoloPanel::kRight) - 3;
        auto bare = [&](const QRect& r) {
            int off = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    off += distance(one.pixel(x, y), one.pixel(metalX, y)) > 6;
            return off;
        };
        const QRect secondRow = on(PanelPlate::kLeft - 2, PanelPlate::RowTop(1) + 3,
                                   PanelPlate::kRight + 2, PanelPlate::kBottom + 2);
        EXPECT_EQ(bare(secondRow), 0) << "the other row is gone";
        const QRect clock = on(PanelPlate::kClockLeft, PanelPlate::kTop - 2, PanelPlate::kRight + 2,
                               PanelPlate::kBottom + 2);
        EXPECT_EQ(bare(clock), 0) << "the clock column is gone";
        const QRect heading = on(PanelPlate::kClockLeft - 10, PanelPlate::kHeadingTop,
                                 PanelPlate::kClockLeft + PanelPlate::kClockWidth + 10,
                                 PanelPlate::kHeadingTop + PanelPlate::kHeadingHeight);
        EXPECT_EQ(bare(heading), 0) << "its heading too";
        const QRect ownRow = on(PanelPlate::kLeft + 4, PanelPlate::kTop + 4,
                                PanelPlate::kFieldLines.back() - 4, PanelPlate::RowTop(1) - 4);
        EXPECT_GT(qGray(meanColour(one, ownRow).rgb()), 170) << "the own row's light plate";
    }
}

// A cue pulled back from a ball near the bottom rail and an aim line running
// off the table stay on the table: the console below is untouched.
TEST_F(TableSceneTest, CueAndAimLineStayOnTheTable) {
    Make(800, 600);
    DeskScene s = emptyScene(800, 600);
    placeBall(s, kCueBall, 0.0, -5.0);
    const QImage bare = Draw(s);
    s.subtype = 1;
    // Aiming down: the line runs into the console; aiming up: the stick does.
    for (const double angle : {-std::numbers::pi / 2, std::numbers::pi / 2}) {
        SCOPED_TRACE(angle);
        s.cue = {true, {0.0, -5.0, kBallRadius}, angle, 6.0};
        s.aimLine = {true, {0.0, -5.0}, {0.0, -40.0}};
        const QRect changed = differences(bare, Draw(s, angle < 0 ? "cue_down" : "cue_up"));
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_LE(changed.bottom(), 450) << "the console starts at 454";
    }
}

// Display variant 1 draws a broad aim band and the target arrow; variant 2
// a thin line and no arrow.
TEST_F(TableSceneTest, DisplayVariants) {
    Make(800, 600);
    const CViewGeometry view(800, 600);
    DeskScene s = aimingAtTheThree();
    s.targetLegal = true;
    s.arrow = {true, {10.0, 0.0}, {60.0, 0.0}};
    const QImage bare = [&] {
        DeskScene none = s;
        none.aimLine.shown = false;
        none.arrow.shown = false;
        return Draw(none);
    }();
    const QImage broad = Draw(s, "variant_1");
    s.subtype = 2;
    const QImage thin = Draw(s, "variant_2");

    const int lineX = int(view.WorldToScreen(-5.0, 0.0).x);
    const QRect broadCut = differences(bare.copy(lineX, 0, 1, 600), broad.copy(lineX, 0, 1, 600));
    const QRect thinCut = differences(bare.copy(lineX, 0, 1, 600), thin.copy(lineX, 0, 1, 600));
    EXPECT_GE(broadCut.height(), 3 * thinCut.height());
    EXPECT_LE(thinCut.height(), 9);
    EXPECT_GE(thinCut.height(), 1);

    const int arrowX = int(view.WorldToScreen(17.0, 0.0).x);
    EXPECT_FALSE(
        differences(bare.copy(arrowX, 0, 1, 600), broad.copy(arrowX, 0, 1, 600)).isEmpty());
    EXPECT_TRUE(differences(bare.copy(arrowX, 0, 1, 600), thin.copy(arrowX, 0, 1, 600)).isEmpty());

    // An arrow pointing back against the aim is not drawn.
    s.subtype = 1;
    s.arrow.tip = {-40.0, 0.0};
    const int backX = int(view.WorldToScreen(4.0, 0.0).x);
    DeskScene noArrow = s;
    noArrow.arrow.shown = false;
    EXPECT_TRUE(differences(Draw(noArrow).copy(backX, 0, 1, 600), Draw(s).copy(backX, 0, 1, 600))
                    .isEmpty());
}

// Pocket-light frames are drawn at half their size, centred on the pocket
// they belong to at every window size.
TEST_F(TableSceneTest, PocketLightsSitOnTheirPockets) {
    const CTableLayout table;
    for (const QSize size : {QSize(640, 480), QSize(800, 600), QSize(1024, 768)}) {
        Make(size.width(), size.height());
        const QImage bare = Draw(emptyScene(size.width(), size.height()));
        const CViewGeometry view(size.width(), size.height());
        for (int k = 0; k < CSceneLayout::kPocketLights; ++k) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << "x" << size.height() << " pocket " << k);
            DeskScene s = emptyScene(size.width(), size.height());
            s.pocketLights[static_cast<std::size_t>(k)] = {true, 4};
            const QRect light = differences(bare, Draw(s, "pocket_light"));
            ASSERT_FALSE(light.isEmpty());
            const Rect& zone = table.PocketZone(k);
            const ScreenPoint pocket =
                view.WorldToScreen((zone.left + zone.right) / 2, (zone.bottom + zone.top) / 2);
            // The glow is round: where the window cuts it off, only the far
            // edge tells where its centre lies.
            EXPECT_LE(light.width(), 100);
            EXPECT_GT(light.width(), 30) << "the last, largest frame";
            if (light.left() > 0 && light.right() < size.width() - 1) {
                EXPECT_NEAR(light.center().x(), pocket.x, 3.0);
            }
            if (light.top() > 0 && light.bottom() < size.height() - 1) {
                EXPECT_NEAR(light.center().y(), pocket.y, 3.0);
            }
            EXPECT_TRUE(QRect(int(pocket.x) - 51, int(pocket.y) - 51, 103, 103).contains(light));
        }
    }
}

// The ring of a ball that is no legal target is tinted.
TEST_F(TableSceneTest, TheTargetRing) {
    Make(1024, 768);
    DeskScene s = emptyScene(1024, 768);
    placeBall(s, 8, 0.0, 0.0);
    s.targetBall = 8;
    s.targetLegal = true;
    const QImage legal = Draw(s);
    s.targetLegal = false;
    const QImage tinted = Draw(s, "target_tinted");
    const QRect ring = differences(legal, tinted);
    const ScreenPoint c = CViewGeometry(1024, 768).WorldToScreen(0.0, 0.0);
    // 32 × 32 stretched by 1.28 round the ball's centre (within a pixel).
    EXPECT_TRUE(QRect(int(c.x) - 21, int(c.y) - 21, 43, 43).contains(ring));
    EXPECT_FALSE(ring.isEmpty());
}

TEST_F(TableSceneTest, PointerPicturesBecomeTheControlsPointer) {
    CTableScene& scene = Make(800, 600);
    scene.SetPointerPicture(1);
    EXPECT_EQ(m_owner->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(m_owner->cursor().hotSpot(), QPoint(15, 15));
    EXPECT_EQ(m_owner->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              scene.PointerImage(1));
    scene.SetPointerPicture(2);
    EXPECT_EQ(m_owner->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              scene.PointerImage(2));
    scene.SetPointerPicture(0);
    EXPECT_EQ(m_owner->cursor().shape(), Qt::ArrowCursor) << "the system arrow again";
    EXPECT_EQ(scene.PointerPicture(), 0);
}

// A lost device is recovered inside the frame; the next frame has the cue,
// the balls and every text again.
TEST_F(TableSceneTest, ALostDeviceIsRecoveredWithEverythingIntact) {
    CTableScene& scene = Make(800, 600);
    scene.Device().SetSleep([](int) {});
    DeskScene s = emptyScene(800, 600);
    placeBall(s, kCueBall, -15.0, 0.0);
    s.cue = {true, {-15.0, 0.0, 1.0}, 0.3, 2.0};
    s.banner = {true, platform::gbk::fromUtf8("请击球")};
    s.players[0].name = "Ann";
    const QImage before = Draw(s);
    scene.Device().SimulateLoss();
    Draw(s); // finds the device lost and recovers
    EXPECT_EQ(scene.Device().GetState(), render::CRenderDevice::State::Ready);
    EXPECT_TRUE(differences(before, Draw(s)).isEmpty());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// The host's background and the table are drawn once into a kept layer and
// copied into each frame: every frame, the first and the later ones, and
// one after the background or the panel changed, has exactly the pixels of
// a frame drawn whole. Checked at the design size, larger (the table
// stretched) and smaller (its smaller copies sampled).
TEST_F(TableSceneTest, AKeptTableGivesTheFramesOfATableDrawnWhole) {
    auto backdrop = [](int w, int h, QRgb a, QRgb b) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(a);
        QPainter(&image).fillRect(QRect(w / 4, 0, w / 2, h / 3), QColor::fromRgb(b));
        return image;
    };
    for (const QSize size : {QSize(800, 600), QSize(1000, 750), QSize(640, 480)}) {
        SCOPED_TRACE(size.width());
        DeskScene s = emptyScene(size.width(), size.height());
        placeBall(s, kCueBall, -15.0, 0.0);
        placeBall(s, 9, 30.0, 12.0);
        s.cue = {true, {-15.0, 0.0, 1.0}, 0.3, 2.0};
        s.players[0].name = "Ann";
        const QImage first = backdrop(size.width(), size.height(), 0xFF204060, 0xFFA0A040);
        const QImage second = backdrop(size.width(), size.height(), 0xFF603020, 0xFF40A0A0);
        struct Step {
            const QImage* background;
            bool solo;
        };
        const Step steps[] = {
            {&first, false}, {&first, false}, {&second, false}, {&second, true}, {&second, true}};
        std::vector<QImage> whole, kept;
        for (bool keep : {false, true}) {
            CTableScene& scene = Make(size.width(), size.height());
            scene.Device().SetKeptLayers(keep);
            for (const Step& step : steps) {
                s.background = *step.background;
                s.solo = step.solo;
                s.balls[9].position.x += 1.5; // something moves every frame
                (keep ? kept : whole).push_back(Draw(s));
            }
            s.balls[9].position.x -= 1.5 * std::size(steps);
        }
        for (std::size_t i = 0; i < std::size(steps); ++i)
            EXPECT_TRUE(kept[i] == whole[i])
                << "frame " << i << " differs in " << differences(kept[i], whole[i]).width()
                << " columns";
    }
}

// ---- the balls as the player sees them ------------------------------------------------

// CIE L*a*b* distance of two colours (sRGB, D65): about 2 is a just visible
// difference, above 20 two colours are clearly apart.
double labDistance(QRgb a, QRgb b) {
    auto lab = [](QRgb c) {
        auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        const double r = linear(qRed(c)), g = linear(qGreen(c)), bl = linear(qBlue(c));
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
        const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
        auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    const auto p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The dark, colourless strokes of a ball's number within `radius` of the
// middle of its disc, in a square mask round that point: pixels whose value
// is below `darkest`.
QImage numberInk(const QImage& frame, QPoint middle, int radius, int darkest = 110) {
    QImage ink(2 * radius + 1, 2 * radius + 1, QImage::Format_ARGB32);
    ink.fill(Qt::black);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QColor c = QColor::fromRgb(frame.pixel(middle + QPoint(dx, dy)));
            if (dx * dx + dy * dy <= radius * radius && c.value() < darkest &&
                c.hsvSaturation() < 90)
                ink.setPixelColor(dx + radius, dy + radius, Qt::white);
        }
    return ink;
}

QRect inkBounds(const QImage& ink) {
    QRect r;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (qGray(ink.pixel(x, y)) > 127)
                r |= QRect(x, y, 1, 1);
    return r;
}

// How well an ink mask matches the number drawn upright (or turned half
// round) into the mask's bounding box: intersection over union.
double matchNumber(const QImage& ink, int number, bool turned) {
    const QRect box = inkBounds(ink);
    QImage big(200, 200, QImage::Format_ARGB32);
    big.fill(Qt::black);
    QPainter painter(&big);
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPixelSize(120);
    face.setBold(true);
    painter.setFont(face);
    painter.setPen(Qt::white);
    painter.drawText(big.rect(), Qt::AlignCenter, QString::number(number));
    QRect glyph = inkBounds(big);
    if (number == 6 || number == 9) // told apart by a bar underneath
        painter.fillRect(QRectF(glyph.left() + 0.125 * glyph.width(),
                                glyph.bottom() + 0.13 * glyph.height(), 0.75 * glyph.width(),
                                0.11 * glyph.height()),
                         Qt::white);
    painter.end();
    glyph = inkBounds(big);
    QImage reference = big.copy(glyph).scaled(box.size());
    if (turned)
        reference = reference.mirrored(true, true);
    int both = 0, either = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const bool a = qGray(ink.pixel(box.left() + x, box.top() + y)) > 127;
            const bool b = qGray(reference.pixel(x, y)) > 127;
            both += a && b;
            either += a || b;
        }
    return either ? double(both) / either : 0.0;
}

// The pixels of an ink mask's holes: background the outside cannot reach
// without crossing ink (stepping across, never diagonally).
std::vector<QPoint> enclosedHoles(const QImage& ink) {
    const int w = ink.width(), h = ink.height();
    auto inked = [&](int x, int y) { return qGray(ink.pixel(x, y)) > 127; };
    std::vector<char> outside(std::size_t(w * h), 0);
    std::vector<QPoint> todo;
    auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || inked(x, y) || outside[std::size_t(y * w + x)])
            return;
        outside[std::size_t(y * w + x)] = 1;
        todo.emplace_back(x, y);
    };
    for (int k = 0; k < std::max(w, h); ++k) {
        reach(k, 0);
        reach(k, h - 1);
        reach(0, k);
        reach(w - 1, k);
    }
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        reach(p.x() + 1, p.y());
        reach(p.x() - 1, p.y());
        reach(p.x(), p.y() + 1);
        reach(p.x(), p.y() - 1);
    }
    std::vector<QPoint> holes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!inked(x, y) && !outside[std::size_t(y * w + x)])
                holes.emplace_back(x, y);
    return holes;
}

// At the sizes the desk is drawn at, a 6 is not a 5: its bowl shows a
// closed hole where a 5 has none; so does a 9's.
// Ink here is anything darker than halfway from the ink to the ivory.
TEST_F(TableSceneTest, ASixShowsItsClosedBowl) {
    const int numbers[] = {5, 6, 9};
    // Each alone in the same place, under the same light.
    const WorldPoint spot{0, 4};
    for (const int width : {624, 800, 1024}) {
        const int height = width * 3 / 4;
        SCOPED_TRACE(width);
        Make(width, height);
        const CViewGeometry view(width, height);
        const int radius = int(view.WorldToScreen(kBallRadius, 0).x - view.WorldToScreen(0, 0).x);
        const QPoint top =
            render::CCamera::Project(
                QVector3D(float(spot.x), float(spot.y), float(2 * kBallRadius)), width, height)
                .toPoint();
        for (const int number : numbers) {
            SCOPED_TRACE(number);
            DeskScene s = emptyScene(width, height);
            placeBall(s, number - 1, spot.x, spot.y);
            const QImage balls = Draw(s, width == 624 && number == 6 ? "six_624" : nullptr);
            const std::size_t holes =
                enclosedHoles(numberInk(balls, top, radius * 7 / 10, 160)).size();
            if (number == 5)
                EXPECT_EQ(holes, 0u) << "a 5 is open";
            else
                EXPECT_GE(holes, 2u) << "the bowl shows its hole";
        }
    }
}

// Every ball racked (start orientation) shows its number upright, facing the
// camera and at least 9 pixels high at 800 × 600; every ball stands out from
// the cloth under it; each throws a soft shadow that shows round it.
TEST_F(TableSceneTest, BallsShowTheirNumbersAndStandOutFromTheCloth) {
    auto spot = [](int i) { return WorldPoint{-18.0 + 6.0 * (i % 8), 12.0 - 8.0 * (i / 8)}; };
    DeskScene s = emptyScene(800, 600);
    for (int i = 0; i < kBallCount; ++i)
        placeBall(s, i, spot(i).x, spot(i).y);
    // At 1600 × 1200 the numbers are large enough to compare with a drawn one.
    for (const int width : {800, 1600}) {
        SCOPED_TRACE(width);
        const int height = width * 3 / 4;
        Make(width, height);
        s.width = width;
        s.height = height;
        const QImage table = Draw(emptyScene(width, height));
        const QImage balls = Draw(s, width == 800 ? "ball_pictures" : "ball_pictures_large");
        const CViewGeometry view(width, height);
        const int radius = int(view.WorldToScreen(kBallRadius, 0).x - view.WorldToScreen(0, 0).x);
        for (int i = 0; i < kBallCount; ++i) {
            SCOPED_TRACE("ball " + std::to_string(i + 1));
            // The camera sees the ball's centre above the cloth, and its disc
            // at the top of the ball.
            auto seen = [&](double z) {
                const QPointF p = render::CCamera::Project(
                    QVector3D(float(spot(i).x), float(spot(i).y), float(z)), width, height);
                return QPoint(int(p.x()), int(p.y()));
            };
            const QPoint centre = seen(kBallRadius);
            const QPoint top = seen(2 * kBallRadius);

            int apart = 0, all = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (dx * dx + dy * dy > (radius - 2) * (radius - 2))
                        continue;
                    const QPoint p = centre + QPoint(dx, dy);
                    apart += labDistance(balls.pixel(p), table.pixel(p)) > 20;
                    ++all;
                }
            EXPECT_GT(apart, all * 9 / 10) << "of " << all << " pixels differ from the cloth";

            // The shadow: a darker rim round the ball, fading outwards.
            auto darkening = [&](double r) {
                double sum = 0;
                for (int k = 0; k < 32; ++k) {
                    const double a = k * std::numbers::pi / 16;
                    const QPoint p = centre + QPoint(int(std::lround(r * std::cos(a))),
                                                     int(std::lround(r * std::sin(a))));
                    sum += qGray(table.pixel(p)) - qGray(balls.pixel(p));
                }
                return sum / 32;
            };
            const double near = darkening(radius * 1.2);
            EXPECT_GT(near, 8) << "a shadow shows round the ball";
            EXPECT_GT(near, darkening(radius * 1.5) + 4) << "and fades outwards";

            if (i == kCueBall || i == kBlackBall) // no number / ink on black
                continue;
            const int reach = radius * 7 / 10;
            const QImage ink = numberInk(balls, top, reach);
            const QRect box = inkBounds(ink);
            EXPECT_GE(box.height(), 9 * width / 800) << "the number's height";
            EXPECT_LE(std::abs(box.center().x() - reach), 2 * width / 800) << "faces the camera";
            EXPECT_LE(std::abs(box.center().y() - reach), 2 * width / 800) << "faces the camera";
            if (width == 800)
                continue;
            const double upright = matchNumber(ink, i + 1, false);
            EXPECT_GT(upright, 0.5) << "reads as its number";
            if (i + 1 != 11) { // looks the same turned round
                EXPECT_GT(upright, matchNumber(ink, i + 1, true) + 0.05) << "upright";
            }
        }
    }
}

// High contrast strengthens the aim line, the ring and the number of the
// target and nothing else; off again, the frame is the plain one exactly.
TEST_F(TableSceneTest, HighContrastStrengthensTheAimLineRingAndNumberOnly) {
    Make(800, 600);
    const CViewGeometry view(800, 600);
    DeskScene s = aimingAtTheThree();
    s.targetLegal = false;
    const QImage plain = Draw(s, "contrast_off");
    s.highContrast = true;
    const QImage strong = Draw(s, "contrast_on");
    s.highContrast = false;
    EXPECT_TRUE(differences(plain, Draw(s)).isEmpty());

    // The aim line: a broader cut across it, white in its middle.
    const int lineX = int(view.WorldToScreen(-5.0, 0.0).x);
    const int lineY = int(std::lround(view.WorldToScreen(-5.0, 0.0).y));
    const QRect plainCut = differences(Draw([&] {
                                           DeskScene none = s;
                                           none.aimLine.shown = false;
                                           return none;
                                       }())
                                           .copy(lineX, 0, 1, 600),
                                       plain.copy(lineX, 0, 1, 600));
    EXPECT_GT(differences(plain.copy(lineX, 0, 1, 600), strong.copy(lineX, 0, 1, 600)).height(), 0);
    EXPECT_GE(qGray(strong.pixel(lineX, lineY)), 200);
    EXPECT_FALSE(plainCut.isEmpty());

    // Everything else that changed lies on the line or round the target.
    const ScreenPoint target = view.WorldToScreen(10.0, 0.0);
    const QRect ringBox(int(target.x) - 20, int(target.y) - 20, 41, 41);
    const QRect changed = differences(plain, strong);
    const QRect band(0, lineY - 8, 800, 17);
    EXPECT_TRUE(band.united(ringBox).contains(changed)) << changed.x() << "," << changed.y();
    // The number stands white on black in the ring.
    EXPECT_GT(darkPixels(strong, ringBox), darkPixels(plain, ringBox));
}

// The keyboard's elements: the focus frame round the table, the help line
// along its bottom, the list of shots in its top-left corner; none of them
// outside the table.
TEST_F(TableSceneTest, TheKeyboardsElementsStayOnTheTable) {
    Make(800, 600);
    const CSceneLayout layout(800, 600);
    const PixelBox table = layout.TableArea();
    const QRect area(table.left, table.top, table.Width(), table.Height());
    DeskScene s = emptyScene(800, 600);
    const QImage bare = Draw(s);

    DeskScene focused = s;
    focused.keyFocus = true;
    const QRect frame = differences(bare, Draw(focused, "key_focus"));
    EXPECT_EQ(frame, area);

    DeskScene help = s;
    help.keyHelp = {true, platform::gbk::fromUtf8("←/→ 瞄准  Shift 粗调  Ctrl 下一个球  ↑/↓ 力度  "
                                                  "W/A/S/D 杆法  空格 击球  L 选球  F1 帮助")};
    const QRect line = differences(bare, Draw(help, "key_help"));
    ASSERT_FALSE(line.isEmpty());
    EXPECT_TRUE(area.contains(line));
    EXPECT_GT(line.top(), area.center().y());
    EXPECT_LE(line.height(), 30);

    DeskScene list = s;
    list.shotChoices.shown = true;
    for (int n = 0; n < 14; ++n)
        list.shotChoices.rows.push_back(platform::gbk::fromUtf8("9，花色球，可直接打进右上袋"));
    list.shotChoices.selected = 13;
    const QRect rows = differences(bare, Draw(list, "shot_choices"));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(area.contains(rows));
    EXPECT_LE(rows.height(), 10 * 18 + 6) << "ten rows at a time";
}

} // namespace
} // namespace desk::scene
