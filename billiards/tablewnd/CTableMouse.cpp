/*
 * Turns pointer presses, moves and releases over the table window's chrome into actions. SetLayout
 * copies the layout's rectangles and splitter ranges. Press records the press and arms a splitter
 * or header under it. Move starts a drag once the pointer passes the click slack along the
 * splitter's axis, then keeps the position in range through followSplitter. Release turns the
 * finished press into a splitter move, a panel toggle or no action, and then resets all press
 * state through Leave. Cursor and DragBar read the same state for the window to show.
 */
#include "billiards/tablewnd/CTableMouse.h"

#include <cstdlib>

namespace billiards::tablewnd {

namespace {

// Only the hover states can be armed as a splitter; the drag states are not counted.
bool isSplitterHover(EDragState s) {
    return s == EDragState::OverOne || s == EDragState::OverTwo || s == EDragState::Column;
}

// The second splitter's hover and drag states give zone 1, and every other state, Column included,
// gives zone 0.
std::size_t zoneOf(EDragState s) {
    return s == EDragState::OverTwo || s == EDragState::SplitterTwo ? 1 : 0;
}

} // namespace

void CTableMouse::SetLayout(const CTableSkin& skin, const CLayoutInput& input,
                            const CTableLayout& layout) {
    m_panels = layout.m_panels;
    m_zones = layout.m_zones;
    m_columnStrip = layout.m_columnSplitter;
    m_settings = layout.m_settingsClick;
    m_exit = layout.m_exitClick;
    for (std::size_t z = 0; z < m_panelRanges.size(); ++z)
        m_panelRanges[z] = panelSplitterRange(layout, z, input.m_nHeaderHeight, input.m_client);
    m_columnRange = columnSplitterRange(skin, input);
    m_nInsetLeft = skin.m_nColumnInsetLeft;
    m_nInsetRight = skin.m_nColumnInsetRight;
}

EDragState CTableMouse::Hover(QPoint point) const {
    // The zones are tested before the column strip, so where they overlap the panel splitter wins.
    if (m_zones[0].contains(point))
        return EDragState::OverOne;
    if (m_zones[1].contains(point))
        return EDragState::OverTwo;
    // The strip is widened 50 pixels left and right and 20 upward, but not downward.
    if (m_columnStrip.adjusted(-kColumnReachSide, -kColumnReachUp, kColumnReachSide, 0)
            .contains(point))
        return EDragState::Column;
    return EDragState::None;
}

EDragState CTableMouse::HeaderAt(QPoint point) const {
    // The nearer of the two top edges when both are in reach (a collapsed
    // show board puts them a header apart).
    EDragState best = EDragState::None;
    // Starting one past the reach lets a distance of exactly 20 count, while 21 does not.
    int bestDistance = kHeaderReach + 1;
    for (std::size_t k : {kShowBoard, kPersonList}) {
        const QRect& panel = m_panels[k];
        // Only points within the panel's x span count, and the distance to the top edge may be
        // above or below it.
        if (point.x() < panel.left() || point.x() > panel.right())
            continue;
        const int distance = std::abs(point.y() - panel.top());
        // Strict less-than keeps the show board on a tie, since it is checked first. For example,
        // with tops at 100 and 130 and a point at y 112, the distances are 12 and 18, so the board
        // wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k == kShowBoard ? EDragState::BoardHeader : EDragState::ListHeader;
        }
    }
    return best;
}

CMouseAction CTableMouse::Press(QPoint point, bool frameMaximised) {
    using K = CMouseAction::EKind;
    // The hot spots come before anything else and record no press.
    if (m_settings.contains(point))
        return {K::OpenSettings};
    if (m_exit.contains(point))
        return {K::ExitTable};
    m_bPressed = true;
    m_bMoved = false;
    m_bDragging = false;
    m_press = point;
    const EDragState hover = Hover(point);
    m_armed = isSplitterHover(hover) ? hover : EDragState::None;
    const EDragState header = HeaderAt(point);
    // A header takes the state ahead of a splitter, but m_armed still holds the splitter, so
    // moving far enough from a header can start a drag.
    m_state = header != EDragState::None ? header : m_armed;
    // When the frame is maximised, a press over nothing returns no action instead of moving the
    // frame, and the press stays recorded.
    if (m_state != EDragState::None || frameMaximised)
        return {};
    // Nothing of the window's own is under the press: it moves the frame,
    // which ends the press.
    ClearPress();
    return {K::MoveFrame};
}

