// The pointer in the table window's own areas as sequences of presses,
// moves and releases, and what each ends in: the drag state and cursor on
// the way, the action at the end. The regions are those of a 1280 × 1024
// screen with the shipped skin's numbers:
//   panels   show board 126..336, person list 336..554, chat 554..998,
//            x 984..1276 (headers and parts 990..1270)
//   zones    under the show board 331..363, under the person list 549..581
//   column   splitter strip x 984..990 from 148 down, caught from 934 to
//            1040 and from 128
//   spots    settings (850, 34), exit (910, 34), 24 square; clicks reach
//            30 further right

#include "billiards/tablewnd/CFrameDrag.h"
#include "billiards/tablewnd/CTableMouse.h"

#include "tests/billiards/tablewnd/TypicalSkin.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace billiards::tablewnd;
using billiards::tablewnd::testskin::typicalSkin;

namespace {

using K = CMouseAction::EKind;

// One step of a pointer sequence.
struct Step {
    // Drag is a Move with the button held, Activate ends the press through ClearPress, and the
    // loop ignores the point of Leave and Activate steps, so those are written with an empty
    // point.
    enum { Press, Move, Drag, Release, Leave, Activate } what;
    QPoint at;
};

// One named pointer sequence and what it must end in. The cursor, state and drag bar are checked
// just before each Release, so cases with no release (the hot spots) leave them unchecked.
struct MouseCase {
    const char* name;
    bool maximised;
    std::vector<Step> steps;
    EDragState stateBeforeRelease; // after the last step before the release
    EMouseCursor cursor;
    // The rectangle DragBar reports just before the release. It is an empty QRect when nothing was
    // dragged far enough, as in a header click or ColumnClickIsNoDrag.
    QRect dragBar;
    K action; // of the press or the release, whichever acted
    // Compared only when the action is TogglePanel or PanelSplitter; every other case leaves it 0.
    std::size_t index;
    // Compared only for PanelSplitter and ColumnSplitter, where it is the y or x the splitter was
    // released at.
    int position;
};

// The four builders make a Step at (x, y). hover and drag differ only in the button flag the loop
// passes to Move.
Step press(int x, int y) {
    return {Step::Press, {x, y}};
}
Step hover(int x, int y) {
    return {Step::Move, {x, y}};
}
Step drag(int x, int y) {
    return {Step::Drag, {x, y}};
}
Step release(int x, int y) {
    return {Step::Release, {x, y}};
}

// Each case runs on a fresh mouse laid out for the whole 1280 × 1024 screen at the panels' initial
// heights.
class MouseCases : public ::testing::TestWithParam<MouseCase> {
protected:
    void SetUp() override {
        // The input has the same shape PanelToggle::LayOut builds: the screen, a column width (300
        // here, rightColumnWidth there), the 22 that folded panels keep, and an 800 × 600 desk.
        const CLayoutInput input{QRect(0, 0, 1280, 1024), 300, 22, QSize(800, 600)};
        // The order matters. layoutTable reads the panel state and also writes back into it, as
        // the PanelToggle tests show. SetLayout then needs the finished layout.
        panels = initialPanels(1280);
        layout = layoutTable(skin, input, panels);
        mouse.SetLayout(skin, input, layout);
    }
    CTableSkin skin = typicalSkin();
    CPanelState panels;
    CTableLayout layout;
    // Handles every Press, Move, Release, Leave and ClearPress of the case, in order, and keeps
    // the drag state between them.
    CTableMouse mouse;
};

// Replays the steps in order. last keeps the latest non-None action from a Press or a Release, so
// a hot-spot press still counts when nothing follows it, and a header press that returned nothing
// is judged by its release.
TEST_P(MouseCases, SequenceEndsInItsAction) {
    const MouseCase& c = GetParam();
    CMouseAction last;
    for (const Step& step : c.steps) {
        switch (step.what) {
        case Step::Press:
            // The maximised flag decides whether a press on the caption yields MoveFrame: the two
            // caption cases differ only in this flag.
            if (CMouseAction a = mouse.Press(step.at, c.maximised); a.m_kind != K::None)
                last = a;
            break;
        case Step::Move:
            mouse.Move(step.at, false);
            break;
        case Step::Drag:
            mouse.Move(step.at, true);
            break;
        case Step::Release:
            // These three checks run at each Release, before it is handled, because the release
            // itself resets them.
            EXPECT_EQ(mouse.State(), c.stateBeforeRelease);
            EXPECT_EQ(mouse.Cursor(), c.cursor);
            EXPECT_EQ(mouse.DragBar(), c.dragBar);
            if (CMouseAction a = mouse.Release(step.at); a.m_kind != K::None)
                last = a;
            // Every release, whatever the case, must leave the mouse with no drag state and not
            // dragging.
            EXPECT_EQ(mouse.State(), EDragState::None);
            EXPECT_FALSE(mouse.Dragging());
            break;
        case Step::Leave:
            mouse.Leave();
            break;
        case Step::Activate:
            mouse.ClearPress();
            break;
        }
    }
    EXPECT_EQ(last.m_kind, c.action);
    // Cases that act elsewhere carry 0 here, so the check is skipped for them.
    if (c.action == K::TogglePanel || c.action == K::PanelSplitter) {
        EXPECT_EQ(last.m_nIndex, c.index);
    }
    if (c.action == K::PanelSplitter || c.action == K::ColumnSplitter) {
        EXPECT_EQ(last.m_nPosition, c.position);
    }
}

using D = EDragState;
using C = EMouseCursor;

// Each case's name becomes its test's name. The expected numbers follow from the region table at
// the top. SplitterOne stops at the show board's top, 126, and at 554 - 22 = 532, which leaves the
// list its header. SplitterTwo stops at 998 - 45 = 953. In SplitterTwoStepsOfFiveAreIgnored the
// bar stays at 570 after the further 4-pixel move to 574. The column's bar runs from 148 down, 872
// high.
INSTANTIATE_TEST_SUITE_P(
    Pointer, MouseCases,
    ::testing::Values(
        // Hovering sets the state and the cursor; nothing acts.
        MouseCase{"OverSplitterOne",
                  true,
                  {hover(1100, 340), release(1100, 340)},
                  D::OverOne,
                  C::VerticalResize,
                  {},
                  K::None,
                  0,
                  0},
        MouseCase{"OverSplitterTwo",
                  true,
                  {hover(1100, 560), release(1100, 560)},
                  D::OverTwo,
                  C::VerticalResize,
                  {},
                  K::None,
                  0,
                  0},
        MouseCase{"OverColumnWidened",
                  true,
                  {hover(940, 700), release(940, 700)},
                  D::Column,
                  C::HorizontalResize,
                  {},
                  K::None,
                  0,
                  0},
        MouseCase{"OverColumnAboveTheStrip",
                  true,
                  {hover(987, 130), release(987, 130)},
                  D::Column,
                  C::HorizontalResize,
                  {},
                  K::None,
                  0,
                  0},
        MouseCase{"OverNothing",
                  true,
                  {hover(500, 10), release(500, 10)},
                  D::None,
                  C::Arrow,
                  {},
                  K::None,
                  0,
                  0},
        // Header clicks toggle their panel; a press that moved does not.
        MouseCase{"BoardHeaderClick",
                  true,
                  {press(1100, 130), release(1100, 130)},
                  D::BoardHeader,
                  C::Arrow,
                  {},
                  K::TogglePanel,
                  kShowBoard,
                  0},
        MouseCase{"BoardHeaderFromAbove",
                  true,
                  {press(1100, 108), release(1100, 108)},
                  D::BoardHeader,
                  C::Arrow,
                  {},
                  K::TogglePanel,
                  kShowBoard,
                  0},
        MouseCase{"BoardHeaderMoved",
                  true,
                  {press(1100, 130), drag(1100, 140), release(1100, 140)},
                  D::BoardHeader,
                  C::Arrow,
                  {},
                  K::None,
                  0,
                  0},
        MouseCase{"ListHeaderClickInTheZone",
                  true,
                  {hover(1100, 340), press(1100, 340), drag(1102, 342), release(1102, 342)},
                  D::ListHeader,
                  C::VerticalResize,
                  {},
                  K::TogglePanel,
                  kPersonList,
                  0},
        MouseCase{"ChatHeaderIsNoToggle",
                  true,
                  {press(1100, 560), release(1100, 560)},
                  D::OverTwo,
                  C::VerticalResize,
                  {},
                  K::None,
                  0,
                  0},
        // Dragging a list header moves the splitter above it.
        MouseCase{"SplitterOneDragged",
                  true,
                  {hover(1100, 340), press(1100, 340), drag(1100, 400), release(1100, 400)},
                  D::SplitterOne,
                  C::VerticalResize,
                  QRect(990, 400, 280, 6),
                  K::PanelSplitter,
                  0,
                  400},
        MouseCase{"SplitterOneStopsAtTheShowBoardTop",
                  true,
                  {press(1100, 340), drag(1100, 10), release(1100, 10)},
                  D::SplitterOne,
                  C::VerticalResize,
                  QRect(990, 126, 280, 6),
                  K::PanelSplitter,
                  0,
                  126},
        MouseCase{"SplitterOneLeavesTheListItsHeader",
                  true,
                  {press(1100, 340), drag(1100, 1000), release(1100, 1000)},
                  D::SplitterOne,
                  C::VerticalResize,
                  QRect(990, 554 - 22, 280, 6),
                  K::PanelSplitter,
                  0,
                  532},
        MouseCase{"SplitterTwoLeavesTheChat45",
                  true,
                  {press(1100, 560), drag(1100, 2000), release(1100, 2000)},
                  D::SplitterTwo,
                  C::VerticalResize,
                  QRect(990, 998 - 45, 280, 6),
                  K::PanelSplitter,
                  1,
                  953},
        MouseCase{"SplitterTwoStepsOfFiveAreIgnored",
                  true,
                  {press(1100, 560), drag(1100, 570), drag(1100, 574), release(1100, 574)},
                  D::SplitterTwo,
                  C::VerticalResize,
                  QRect(990, 570, 280, 6),
                  K::PanelSplitter,
                  1,
                  570},
        // The column keeps 230 pixels and the desk keeps its 800.
        MouseCase{"ColumnKeeps230",
                  true,
                  {press(987, 700), drag(1200, 700), release(1200, 700)},
                  D::Column,
                  C::HorizontalResize,
                  QRect(1054, 148, 6, 872),
                  K::ColumnSplitter,
                  0,
                  1054},
        MouseCase{"ColumnLeavesTheDeskWhole",
                  true,
                  {press(987, 700), drag(300, 700), release(300, 700)},
                  D::Column,
                  C::HorizontalResize,
                  QRect(808, 148, 6, 872),
                  K::ColumnSplitter,
                  0,
                  808},
        MouseCase{"ColumnDraggedBackIsNoChange",
                  true,
                  {press(987, 700), drag(1100, 700), drag(984, 700), release(984, 700)},
                  D::Column,
                  C::HorizontalResize,
                  QRect(984, 148, 6, 872),
                  K::None,
                  0,
                  0},
        MouseCase{"ColumnClickIsNoDrag",
                  true,
                  {press(987, 700), drag(990, 700), release(990, 700)},
                  D::Column,
                  C::HorizontalResize,
                  {},
                  K::None,
                  0,
                  0},
        // The hot spots act on the press, their texts included.
        MouseCase{
            "SettingsIcon", false, {press(860, 40)}, D::None, C::Arrow, {}, K::OpenSettings, 0, 0},
        MouseCase{
            "SettingsText", false, {press(900, 40)}, D::None, C::Arrow, {}, K::OpenSettings, 0, 0},
        MouseCase{"ExitText", false, {press(963, 57)}, D::None, C::Arrow, {}, K::ExitTable, 0, 0},
        // Anything else moves the frame, unless it is maximised.
        MouseCase{"CaptionMovesTheFrame",
                  false,
                  {press(500, 10), release(500, 10)},
                  D::None,
                  C::Arrow,
                  {},
                  K::MoveFrame,
                  0,
                  0},
        MouseCase{"CaptionOfAMaximisedFrame",
                  true,
                  {press(500, 10), release(500, 10)},
                  D::None,
                  C::Arrow,
                  {},
                  K::None,
                  0,
                  0},
        // Leaving the window, or the frame's activation, ends the press.
        MouseCase{"LeaveEndsAHeaderClick",
                  true,
                  {press(1100, 130), {Step::Leave, {}}, release(1100, 130)},
                  D::None,
                  C::Arrow,
                  {},
                  K::None,
                  0,
                  0},
        MouseCase{"LeaveEndsADrag",
                  true,
                  {press(1100, 340),
                   drag(1100, 400),
                   {Step::Leave, {}},
                   drag(1100, 450),
                   release(1100, 450)},
                  D::None,
                  C::Arrow,
                  {},
                  K::None,
                  0,
                  0},
        MouseCase{"ActivationEndsAPress",
                  true,
                  {press(987, 700), {Step::Activate, {}}, drag(1200, 700), release(1200, 700)},
                  D::None,
                  C::Arrow,
                  {},
                  K::None,
                  0,
                  0}),
    [](const auto& p) { return std::string(p.param.name); });

// The toggles on the real panel heights: where the height goes and comes
// from, and what a relayout keeps.
class PanelToggle : public ::testing::Test {
protected:
    // Lays out a screen of the given size and writes the result into panels. The desk is 800 × 600
    // from a width of 1024 up and 624 × 468 below it, and the column width comes from
    // rightColumnWidth.
    CTableLayout LayOut(int width, int height) {
        return layoutTable(skin,
                           {QRect(0, 0, width, height), rightColumnWidth(width), 22,
                            width >= 1024 ? QSize(800, 600) : QSize(624, 468)},
                           panels);
    }
    using H = std::array<int, kPanels>;
    CTableSkin skin = typicalSkin();
    // Shared with layoutTable, which sizes it afresh at each new height. The tests then fold and
    // unfold it directly with togglePanel.
    CPanelState panels = initialPanels(1280);
};

TEST_F(PanelToggle, CollapsedHeightGoesToTheNextShowingPanelAndComesBack) {
    LayOut(1280, 1024);
    // 210 + 218 + 444 = 872, the column height below 148. Every toggle below keeps that sum.
    ASSERT_EQ(panels.m_heights, (H{210, 218, 444}));
    togglePanel(panels, kShowBoard, 22);
    // Folding the board to 22 hands its other 188 to the list below it: 218 + 188 = 406.
    EXPECT_EQ(panels.m_heights, (H{22, 406, 444}));
    EXPECT_FALSE(panels.m_visible[kShowBoard]);
    togglePanel(panels, kShowBoard, 22);
    // Unfolding takes the 188 back from the list, so the start is restored exactly.
    EXPECT_EQ(panels.m_heights, (H{210, 218, 444}));
    EXPECT_TRUE(panels.m_visible[kShowBoard]);

    togglePanel(panels, kPersonList, 22);
    // The list gives its 218 - 22 = 196 to the chat: 444 + 196 = 640.
    EXPECT_EQ(panels.m_heights, (H{210, 22, 640}));
    // The person list is folded: the show board's height goes to the chat.
    togglePanel(panels, kShowBoard, 22);
    // The list below the board is folded, so the board's 188 passes over it to the chat: 640 + 188
    // = 828.
    EXPECT_EQ(panels.m_heights, (H{22, 22, 828}));
    togglePanel(panels, kPersonList, 22);
    // The list gets its 218 back from the chat: 828 - 196 = 632. The board stays folded.
    EXPECT_EQ(panels.m_heights, (H{22, 218, 632}));
    EXPECT_TRUE(panels.m_visible[kPersonList]);
    togglePanel(panels, kChat, 22); // the chat has no toggle
    // Toggling the chat changes neither a height nor a visible flag.
    EXPECT_EQ(panels.m_heights, (H{22, 218, 632}));
}

TEST_F(PanelToggle, UnfoldingInReverseOrderGivesEveryHeightBack) {
    LayOut(1280, 1024);
    const H start = panels.m_heights;
    togglePanel(panels, kShowBoard, 22);
    togglePanel(panels, kPersonList, 22); // the list folds with the board's height
    // The list had 406 while the board was folded, so it gives 406 - 22 = 384 to the chat: 444 +
    // 384 = 828.
    EXPECT_EQ(panels.m_heights, (H{22, 22, 828}));
    togglePanel(panels, kPersonList, 22);
    // The list takes its 384 back from the chat, which returns to 444.
    EXPECT_EQ(panels.m_heights, (H{22, 406, 444}));
    togglePanel(panels, kShowBoard, 22);
    EXPECT_EQ(panels.m_heights, start);
    // Out of order the chat gives what the folded list cannot.
    togglePanel(panels, kShowBoard, 22);
    togglePanel(panels, kPersonList, 22);
    togglePanel(panels, kShowBoard, 22);
    // With the list folded, the board's 188 comes from the chat: 828 - 188 = 640.
    EXPECT_EQ(panels.m_heights, (H{210, 22, 640}));
    togglePanel(panels, kPersonList, 22);
    // The list comes back at 406, the height it had when folded, and the chat pays all 384: 640 -
    // 384 = 256.
    EXPECT_EQ(panels.m_heights, (H{210, 406, 256}));
}

TEST_F(PanelToggle, SurvivesARelayoutAtTheSameHeightOnly) {
    LayOut(1280, 1024);
    togglePanel(panels, kShowBoard, 22);
    const CTableLayout same = LayOut(1280, 1024);
    // A layout at the same screen height keeps the folded board at 22, so the list now starts at
    // 126 + 22 = 148.
    EXPECT_EQ(same.m_panels[kShowBoard].height(), 22);
    EXPECT_EQ(same.m_panels[kPersonList].top(), 126 + 22);
    LayOut(1280, 1000); // a new height sizes afresh; the show board stays folded
    EXPECT_EQ(panels.m_heights[kShowBoard], 22);
    // At 1000 high the list is sized anew: (1000 - 152) * 3 / 12 = 212. The folded board keeps its
    // 22.
    EXPECT_EQ(panels.m_heights[kPersonList], (1000 - 152) * 3 / 12);
}

TEST_F(PanelToggle, ExpandingTakesOnlyWhatThePanelsBelowCanSpare) {
    panels = initialPanels(800);
    skin.m_nAdvertHeight = 80;                   // a screen 600 high
    const CTableLayout small = LayOut(800, 600); // the person list starts folded
    // 458 = 210 + 22 + 226, the three starting heights asserted next.
    EXPECT_EQ(small.m_nAvailable, 458);
    ASSERT_EQ(panels.m_heights, (H{210, 22, 226}));
    togglePanel(panels, kPersonList, 22);
    // The chat gives 226 - 134 = 92, so the list unfolds at 22 + 92 = 114, not at a full height.
    EXPECT_EQ(panels.m_heights, (H{210, 114, 134}));

    panels.m_heights = {210, 22, 60};
    panels.m_visible = {true, false, true};
    togglePanel(panels, kPersonList, 22); // 9 to spare: not enough to show it
    // A refused unfold changes no height and leaves the panel's visible flag false.
    EXPECT_EQ(panels.m_heights, (H{210, 22, 60}));
    EXPECT_FALSE(panels.m_visible[kPersonList]);
}

// Runs the whole path: a splitter drag through CTableMouse, the action applied to the panels, and
// a fresh layout from them.
TEST(MouseAndSplitters, ASplitterReleasedLowHidesThePanelAboveIt) {
    const CTableSkin skin = typicalSkin();
    const CLayoutInput input{QRect(0, 0, 1280, 1024), 300, 22, QSize(800, 600)};
    CPanelState panels = initialPanels(1280);
    CTableLayout layout = layoutTable(skin, input, panels);
    CTableMouse mouse;
    mouse.SetLayout(skin, input, layout);
    // The press at y 340 falls in the zone under the show board, so the drag moves splitter one.
    mouse.Press({1100, 340}, true);
    // 126 + 40 = 166 lies 40 pixels below the show board's top.
    mouse.Move({1100, 126 + 40}, true);
    const CMouseAction action = mouse.Release({1100, 126 + 40});
    ASSERT_EQ(action.m_kind, K::PanelSplitter);
    // Applying the release at 166 hides the show board rather than leaving it 40 high. The list
    // stays visible.
    applyPanelSplitter(panels, layout, action.m_nIndex, action.m_nPosition);
    EXPECT_FALSE(panels.m_visible[kShowBoard]);
    EXPECT_TRUE(panels.m_visible[kPersonList]);
    layout = layoutTable(skin, input, panels);
    // After the relayout the list starts where the splitter was released.
    EXPECT_EQ(layout.m_panels[kPersonList].top(), 166);
}

// The frame follows the pointer exactly, however the moves come, and a
// drag back brings it back.
TEST(FrameDrag, TheFrameMovesByWhatThePointerMoved) {
    // Start takes the pointer and the frame's position. To returns the frame moved by the
    // pointer's offset from the start: (405, 28) is 5 and 3 further, so the frame goes from (10,
    // 10) to (15, 13).
    CFrameDrag drag;
    EXPECT_FALSE(drag.Active());
    drag.Start({400, 25}, {10, 10});
    ASSERT_TRUE(drag.Active());
    // A repeated point gives the same frame again, so each result depends only on the start and
    // not on earlier moves. Nothing is clamped: 100 and 20 back from the start gives (-90, -10).
    const std::pair<QPoint, QPoint> steps[] = {
        {{405, 28}, {15, 13}},  {{450, 55}, {60, 40}}, {{450, 55}, {60, 40}}, // a repeated move
        {{300, 5}, {-90, -10}}, // past the screen's edge
        {{400, 25}, {10, 10}},  // back where it began
    };
    for (const auto& [pointer, frame] : steps)
        EXPECT_EQ(drag.To(pointer), frame) << pointer.x() << "," << pointer.y();
    drag.Stop();
    // After Stop the drag reports inactive, as it did before Start.
    EXPECT_FALSE(drag.Active());
}

} // namespace
