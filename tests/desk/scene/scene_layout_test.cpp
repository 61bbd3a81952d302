#include "desk/scene/CSceneLayout.h"

#include "desk/control/CInputRegions.h"
#include "desk/control/StartButton.h"
#include "desk/model/CTableLayout.h"
#include "desk/scene/BannerPlace.h"

#include <QSizeF>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace desk::scene {
namespace {

// The fields of the bottom band at the design size and at 1024 × 768, where
// every value goes through the integer scaling (e.g. 505 × 768 / 600 = 646).
TEST(SceneLayout, PlayerPanelFieldsScaleWithTheWindow) {
    struct Case {
        int w, h, loc;
        PixelBox name, group, score, chances, clock, ready;
    };
    const Case cases[] = {
        {800,
         600,
         0,
         {80, 505, 280, 525},
         {333, 505, 359, 525},
         {368, 505, 394, 525},
         {403, 505, 429, 525},
         {448, 505, 528, 525},
         {226, 505, 242, 525}},
        {800,
         600,
         1,
         {80, 533, 280, 553},
         {333, 533, 359, 553},
         {368, 533, 394, 553},
         {403, 533, 429, 553},
         {448, 533, 528, 553},
         {226, 533, 242, 553}},
        {1024,
         768,
         0,
         {102, 646, 358, 672},
         {426, 646, 459, 672},
         {470, 646, 503, 672},
         {514, 646, 547, 672},
         {573, 646, 675, 672},
         {289, 646, 309, 672}},
        {1024,
         768,
         1,
         {102, 681, 358, 707},
         {426, 681, 459, 707},
         {470, 681, 503, 707},
         {514, 681, 547, 707},
         {573, 681, 675, 707},
         {289, 681, 309, 707}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " loc " << c.loc);
        const CSceneLayout layout(c.w, c.h);
        EXPECT_EQ(layout.NameField(c.loc), c.name);
        EXPECT_EQ(layout.GroupField(c.loc), c.group);
        EXPECT_EQ(layout.ScoreField(c.loc), c.score);
        EXPECT_EQ(layout.ChancesField(c.loc), c.chances);
        EXPECT_EQ(layout.ClockField(c.loc), c.clock);
        EXPECT_EQ(layout.ReadyField(c.loc), c.ready);
    }
}

TEST(SceneLayout, ButtonBannerAndBarScale) {
    const CSceneLayout design(800, 600);
    EXPECT_EQ(design.StartButton(), (PixelBox{400, 250, 464, 282}));
    EXPECT_EQ(design.Banner(), (PixelBox{160, 100, 605, 130}));
    EXPECT_EQ(design.PowerBar(), (PixelBox{24, 484, 40, 584}));

    const CSceneLayout large(1024, 768);
    EXPECT_EQ(large.StartButton(), (PixelBox{512, 320, 593, 360}));
    EXPECT_EQ(large.Banner(), (PixelBox{204, 128, 774, 166}));
    EXPECT_TRUE(large.PocketLightField(6).empty());
    EXPECT_TRUE(large.PocketLightField(-1).empty());

    // No window yet: the design size, never a division by zero.
    EXPECT_EQ(CSceneLayout(0, 0).StartButton(), design.StartButton());
}

// Each light is a 100-pixel square centred on its pocket's zone at any size.
TEST(SceneLayout, PocketLightsSitOnTheirPockets) {
    const CTableLayout table;
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}}) {
        const CSceneLayout layout(w, h);
        for (int k = 0; k < CSceneLayout::kPocketLights; ++k) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " pocket " << k);
            const Rect& zone = table.PocketZone(k);
            const ScreenPoint c = layout.Geometry().WorldToScreen((zone.left + zone.right) / 2,
                                                                  (zone.bottom + zone.top) / 2);
            const PixelBox light = layout.PocketLightField(k);
            EXPECT_EQ(light.Width(), 100);
            EXPECT_EQ(light.Height(), 100);
            EXPECT_NEAR(light.left + 50, c.x, 1.0);
            EXPECT_NEAR(light.top + 50, c.y, 1.0);
        }
    }
    // Top-left pocket at the design size.
    EXPECT_EQ(CSceneLayout(800, 600).PocketLightField(0), (PixelBox{-12, -3, 88, 97}));
}

TEST(SceneLayout, PowerFillGrowsFromTheBottomOfTheBar) {
    const CSceneLayout layout(800, 600);
    EXPECT_EQ(layout.PowerFill(1000), (PixelBox{24, 534, 35, 584})); // 11 × 50
    EXPECT_EQ(layout.PowerFill(2000), (PixelBox{24, 484, 35, 584}));
    EXPECT_EQ(layout.PowerFill(19), PixelBox{}) << "less than a pixel";
    EXPECT_EQ(layout.PowerFill(20), (PixelBox{24, 583, 35, 584}));
    EXPECT_TRUE(layout.PowerFill(0).empty());
    EXPECT_TRUE(layout.PowerFill(-5).empty());
    EXPECT_EQ(layout.PowerFill(99999), layout.PowerFill(2000)) << "held at full power";

    const CSceneLayout small(624, 468);
    EXPECT_EQ(small.PowerFill(1000), (PixelBox{18, 416, 26, 455})); // bar 78 high, 39 filled
}

