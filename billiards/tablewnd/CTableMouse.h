#pragma once
// What the pointer does in the table window's own areas (frames, caption,
// header strips, the gaps between the parts): the settings and exit hot
// spots, clicks on the panel headers, the two panel splitters and the
// column splitter, and moving the frame. Plain state over the layout's
// rectangles, so every sequence of presses, moves and releases can be
// checked without a widget; the window only carries out the actions it
// returns and shows the cursor and drag bar it asks for.

#include "billiards/tablewnd/TableLayout.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <cstddef>

namespace billiards::tablewnd {

enum class EDragState : int {
    None = -1,
    BoardHeader = 0, // pressed on the show board's header: a click toggles it
    ListHeader = 1,  // the same for the person list
    SplitterOne = 3, // dragging the splitter under the show board
    SplitterTwo = 4, // dragging the splitter under the person list
    OverOne = 10,    // over the splitter under the show board
    OverTwo = 11,    // over the splitter under the person list
    Column = 14,     // over, or dragging, the column splitter
};

enum class EMouseCursor { Arrow, VerticalResize, HorizontalResize };

struct CMouseAction {
    enum class EKind {
        None,
        OpenSettings,
        ExitTable,
        MoveFrame,
        TogglePanel,   // m_nIndex: the panel
        PanelSplitter, // m_nIndex: the zone (0 under the show board), m_nPosition
        ColumnSplitter // m_nPosition: the table area's new right edge
    };
    EKind m_kind = EKind::None;
    std::size_t m_nIndex = 0;
    int m_nPosition = 0;
};

class CTableMouse {
public:
    // A press this close to a panel's top edge is a press on its header.
    static constexpr int kHeaderReach = 20;
    // The column splitter is caught this far left and right of its strip,
    // and this far above it.
    static constexpr int kColumnReachSide = 50;
    static constexpr int kColumnReachUp = 20;
    // A press that moves further than this is a drag, not a click.
    static constexpr int kClickSlack = 5;
    static constexpr int kDragBar = 6;

    // The regions after a layout; a drag in progress keeps its position.
    void SetLayout(const CTableSkin& skin, const CLayoutInput& input, const CTableLayout& layout);

    CMouseAction Press(QPoint point, bool frameMaximised);
    void Move(QPoint point, bool buttonDown);
    CMouseAction Release(QPoint point);
    // The pointer left the window.
    void Leave();
    // The frame lost the activation or starts moving.
    void ClearPress();

    EDragState State() const { return m_state; }
    EMouseCursor Cursor() const;
    bool Pressed() const { return m_bPressed; }
    // A splitter follows the pointer: the drag bar shows it, the window's
    // background stays as it is.
    bool Dragging() const { return m_bDragging; }
    QRect DragBar() const;

private:
    EDragState Hover(QPoint point) const;
    EDragState HeaderAt(QPoint point) const;
    void StartDrag();

    std::array<QRect, kPanels> m_panels;
    std::array<QRect, 2> m_zones;
    QRect m_columnStrip;
    QRect m_settings, m_exit;
    std::array<CSplitterRange, 2> m_panelRanges;
    CSplitterRange m_columnRange;
    int m_nInsetLeft = 0;
    int m_nInsetRight = 0;

    EDragState m_state = EDragState::None;
    EDragState m_armed = EDragState::None; // the splitter under the press
    bool m_bPressed = false;
    bool m_bMoved = false; // the press moved further than a click
    bool m_bDragging = false;
    QPoint m_press;
    int m_nPosition = 0; // the dragged splitter's top, or the column's left
    int m_nStart = 0;    // where it was when the drag began
};

} // namespace billiards::tablewnd
