// The table window's regions for the screens it meets, with no skin and with
// the shipped skin's numbers; the splitters' limits; panel sizing across
// relayouts.

#include "billiards/tablewnd/TableLayout.h"

#include "tests/billiards/tablewnd/TypicalSkin.h"

#include <gtest/gtest.h>

using namespace billiards::tablewnd;
using billiards::tablewnd::testskin::typicalSkin;

namespace {

// Right and bottom are exclusive here: the width is right − left, so ltrb(4, 30, 632, 596) is
// QRect(4, 30, 628, 566), whose right() is 631. The expected rectangles below are all written this
// way.
QRect ltrb(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// The desk the play table holds: 800 × 600 from 1024 wide up, else 624 × 468.
QSize deskFor(int screenWidth) {
    // 1024 is the first width that gets the large desk, so 1023 gets 624 × 468 and 1024 gets 800 ×
    // 600.
    return screenWidth >= 1024 ? QSize(800, 600) : QSize(624, 468);
}

// typical picks typicalSkin(height) with a 22-pixel header; otherwise a default CTableSkin with a
// 24-pixel header. The rest are the rectangles the layout must produce.
struct LayoutCase {
    const char* name;
    bool typical;
    int width, height;
    QRect table, play, board, list, chat, chatComponent, exitSpot;
};

class LayoutCases : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

// The pairs sit on both sides of each step: 800/801, 1023/1024 and 1280/1281. They show that the
// width is not monotonic: 239 at 1023 drops to 220 at 1024.
TEST(RightColumn, WidthFollowsTheScreenWidthWithIntegerDivision) {
    const std::pair<int, int> cases[] = {{640, 180},  {800, 180},  {801, 187},
                                         {1023, 239}, {1024, 220}, {1279, 220},
                                         {1280, 300}, {1281, 350}, {1600, 437}};
    for (const auto& [screen, width] : cases)
        EXPECT_EQ(rightColumnWidth(screen), width) << screen;
    // The person list starts hidden only on 800-wide screens, so it lays out as its header alone.
    EXPECT_FALSE(initialPanels(800).m_visible[kPersonList]);
    EXPECT_TRUE(initialPanels(801).m_visible[kPersonList]);
}

TEST_P(LayoutCases, RegionsLandWhereTheFormulasPutThem) {
    const LayoutCase& c = GetParam();
    const CTableSkin skin = c.typical ? typicalSkin(c.height) : CTableSkin{};
    // The header height is passed to the layout as input; it is not read from the skin.
    const int hh = c.typical ? 22 : 24;
    CPanelState panels = initialPanels(c.width);
    const CLayoutInput input{QRect(0, 0, c.width, c.height), rightColumnWidth(c.width), hh,
                             deskFor(c.width)};
    const CTableLayout layout = layoutTable(skin, input, panels);
    EXPECT_EQ(layout.m_table, c.table);
    EXPECT_EQ(layout.m_play, c.play);
    EXPECT_EQ(layout.m_panels[kShowBoard], c.board);
    EXPECT_EQ(layout.m_panels[kPersonList], c.list);
    EXPECT_EQ(layout.m_panels[kChat], c.chat);
    EXPECT_EQ(layout.m_components[kChat], c.chatComponent);
    EXPECT_EQ(layout.m_exitSpot, c.exitSpot);
    // The settings spot is checked only as the exit spot moved 60 pixels left, so both spots share
    // size and top.
    EXPECT_EQ(layout.m_settingsSpot, c.exitSpot.translated(-60, 0));
}

// The last argument names each instance after LayoutCase::name, so a failure reads as, for
// example, Screens/LayoutCases.RegionsLandWhereTheFormulasPutThem/typical800x600.
INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutCases,
    ::testing::Values(
        // 800 wide: the column gives 8 pixels so that the 624-pixel desk fits;
        // the person list starts as its header.
        LayoutCase{"typical800x600", true, 800, 600, ltrb(4, 30, 632, 596), ltrb(6, 62, 630, 594),
                   ltrb(632, 116, 796, 326), ltrb(632, 326, 796, 348), ltrb(632, 348, 796, 574),
                   ltrb(638, 370, 790, 596), ltrb(558, 34, 582, 58)},
        LayoutCase{"typical1024x768", true, 1024, 768, ltrb(4, 30, 808, 764), ltrb(6, 62, 806, 762),
                   ltrb(808, 126, 1020, 336), ltrb(808, 336, 1020, 490), ltrb(808, 490, 1020, 742),
                   ltrb(814, 512, 1014, 764), ltrb(734, 34, 758, 58)},
        // 1023 × 239 / 1024 = 239; the 624 desk fits beside it.
        LayoutCase{"typical1023x768", true, 1023, 768, ltrb(4, 30, 788, 764), ltrb(6, 62, 786, 762),
                   ltrb(788, 126, 1019, 336), ltrb(788, 336, 1019, 490), ltrb(788, 490, 1019, 742),
                   ltrb(794, 512, 1013, 764), ltrb(714, 34, 738, 58)},
        LayoutCase{"typical1280x768", true, 1280, 768, ltrb(4, 30, 984, 764), ltrb(6, 62, 982, 762),
                   ltrb(984, 126, 1276, 336), ltrb(984, 336, 1276, 490), ltrb(984, 490, 1276, 742),
                   ltrb(990, 512, 1270, 764), ltrb(910, 34, 934, 58)},
        LayoutCase{"typical1281x600", true, 1281, 600, ltrb(4, 30, 935, 596), ltrb(6, 62, 933, 594),
                   ltrb(935, 116, 1277, 326), ltrb(935, 326, 1277, 440), ltrb(935, 440, 1277, 574),
                   ltrb(941, 462, 1271, 596), ltrb(861, 34, 885, 58)},
        // No skin: the chat, counted from below its header, would end 24
        // pixels below the window; it stops at the bottom.
        LayoutCase{"zero1024x768", false, 1024, 768, ltrb(0, 0, 804, 768), ltrb(0, 0, 804, 768),
                   ltrb(804, 0, 1024, 210), ltrb(804, 210, 1024, 402), ltrb(804, 402, 1024, 768),
                   ltrb(804, 426, 1024, 768), ltrb(730, 0, 754, 24)},
        LayoutCase{"zero800x600", false, 800, 600, ltrb(0, 0, 624, 600), ltrb(0, 0, 624, 600),
                   ltrb(624, 0, 800, 210), ltrb(624, 210, 800, 234), ltrb(624, 234, 800, 600),
                   ltrb(624, 258, 800, 600), ltrb(550, 0, 574, 24)}),
    [](const auto& test) { return std::string(test.param.name); });

// There are 20 combinations: skin or none, five widths and two heights. SCOPED_TRACE tags every
// failure with the one it came from.
TEST(LayoutInvariants, EveryScreenKeepsTheDeskWholeAndThePanelsOnScreen) {
    for (bool typical : {false, true})
        for (int width : {800, 1023, 1024, 1280, 1281})
            for (int height : {600, 768}) {
                SCOPED_TRACE(testing::Message()
                             << (typical ? "typical " : "zero ") << width << "x" << height);
                const CTableSkin skin = typical ? typicalSkin(height) : CTableSkin{};
                CPanelState panels = initialPanels(width);
                const QRect client(0, 0, width, height);
                const QSize desk = deskFor(width);
                const CTableLayout layout = layoutTable(
                    skin, {client, rightColumnWidth(width), typical ? 22 : 24, desk}, panels);
                EXPECT_GE(layout.m_play.width(), desk.width());
                // A screen 600 high has no room for the large desk's height,
                // whatever the layout does; the small desk fits.
                if (height >= 768 || desk.height() < 600) {
                    EXPECT_GE(layout.m_play.height(), desk.height());
                }
                for (std::size_t k = 0; k < kPanels; ++k) {
                    EXPECT_GE(layout.m_panels[k].height(), 0) << k;
                    EXPECT_GE(layout.m_components[k].height(), 0) << k;
                    // QRect::bottom() is inclusive on both sides, so a component may reach the
                    // client's last row but not past it.
                    EXPECT_LE(layout.m_components[k].bottom(), client.bottom()) << k;
                }
                // The hot spots and their texts lie in the table area.
                EXPECT_TRUE(layout.m_table.contains(layout.m_settingsClick));
                EXPECT_TRUE(layout.m_table.contains(layout.m_exitClick));
                if (typical) { // and above the play table, where the desk never covers them
                    // With a skin, the exit click area ends at or above the play table's top row.
                    // At 1024 × 768 that is row 57 against 62.
                    EXPECT_LE(layout.m_exitClick.bottom(), layout.m_play.top());
                }
            }
}

TEST(LayoutInvariants, TheLeastWindowShowsTheDeskWholeBesideTheLeastColumn) {
    for (int screen : {800, 1024, 1280}) {
        SCOPED_TRACE(screen);
        const QSize desk = deskFor(screen);
        // The skin is sized for a 600-high screen when the desk is small and for 1024 otherwise.
        // Each desk is thus checked against the skin it would meet.
        const CTableSkin skin = typicalSkin(desk.height() < 600 ? 600 : 1024);
        const QSize least = minimumClientSize(skin, desk);
        // The small desk fits the least frame an 800 × 600 screen allows.
        if (desk.width() < 800) {
            EXPECT_LE(least.width(), 800);
            EXPECT_LE(least.height(), 600);
        }
        CPanelState panels = initialPanels(screen);
        // The client is exactly the least size, so the play table must come out equal to the desk,
        // not just at least as large.
        const CLayoutInput input{QRect(QPoint(0, 0), least), rightColumnWidth(screen), 22, desk};
        const CTableLayout layout = layoutTable(skin, input, panels);
        EXPECT_EQ(layout.m_play.size(), desk);
        EXPECT_EQ(layout.m_nColumnWidth, std::min(kLeastColumnWidth, rightColumnWidth(screen)));
        EXPECT_GT(layout.m_components[kShowBoard].width(), 0);
    }
    // This is the least client for the large desk with the 1024 skin.
    EXPECT_EQ(minimumClientSize(typicalSkin(1024), QSize(800, 600)), QSize(964, 668));
}

TEST(LayoutRegions, HeadersZonesStripAndAdvertFollowThePanels) {
    const CTableSkin skin = typicalSkin(768);
    CPanelState panels = initialPanels(1024);
    const CTableLayout l =
        layoutTable(skin, {QRect(0, 0, 1024, 768), 220, 22, QSize(800, 600)}, panels);
    // In these regions, each panel header is 22 high and starts where its panel starts. Each zone
    // runs from 5 pixels above a panel boundary to 27 below it: 336 − 5 = 331 and 336 + 27 = 363.
    EXPECT_EQ(l.m_advert, ltrb(814, 36, 1014, 126));
    EXPECT_EQ(l.m_column, ltrb(808, 30, 1020, 764));
    EXPECT_EQ(l.m_headers[kShowBoard], ltrb(814, 126, 1014, 148));
    EXPECT_EQ(l.m_headers[kPersonList], ltrb(814, 336, 1014, 358));
    EXPECT_EQ(l.m_components[kShowBoard], ltrb(814, 148, 1014, 336));
    EXPECT_EQ(l.m_components[kPersonList], ltrb(814, 358, 1014, 490));
    EXPECT_EQ(l.m_zones[0], ltrb(808, 331, 1020, 363));
    EXPECT_EQ(l.m_zones[1], ltrb(808, 485, 1020, 517));
    // The column splitter is 6 wide, at the column's left edge. It runs from the show board
    // header's bottom, 148, to the table's bottom, 764.
    EXPECT_EQ(l.m_columnSplitter, ltrb(808, 148, 814, 764));
    // The whole text right of a hot spot answers clicks.
    EXPECT_EQ(l.m_exitClick, ltrb(734, 34, 788, 58));
    // The 66 × 22 buttons end 8 pixels short of the 1024 width: 1024 − 8 − 66 = 950.
    EXPECT_EQ(captionButtonsRect(skin, 1024, QSize(66, 22)), ltrb(950, 0, 1016, 22));
}

// Heights are handed out in panel order from what is available, with the show board capped at 210.
// With 250 that leaves 40 for the person list and 0 for the chat. A negative amount gives zeros,
// and sizePanels still returns true.
TEST(PanelSizing, ShortSpaceNeverGivesANegativeHeight) {
    const struct {
        int available;
        std::array<int, kPanels> heights;
    } cases[] = {{616, {210, 154, 252}}, {250, {210, 40, 0}}, {100, {100, 0, 0}}, {-50, {0, 0, 0}}};
    for (const auto& c : cases) {
        CPanelState panels;
        EXPECT_TRUE(sizePanels(panels, 700, c.available, 22));
        EXPECT_EQ(panels.m_heights, c.heights) << c.available;
    }
}

TEST(PanelSizing, HiddenPanelsTakeTheirHeader) {
    CPanelState panels;
    panels.m_visible = {false, false, true};
    sizePanels(panels, 700, 600, 22);
    // Each hidden panel keeps its 22-pixel header; the visible chat gets 600 − 2 × 22 = 556.
    EXPECT_EQ(panels.m_heights, (std::array<int, kPanels>{22, 22, 556}));
}

// This is the 1024 × 768 setup: a 220 column, a 22 header and the large desk. panels persists
// across LayOut calls, so drags carry over.
class Splitters : public ::testing::Test {
protected:
    CTableLayout LayOut(int height) {
        return layoutTable(skin, {QRect(0, 0, 1024, height), 220, 22, QSize(800, 600)}, panels);
    }
    CTableSkin skin = typicalSkin(768);
    CPanelState panels = initialPanels(1024);
};

TEST_F(Splitters, DraggedHeightsSurviveARelayoutAtTheSameHeightOnly) {
    CTableLayout layout = LayOut(768);
    applyPanelSplitter(panels, layout, 0, 300); // show board 126..300, person list to 490
    // Dragging the first splitter to 300 gives the show board 300 − 126 = 174. The person list
    // gets 490 − 300 = 190, and the chat's 252 is untouched; the total is still 616.
    EXPECT_EQ(panels.m_heights, (std::array<int, kPanels>{174, 190, 252}));
    layout = LayOut(768);
    EXPECT_EQ(layout.m_panels[kPersonList], ltrb(808, 300, 1020, 490));
    layout = LayOut(700); // another height: 210, three twelfths, the rest
    // At 700 high the drag is dropped. The sum, 210 + 137 + 201 = 548, is 68 less than the 616 at
    // 768.
    EXPECT_EQ(panels.m_heights, (std::array<int, kPanels>{210, 137, 201}));
}

TEST_F(Splitters, APanelDraggedBelowItsMinimumIsHidden) {
    const CTableLayout layout = LayOut(768);
    // A show board left 40 high is hidden, while 41 keeps it, so 40 is the largest height that
    // hides it.
    applyPanelSplitter(panels, layout, 0, 126 + 40);
    EXPECT_FALSE(panels.m_visible[kShowBoard]);
    EXPECT_TRUE(panels.m_visible[kPersonList]);
    applyPanelSplitter(panels, layout, 0, 126 + 41);
    EXPECT_TRUE(panels.m_visible[kShowBoard]);

    // The second splitter at 692 leaves the chat 742 − 692 = 50. That hides it; moving the
    // splitter back up to 376 shows the chat again and hides the person list.
    applyPanelSplitter(panels, layout, 1, 742 - 50); // the chat keeps 50 of its 51
    EXPECT_FALSE(panels.m_visible[kChat]);
    applyPanelSplitter(panels, layout, 1, 336 + 40); // person list 40 high
    EXPECT_FALSE(panels.m_visible[kPersonList]);
    EXPECT_TRUE(panels.m_visible[kChat]);
}

TEST_F(Splitters, PanelSplittersStopAtTheirLimits) {
    const QRect client(0, 0, 1024, 768);
    const CTableLayout layout = LayOut(768);
    const CSplitterRange one = panelSplitterRange(layout, 0, 22, client);
    EXPECT_EQ(one.m_nLow, 126);       // the show board keeps 0 or more
    // The first splitter runs from the show board's top, 126, down to 22 above the person list's
    // bottom, 490.
    EXPECT_EQ(one.m_nHigh, 490 - 22); // the person list keeps its header
    const CSplitterRange two = panelSplitterRange(layout, 1, 22, client);
    EXPECT_EQ(two.m_nLow, 336);
    // The second splitter's upper limit is the person list's top, 336. The lower limit keeps the
    // chat 45 above its bottom, 742.
    EXPECT_EQ(two.m_nHigh, 742 - 45);
    // followSplitter clamps to the range. A move of 5 or less, 341 − 336 = 5, keeps the old
    // position; 6 is taken. With a reversed range, 500 over 400, the splitter stays at 336.
    EXPECT_EQ(followSplitter(336, 10, one), 126);
    EXPECT_EQ(followSplitter(336, 900, one), 468);
    EXPECT_EQ(followSplitter(336, 341, one), 336); // steps of 5 or less are ignored
    EXPECT_EQ(followSplitter(336, 342, one), 342);
    EXPECT_EQ(followSplitter(336, 900, {500, 400}), 336);
}

TEST_F(Splitters, TheDragBarStaysOnScreenWhenThePanelsReachBelowIt) {
    // A negative slack pushes the chat's bottom below the window. The range's lower end is then
    // held at 768 − 6 instead of following the panels.
    skin.m_nPanelSlack = -200; // panels 200 pixels taller than the space
    const CTableLayout layout = LayOut(768);
    ASSERT_GT(layout.m_panels[kChat].bottom(), 768);
    EXPECT_EQ(panelSplitterRange(layout, 1, 22, QRect(0, 0, 1024, 768)).m_nHigh, 768 - 6);
}

TEST_F(Splitters, TheColumnKeeps230PixelsAndTheDeskStaysWhole) {
    const CLayoutInput wide{QRect(0, 0, 1280, 1024), 300, 22, QSize(800, 600)};
    const CSplitterRange range = columnSplitterRange(skin, wide);
    // Both ends count from the table area's left margin of 4.
    EXPECT_EQ(range.m_nHigh, 4 + 1280 - 230);
    // The lower end of the column splitter range is margin 4, plus 2, plus the 800 desk, plus 2,
    // which is 808. The upper end leaves a 230-pixel column on the 1280 client, at 1054. Drags to
    // 1200 and 300 clamp to these.
    EXPECT_EQ(range.m_nLow, 4 + 2 + 800 + 2);
    EXPECT_EQ(followSplitter(984, 1200, range), 1054);
    EXPECT_EQ(followSplitter(984, 300, range), 808);
    // At either end the layout gives what the range promised.
    for (int splitter : {range.m_nLow, range.m_nHigh}) {
        CLayoutInput input = wide;
        // columnWidthAt turns a splitter x into a column width. Laid out with it, the table's
        // right edge must land exactly on the splitter.
        input.m_nColumnWidth = columnWidthAt(skin, input.m_client, splitter);
        const CTableLayout layout = layoutTable(skin, input, panels);
        EXPECT_EQ(layout.m_table.x() + layout.m_table.width(), splitter);
        EXPECT_GE(layout.m_play.width(), 800);
        EXPECT_GE(layout.m_nColumnWidth, kMinColumnWidth);
    }
    // 800 wide: no position keeps both, so the splitter stays put.
    const CLayoutInput narrow{QRect(0, 0, 800, 600), 180, 22, QSize(624, 468)};
    // At 800 wide the 230-pixel column and the 624 desk with its margins do not fit together. A
    // drag to 500 therefore leaves the splitter at 620.
    EXPECT_EQ(followSplitter(620, 500, columnSplitterRange(skin, narrow)), 620);
}