void CTableMouse::StartDrag() {
    m_bDragging = true;
    if (m_armed == EDragState::Column) {
        m_state = EDragState::Column;
        // The position and the start both begin at the splitter's current edge, so a release
        // without movement is seen as unchanged.
        m_nPosition = m_nStart = m_columnStrip.left();
        return;
    }
    const std::size_t zone = zoneOf(m_armed);
    m_state = zone == 0 ? EDragState::SplitterOne : EDragState::SplitterTwo;
    // Zone z's splitter is the top edge of panel z+1, so zone 0 drags the top of panel 1.
    m_nPosition = m_nStart = m_panels[zone + 1].top();
}

void CTableMouse::Move(QPoint point, bool buttonDown) {
    // Without a button or a recorded press this is a hover, and the state follows the pointer.
    if (!buttonDown || !m_bPressed) {
        m_state = Hover(point);
        return;
    }
    const QPoint moved = point - m_press;
    if (!m_bDragging) {
        // Only motion along the splitter's axis starts a drag. For example, with OverOne armed and
        // a move of (8,3), 3 is not over 5, so no drag starts, but the Manhattan length of 11
        // marks the press as moved.
        const int along = m_armed == EDragState::Column ? moved.x() : moved.y();
        if (m_armed != EDragState::None && std::abs(along) > kClickSlack)
            StartDrag();
        else if (moved.manhattanLength() > kClickSlack)
            m_bMoved = true;
    }
    if (!m_bDragging)
        return;
    // Once dragging, every move counts as moved. followSplitter gets the previous position, the
    // pointer's coordinate on that axis and that splitter's range.
    m_bMoved = true;
    if (m_state == EDragState::Column)
        m_nPosition = followSplitter(m_nPosition, point.x(), m_columnRange);
    else
        m_nPosition = followSplitter(m_nPosition, point.y(), m_panelRanges[zoneOf(m_state)]);
}

CMouseAction CTableMouse::Release(QPoint) {
    using K = CMouseAction::EKind;
    CMouseAction action;
    // A drag that ends where it began changes nothing.
    if (m_bPressed && !(m_bDragging && m_nPosition == m_nStart)) {
        if (m_bDragging && m_state == EDragState::Column)
            action = {K::ColumnSplitter, 0, m_nPosition};
        else if (m_bDragging)
            action = {K::PanelSplitter, zoneOf(m_state), m_nPosition};
        else if (!m_bMoved && m_state == EDragState::BoardHeader)
            action = {K::TogglePanel, kShowBoard};
        else if (!m_bMoved && m_state == EDragState::ListHeader)
            action = {K::TogglePanel, kPersonList};
    }
    // The state and press are reset whatever the action, so the next press starts clean.
    Leave();
    return action;
}

void CTableMouse::Leave() {
    m_state = EDragState::None;
    ClearPress();
}

void CTableMouse::ClearPress() {
    m_bPressed = false;
    m_bMoved = false;
    m_bDragging = false;
    m_armed = EDragState::None;
}

EMouseCursor CTableMouse::Cursor() const {
    // While pressed but not yet dragging, the splitter under the press
    // decides, so that a header in a splitter zone keeps its resize cursor.
    const EDragState s =
        m_bPressed && !m_bDragging && m_armed != EDragState::None ? m_armed : m_state;
    switch (s) {
    case EDragState::SplitterOne:
    case EDragState::SplitterTwo:
    case EDragState::OverOne:
    case EDragState::OverTwo:
        return EMouseCursor::VerticalResize;
    case EDragState::Column:
        return EMouseCursor::HorizontalResize;
    default:
        return EMouseCursor::Arrow;
    }
}

QRect CTableMouse::DragBar() const {
    if (!m_bDragging)
        return {};
    if (m_state == EDragState::Column)
        return QRect(m_nPosition, m_columnStrip.top(), kDragBar, m_columnStrip.height());
    const QRect& panel = m_panels[zoneOf(m_state) + 1];
    // The panel bar is 6 pixels high at the dragged y and spans panel z+1 narrowed by the skin's
    // insets. For example, a panel with left 10 and width 300 and insets of 4 and 6 gives x 14 and
    // width 290.
    return QRect(panel.left() + m_nInsetLeft, m_nPosition,
                 panel.width() - m_nInsetLeft - m_nInsetRight, kDragBar);
}

} // namespace billiards::tablewnd
