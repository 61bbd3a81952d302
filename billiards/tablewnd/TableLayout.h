#pragma once
// Where the table window puts its regions: the table area with the play
// table, the right column with the advertising strip and the three panels,
// their header strips, the splitters and the two hot spots. Pure functions
// over the skin's numbers and the panels' state, so the window only applies
// the rectangles they give.

#include "billiards/tablewnd/CTableSkin.h"

#include <QRect>
#include <QSize>
#include <array>
#include <cstddef>

namespace billiards::tablewnd {

enum EPanel : std::size_t { kShowBoard = 0, kPersonList = 1, kChat = 2 };
inline constexpr std::size_t kPanels = 3;

// A right column narrower than this cannot be dragged to.
inline constexpr int kMinColumnWidth = 230;
// A panel dragged lower than this is hidden (show board, person list, chat).
inline constexpr std::array<int, kPanels> kPanelHideBelow = {41, 41, 51};

// The right column's width on a screen `screenWidth` wide.
int rightColumnWidth(int screenWidth);

// A window made smaller leaves the right column at least this wide: the
// avatar board, the person list and the chat stay usable beside the desk.
inline constexpr int kLeastColumnWidth = 160;
// The least client area that shows `desk` whole beside a right column of
// kLeastColumnWidth: the desk keeps the size it was made with, so the
// window may not be made smaller than that.
QSize minimumClientSize(const CTableSkin& skin, QSize desk);

// Which panels show and how high they are; kept by the window between
// layouts so that splitter positions survive a relayout at the same height.
struct CPanelState {
    std::array<bool, kPanels> m_visible = {true, true, true};
    std::array<int, kPanels> m_heights = {0, 0, 0};  // 0: not sized yet
    int m_nLastHeight = -1;                          // client height of the last sizing
    std::array<int, kPanels> m_unfolded = {0, 0, 0}; // height before a header click folded it
};
// All panels showing, except the person list on screens at most 800 wide.
CPanelState initialPanels(int screenWidth);

// Sizes the panels for a client `height` with `available` pixels for them.
// At the height of the last sizing the heights stay; otherwise the show
// board gets 210, the person list three twelfths and the chat the rest (a
// hidden panel its header). No height goes below 0: when the space is short
// the chat gives first, then the person list. Returns whether it resized.
bool sizePanels(CPanelState& panels, int height, int available, int headerHeight);

struct CLayoutInput {
    QRect m_client;         // the table window's client area
    int m_nColumnWidth = 0; // the right column's width as chosen
    int m_nHeaderHeight = 0;
    QSize m_desk; // the desk the play table must hold whole (empty: any)
};

struct CTableLayout {
    int m_nAvailable = 0;   // the panels' share of the height
    int m_nColumnWidth = 0; // as laid out: narrower than chosen when the desk needs it
    QRect m_table;          // table area (frame set B)
    QRect m_play;           // the play table in it
    QRect m_column;         // the right column's frame (set C)
    QRect m_advert;
    std::array<QRect, kPanels> m_panels;
    std::array<QRect, kPanels> m_headers;
    std::array<QRect, kPanels> m_components; // show board, person list, chat
    std::array<QRect, 2> m_zones;            // splitter under the show board, under the person list
    QRect m_columnSplitter;
    QRect m_settingsSpot, m_exitSpot;   // where their icons are
    QRect m_settingsClick, m_exitClick; // what a click hits: the spot and its text
};

// Computes every region; sizes the panels first (see sizePanels).
CTableLayout layoutTable(const CTableSkin& skin, const CLayoutInput& input, CPanelState& panels);

// The caption buttons' bar for a frame `frameWidth` wide and images of `image`.
QRect captionButtonsRect(const CTableSkin& skin, int frameWidth, QSize image);

// A splitter's allowed positions (its top, or the vertical one's left).
struct CSplitterRange {
    int m_nLow = 0;
    int m_nHigh = 0;
};
// The vertical splitter (the table area's right edge): the right column keeps
// kMinColumnWidth, and the play table keeps room for the desk.
CSplitterRange columnSplitterRange(const CTableSkin& skin, const CLayoutInput& input);
// The column width that puts the table area's right edge at `splitter`.
int columnWidthAt(const CTableSkin& skin, const QRect& client, int splitter);
// Splitter `zone` (0 under the show board, 1 under the person list): the
// panels on either side keep a height of 0 or more, the panel below a header
// height (zone 0) or 45 pixels (zone 1), and the 6-pixel drag bar stays in
// the client area.
CSplitterRange panelSplitterRange(const CTableLayout& layout, std::size_t zone, int headerHeight,
                                  const QRect& client);
// Where a dragged splitter goes for a pointer at `pointer`: it follows in
// steps of more than 5 pixels and stops at the ends of `range`. An empty
// range holds it where it is.
int followSplitter(int current, int pointer, const CSplitterRange& range);

// A panel splitter released at `position`: the panels on either side take
// their new heights and are hidden when lower than kPanelHideBelow.
void applyPanelSplitter(CPanelState& panels, const CTableLayout& layout, std::size_t zone,
                        int position);

// A click on the header of `panel` (show board or person list). A showing
// panel collapses to its header and the first showing panel below it takes
// the height freed (the chat when none shows). A collapsed one grows back to
// the height it had before (its first size, 210 or three twelfths of the
// panels' space, when the panels were sized since or it was hidden by a
// splitter), taking the height from the panels below, nearest first, as far
// as each stays above its hiding limit; so folding and unfolding in reverse
// order gives every panel its height back. It stays collapsed when the
// panels below have nothing to give.
void togglePanel(CPanelState& panels, std::size_t panel, int headerHeight);

} // namespace billiards::tablewnd
