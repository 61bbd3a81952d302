/*
 * Turns the skin's margins, the client rectangle and the panels' state into every rectangle of the
 * table window, and turns splitter drags and header clicks back into that state. layoutTable first
 * lets sizePanels split the column's free height among the three panels. It then stacks the panels
 * under the advert strip and derives the headers, contents, splitter zones and hot spots from
 * them. CPanelState is the only state that outlives a call: applyPanelSplitter and togglePanel
 * change its heights, and the next layoutTable at the same client height keeps them.
 * panelSplitterRange and applyPanelSplitter read the panel rectangles of a layout made by
 * layoutTable.
 */
#include "billiards/tablewnd/TableLayout.h"

#include <algorithm>
#include <cstdlib>

namespace billiards::tablewnd {

namespace {

// The show board's height when it is showing, both at each sizing and as its first size when a
// header click unfolds it.
constexpr int kShowBoardHeight = 210;
constexpr int kZoneReach = 5;      // a splitter zone reaches this far above and below a header
constexpr int kChatKeeps = 45;     // the chat keeps this much under the lower splitter
constexpr int kDragBar = 6;        // the drag bar's thickness
constexpr int kSplitterStep = 5;   // a splitter moves only in steps larger than this
constexpr int kSpotSize = 24;      // the hot spots' icons
constexpr int kExitFromRight = 74; // the exit spot's left, from the table area's right
constexpr int kSettingsOffset = 60;
constexpr int kSpotTextWidth = 30; // the text right of a hot spot, clickable too
constexpr int kCaptionButtonsRight = 8;

// Right and bottom are exclusive edges: ltrb(10, 0, 30, 5) is 20 wide and 5 high, and right() and
// bottom() below give back 30 and 5.
QRect ltrb(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}
// QRect::right() would give one less than this, so every edge here goes through these helpers to
// stay consistent with ltrb.
int right(const QRect& r) {
    return r.x() + r.width();
}
int bottom(const QRect& r) {
    return r.y() + r.height();
}

} // namespace

int rightColumnWidth(int screenWidth) {
    // Worked values: 1280 gives exactly 300 (the formula would give 350), 1920 gives 1920 * 280 /
    // 1024 = 525, 1024 gives 220, 900 gives 210 after integer division, and 800 or less gives 180.
    if (screenWidth == 1280)
        return 300;
    if (screenWidth > 1280)
        return screenWidth * 280 / 1024;
    if (screenWidth >= 1024)
        return 220;
    if (screenWidth > 800)
        return screenWidth * 240 / 1024;
    return 180;
}

QSize minimumClientSize(const CTableSkin& skin, QSize desk) {
    // The inverse of the play table's place in layoutTable.
    return QSize(desk.width() + skin.m_nPlayLeft + skin.m_nPlayRight + kLeastColumnWidth,
                 desk.height() + skin.m_nTableTop + skin.m_nPlayTop + skin.m_nPlayBottom +
                     skin.m_nBottomMargin);
}

CPanelState initialPanels(int screenWidth) {
    CPanelState panels;
    panels.m_visible[kPersonList] = screenWidth > 800;
    return panels;
}

bool sizePanels(CPanelState& panels, int height, int available, int headerHeight) {
    // Heights are kept only when the show board already has a height and the client height is
    // unchanged. A show board sized to 0 because the space was 0 makes every call resize again.
    if (panels.m_heights[kShowBoard] != 0 && height == panels.m_nLastHeight)
        return false;
    panels.m_nLastHeight = height;
    // A new sizing drops the heights that header clicks saved, so an unfold afterwards uses the
    // first sizes.
    panels.m_unfolded = {0, 0, 0};
    // A negative share counts as 0, which makes all three heights 0.
    const int space = std::max(available, 0);
    const int board = panels.m_visible[kShowBoard] ? kShowBoardHeight : headerHeight;
    // Example with a space of 600 and both panels showing: the board gets 210, the list 150 and
    // the chat 240. With a space of 200 the board gets 200, and the list and the chat get 0.
    const int list = panels.m_visible[kPersonList] ? space * 3 / 12 : headerHeight;
    auto& heights = panels.m_heights;
    heights[kShowBoard] = std::clamp(board, 0, space);
    heights[kPersonList] = std::clamp(list, 0, space - heights[kShowBoard]);
    heights[kChat] = space - heights[kShowBoard] - heights[kPersonList];
    return true;
}

CTableLayout layoutTable(const CTableSkin& skin, const CLayoutInput& input, CPanelState& panels) {
    const int x = input.m_client.x();
    const int y = input.m_client.y();
    const int width = input.m_client.width();
    const int height = input.m_client.height();
    const int hh = input.m_nHeaderHeight;
    CTableLayout out;

    out.m_nAvailable = height - skin.m_nPanelSlack - skin.m_nCaptionHeight - skin.m_nAdvertHeight -
                       skin.m_nAdvertGap - skin.m_nBottomMargin;
    // The result is ignored: whether the heights were kept or made anew, the stack below uses
    // panels.m_heights as they now are.
    sizePanels(panels, height, out.m_nAvailable, hh);

    // The table area is as wide as the client minus the column; the column
    // gives way so that the play table holds the desk whole.
    int column = input.m_nColumnWidth;
    // Example: a client 1000 wide, play margins of 10 and 10 and a desk 700 wide let the column be
    // at most 280, however wide it was chosen. A desk too wide for the client shrinks the column
    // to 0.
    if (!input.m_desk.isEmpty())
        column = std::min(column, std::max(0, width - skin.m_nPlayLeft - skin.m_nPlayRight -
                                                  input.m_desk.width()));
    out.m_nColumnWidth = column;

    // The right edge adds m_nTableLeft before subtracting the column, and columnWidthAt inverts
    // exactly this formula.
    out.m_table = ltrb(x + skin.m_nTableLeft, y + skin.m_nTableTop,
                       x + width + skin.m_nTableLeft - column, y + height - skin.m_nBottomMargin);
    const int tableRight = right(out.m_table);
    const int tableBottom = bottom(out.m_table);
    out.m_play = ltrb(out.m_table.x() + skin.m_nPlayLeft, out.m_table.y() + skin.m_nPlayTop,
                      tableRight - skin.m_nPlayRight, tableBottom - skin.m_nPlayBottom);

    const int columnRight = x + width - skin.m_nRightMargin;
    const int advertTop = y + skin.m_nColumnTop + skin.m_nAdvertGap;
    // The panels stack in enum order from just under the advert strip, each as high as its stored
    // height, with the table area's right edge as their left.
    int top = advertTop + skin.m_nAdvertHeight;
    for (std::size_t k = 0; k < kPanels; ++k) {
        out.m_panels[k] = ltrb(tableRight, top, columnRight, top + panels.m_heights[k]);
        top += panels.m_heights[k];
    }
    const QRect& board = out.m_panels[kShowBoard];
    out.m_advert = ltrb(board.x() + skin.m_nColumnInsetLeft, advertTop,
                        columnRight - skin.m_nColumnInsetRight, board.y());
    out.m_column = ltrb(tableRight, y + skin.m_nColumnTop, columnRight, tableBottom);

    for (std::size_t k = 0; k < kPanels; ++k) {
        const QRect& panel = out.m_panels[k];
        const int left = panel.x() + skin.m_nColumnInsetLeft;
        const int rightEdge = right(panel) - skin.m_nColumnInsetRight;
        // Each header is hh high at its panel's top and its content starts right under it.
        // max(end, below) keeps a panel lower than its header at a content height of 0 rather than
        // a negative one.
        out.m_headers[k] = ltrb(left, panel.y(), rightEdge, panel.y() + hh);
        const int below = panel.y() + hh;
        // The chat is as high as its whole panel, counted from below its
        // header; it never reaches past the column's bottom.
        const int end = k == kChat ? std::min(below + panel.height(), tableBottom) : bottom(panel);
        out.m_components[k] = ltrb(left, below, rightEdge, std::max(end, below));
    }
    for (std::size_t z = 0; z < out.m_zones.size(); ++z) {
        // Zone z straddles the border between panel z and panel z + 1, from kZoneReach above the
        // lower panel's top to kZoneReach below its header; with a 20-pixel header it is 30 high.
        const QRect& panel = out.m_panels[z + 1];
        out.m_zones[z] =
            ltrb(panel.x(), panel.y() - kZoneReach, right(panel), panel.y() + hh + kZoneReach);
    }
    out.m_columnSplitter =
        ltrb(tableRight, board.y() + hh, tableRight + skin.m_nColumnInsetLeft, tableBottom);

    // Example: with the table area's right at 1000, the exit icon spans 926 to 950 and its click
    // area reaches 980. The settings icon spans 866 to 890 and its click area reaches 920.
    const int spotTop = y + skin.m_nTableTop + skin.m_nHotSpotTop;
    out.m_exitSpot = QRect(tableRight - kExitFromRight, spotTop, kSpotSize, kSpotSize);
    out.m_settingsSpot = out.m_exitSpot.translated(-kSettingsOffset, 0);
    out.m_exitClick = out.m_exitSpot.adjusted(0, 0, kSpotTextWidth, 0);
    out.m_settingsClick = out.m_settingsSpot.adjusted(0, 0, kSpotTextWidth, 0);
    return out;
}

QRect captionButtonsRect(const CTableSkin& skin, int frameWidth, QSize image) {
    const int rightEdge = frameWidth - kCaptionButtonsRight;
    return ltrb(rightEdge - image.width(), skin.m_nCaptionButtonTop, rightEdge,
                skin.m_nCaptionButtonTop + image.height());
}

CSplitterRange columnSplitterRange(const CTableSkin& skin, const CLayoutInput& input) {
    // The table area starts at its left margin, so both ends count from there.
    const int left = input.m_client.x() + skin.m_nTableLeft;
    const int desk =
        input.m_desk.isEmpty() ? 0 : skin.m_nPlayLeft + input.m_desk.width() + skin.m_nPlayRight;
    // At the high end columnWidthAt gives exactly kMinColumnWidth. At the low end the table area
    // is exactly as wide as the desk plus the play margins. When the client is too narrow for
    // both, low exceeds high and followSplitter holds the splitter still.
    return {left + std::max(desk, 0), left + input.m_client.width() - kMinColumnWidth};
}

int columnWidthAt(const CTableSkin& skin, const QRect& client, int splitter) {
    // The inverse of the table area's right edge in layoutTable: a splitter
    // released where it was leaves the column as it was.
    return client.x() + client.width() + skin.m_nTableLeft - splitter;
}

CSplitterRange panelSplitterRange(const CTableLayout& layout, std::size_t zone, int headerHeight,
                                  const QRect& client) {
    const QRect& upper = layout.m_panels[zone];
    const QRect& lower = layout.m_panels[zone + 1];
    const int keep = zone == 0 ? headerHeight : kChatKeeps;
    // The low end lets the upper panel shrink to 0 but keeps the splitter from going above the
    // client's top. The high end takes the tighter of the lower panel's keep and the drag bar
    // staying inside the client.
    return {std::max(upper.y(), client.y()),
            std::min(bottom(lower) - keep, bottom(client) - kDragBar)};
}

int followSplitter(int current, int pointer, const CSplitterRange& range) {
    if (range.m_nLow > range.m_nHigh)
        return current;
    // The clamp comes before the step test. With current at 100, a pointer at 104 is ignored and
    // one at 106 moves the splitter to 106. With current at 198, high at 200 and the pointer far
    // below, the target 200 is only 2 away, so the splitter stays at 198.
    const int target = std::clamp(pointer, range.m_nLow, range.m_nHigh);
    return std::abs(target - current) > kSplitterStep ? target : current;
}

void applyPanelSplitter(CPanelState& panels, const CTableLayout& layout, std::size_t zone,
                        int position) {
    const std::size_t upper = zone;
    const std::size_t lower = zone + 1;
    // The two panels trade height around the position, so a position inside panelSplitterRange
    // keeps their sum. m_nLastHeight is left alone, so the next layout at the same client height
    // keeps these heights.
    panels.m_heights[upper] = std::max(0, position - layout.m_panels[upper].y());
    panels.m_heights[lower] = std::max(0, bottom(layout.m_panels[lower]) - position);
    for (std::size_t k : {upper, lower})
        panels.m_visible[k] = panels.m_heights[k] >= kPanelHideBelow[k];
}

void togglePanel(CPanelState& panels, std::size_t panel, int headerHeight) {
    // The chat cannot be folded; a click on its header changes nothing.
    if (panel >= kChat)
        return;
    auto& heights = panels.m_heights;
    if (panels.m_visible[panel]) {
        // Fold example: with the board at 210, a header of 20 and the list showing at 150, the
        // board drops to 20 and the list grows to 340. The board's 210 is saved in m_unfolded.
        // When no panel below is showing, the chat takes the height even if it is hidden.
        const int kept = std::min(heights[panel], headerHeight);
        std::size_t taker = kChat;
        for (std::size_t k = panel + 1; k < kPanels; ++k)
            if (panels.m_visible[k]) {
                taker = k;
                break;
            }
        heights[taker] += heights[panel] - kept;
        panels.m_unfolded[panel] = heights[panel];
        heights[panel] = kept;
        panels.m_visible[panel] = false;
        return;
    }
    // The panels' total stands in for the space sizePanels had, so the list's first size matches
    // its sizing as long as nothing has resized since.
    int space = 0;
    for (int h : heights)
        space += h;
    const int first = panel == kShowBoard ? kShowBoardHeight : space * 3 / 12;
    const int wanted = panels.m_unfolded[panel] > headerHeight ? panels.m_unfolded[panel] : first;
    std::array<int, kPanels> grown = heights;
    // Panels below give height nearest first, each only down to its hide limit. Continuing the
    // example, the list gives 190 of its 299 spare pixels and drops back to 150, so the board is
    // 210 again.
    for (std::size_t k = panel + 1; k < kPanels && grown[panel] < wanted; ++k) {
        const int spare = std::max(0, grown[k] - kPanelHideBelow[k]);
        const int take = std::min(spare, wanted - grown[panel]);
        grown[k] -= take;
        grown[panel] += take;
    }
    // When the panel would still be below its own hide limit, nothing changes: the heights, the
    // visibility and the saved height all stay as they were.
    if (grown[panel] < kPanelHideBelow[panel])
        return;
    heights = grown;
    panels.m_visible[panel] = true;
    panels.m_unfolded[panel] = 0;
}

} // namespace billiards::tablewnd