TEST(SceneLayout, TurnClockGlyphs) {
    const CSceneLayout layout(800, 600);
    struct Case {
        int seconds;
        int frames[5];
    };
    for (const Case& c : {Case{75, {0, 1, 10, 1, 5}}, Case{9, {0, 0, 10, 0, 9}},
                          Case{600, {1, 0, 10, 0, 0}}, Case{6000, {0, 0, 10, 0, 0}}}) {
        SCOPED_TRACE(c.seconds);
        const auto glyphs = layout.ClockGlyphs(0, c.seconds);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(glyphs[k].frame, c.frames[k]) << k;
            // Centred in the 80-pixel field: 20 + 448, 8 pixels apart.
            EXPECT_EQ(glyphs[k].left, 468 + 8 * k);
            EXPECT_DOUBLE_EQ(glyphs[k].top, 508.6);
        }
    }
    // The other player's clock sits in the row below, the glyphs unscaled.
    const auto below = CSceneLayout(1024, 768).ClockGlyphs(1, 75);
    EXPECT_EQ(below[0].left, 573 + 31);
    EXPECT_DOUBLE_EQ(below[0].top, (26 - 12.8) * 0.5 + 681);
}

// The table picture draws the line between the panel's two rows at design
// y 529.5. A label (14 pixels, centred in its field) must stay on its own
// side of it, with a pixel to spare, at every desk size the program uses.
TEST(SceneLayout, PanelRowsRunClearOfTheLineBetweenThem) {
    constexpr int kLabel = 14;
    for (const QSizeF size : {QSizeF(624, 468), QSizeF(800, 600), QSizeF(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const CSceneLayout layout(int(size.width()), int(size.height()));
        const double line = 529.5 * size.height() / 600;
        for (int loc = 0; loc < 2; ++loc) {
            const PixelBox field = layout.NameField(loc);
            const double middle = (field.top + field.bottom) / 2.0;
            if (loc == 0)
                EXPECT_LE(middle + kLabel / 2.0, line - 1) << "the own row's names above it";
            else
                EXPECT_GE(middle - kLabel / 2.0, line + 1) << "the other row's names below it";
            // The own row's mark covers its row and not the other.
            const PixelBox row = layout.PanelRow(loc);
            EXPECT_LE(row.top, field.top);
            EXPECT_GE(row.bottom, field.bottom);
            EXPECT_TRUE(loc == 0 ? row.bottom <= line : row.top >= line);
        }
    }
}

// The banner keeps its usual place when nothing lies under it, moves off
// the balls (and the score list) where the table has room, and covers the
// fewest where it has none.
TEST(BannerPlace, StaysOffTheBallsWhereItCan) {
    const CSceneLayout layout(800, 600);
    const PixelBox usual = placeBanner(layout, 200, {});
    EXPECT_EQ(usual.top, 100);
    EXPECT_EQ(usual.Height(), 30);
    EXPECT_NEAR((usual.left + usual.right) / 2.0, 382, 1);
    EXPECT_EQ(usual.Width(), 232) << "the text and its margins";
    EXPECT_EQ(placeBanner(layout, 5000, {}).Width(), layout.TableArea().Width() - 80)
        << "never wider than the table";

    auto ball = [](int x, int y) { return PixelBox{x - 17, y - 17, x + 17, y + 17}; };
    auto overlaps = [](const PixelBox& a, const PixelBox& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    struct Case {
        const char* what;
        std::vector<PixelBox> covered;
        int top;    // design: 100 the usual place, 330 low, 215 the middle, 14 the rail
        int fewest; // of the boxes the banner covers
    };
    const Case cases[] = {
        {"a ball beside it", {ball(150, 115), ball(382, 200)}, 100, 0},
        {"a ball under it", {ball(382, 115)}, 330, 0},
        {"balls under two places", {ball(300, 110), ball(450, 345)}, 215, 0},
        {"the score list under it",
         {ScoreListGeometry::Frame(), ScoreListGeometry::Verdict()},
         330,
         0},
        {"something under every place",
         {ball(382, 115), ball(382, 345), ball(382, 230), ball(382, 29), ball(300, 29)},
         100,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelBox box = placeBanner(layout, 300, c.covered);
        EXPECT_EQ(box.Width(), 332);
        EXPECT_EQ(box.top, c.top);
        const long covered = std::count_if(c.covered.begin(), c.covered.end(),
                                           [&](const PixelBox& o) { return overlaps(box, o); });
        EXPECT_EQ(covered, c.fewest);
    }
    // On a small desk the places scale with it.
    EXPECT_EQ(placeBanner(CSceneLayout(624, 468), 200, {}).top, 78);
}

// The shadow is pushed away from the light over the table's centre
// (cx 396, cy 225 at 800 × 600): by 1/40 and 1/30 of the distance, or
// 1/60 and 1/40 for a cue ball held in hand.
TEST(SceneLayout, ShadowsFallAwayFromTheLight) {
    const CSceneLayout layout(800, 600);
    EXPECT_EQ(layout.LightCentre(), (CSceneLayout::Point{396, 225}));
    struct Case {
        ScreenPoint centre;
        bool byHand;
        CSceneLayout::Point topLeft;
    };
    const Case cases[] = {
        {{389.9, 225.9}, false, {372, 208}},         // under the light: straight below
        {{109.0, 105.0}, false, {92 - 7, 88 - 4}},   // up and left
        {{669.0, 345.0}, false, {652 + 6, 328 + 4}}, // down and right
        {{109.0, 105.0}, true, {92 - 4, 88 - 3}},    // in hand: shorter
        {{388.0, 226.0}, false, {371 - 0, 209 + 0}}, // one pixel off: no push
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y << " " << c.byHand);
        EXPECT_EQ(layout.ShadowTopLeft(c.centre, c.byHand), c.topLeft);
    }
    EXPECT_EQ(CSceneLayout(1024, 768).ShadowWidth(), 43);
}

// At a game's end the start button and the score list are on the table
// together: at every desk size the program uses, the button (drawn and
// clicked) lies clear of the list, its verdict line and its rows.
TEST(SceneLayout, TheStartButtonKeepsClearOfTheScoreList) {
    using G = ScoreListGeometry;
    const control::PixelRect frame{control::ScoreListFrame::kLeft, control::ScoreListFrame::kTop,
                                   control::ScoreListFrame::kRight,
                                   control::ScoreListFrame::kBottom};
    EXPECT_EQ(G::Frame(), (PixelBox{frame.left, frame.top, frame.right, frame.bottom}))
        << "the button keeps clear of the list's own frame";
    auto overlap = [](const PixelBox& a, const PixelBox& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (const QSizeF size : {QSizeF(624, 468), QSizeF(800, 600), QSizeF(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const CSceneLayout layout(int(size.width()), int(size.height()));
        const PixelBox button = layout.StartButton();
        // The click area includes the box's right and bottom edges.
        const PixelBox clicked{button.left, button.top, button.right + 1, button.bottom + 1};
        EXPECT_FALSE(overlap(clicked, G::Verdict()));
        for (int row = 0; row <= G::kItemRows; ++row)
            EXPECT_FALSE(overlap(clicked, G::Row(row))) << "row " << row;
        EXPECT_FALSE(overlap(clicked, G::Frame()));
        // Still on the table, with its full size.
        const PixelBox table = layout.TableArea();
        EXPECT_TRUE(button.left >= table.left && button.right <= table.right &&
                    button.top >= table.top && button.bottom <= table.bottom);
        EXPECT_EQ(button.Height(), layout.Sy(282) - layout.Sy(250));
        const control::PixelRect click =
            control::CInputRegions(int(size.width()), int(size.height())).StartButton();
        EXPECT_EQ((PixelBox{click.left, click.top, click.right, click.bottom}), button)
            << "clicked where it is drawn";
    }
}

TEST(SceneLayout, ScoreListKeepsItsPixels) {
    using G = ScoreListGeometry;
    EXPECT_EQ(G::Frame(), (PixelBox{220, 120, 530, 216}));
    EXPECT_EQ(G::Cell(0, 0), (PixelBox{220, 120, 320, 150}));
    EXPECT_EQ(G::Cell(0, 4), (PixelBox{470, 120, 520, 150}));
    EXPECT_EQ(G::Cell(1, 1), (PixelBox{320, 152, 370, 182}));
    EXPECT_EQ(G::Cell(2, 2), (PixelBox{370, 184, 420, 214}));
    EXPECT_EQ(G::VerticalRule(0), (PixelBox{320, 120, 322, 216}));
    EXPECT_EQ(G::VerticalRule(3), (PixelBox{470, 120, 472, 210}));
    EXPECT_EQ(G::HorizontalRule(0), (PixelBox{220, 150, 530, 152}));
    EXPECT_EQ(G::HorizontalRule(1), (PixelBox{220, 182, 530, 184}));
    EXPECT_EQ(G::Row(1), (PixelBox{220, 152, 530, 182}));
    EXPECT_EQ(G::Verdict(), (PixelBox{220, 88, 530, 118})) << "right over the list";
}

} // namespace
} // namespace desk::scene
