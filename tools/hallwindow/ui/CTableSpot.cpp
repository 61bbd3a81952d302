/*
 * A transparent button over one place of a table tile: it paints only a hover wash and a focus
 * ring, turns Enter into a click, and hands arrow keys and focus arrival to the callbacks the grid
 * sets. It starts off the Tab chain with ClickFocus; the grid raises the current spot to
 * StrongFocus.
 */
#include "tools/hallwindow/ui/CTableSpot.h"

#include <QKeyEvent>
#include <QPainter>

namespace hallwindow {

namespace {

constexpr qreal kCorner = 6;
constexpr int kHoverAlpha = 40;

} // namespace

CTableSpot::CTableSpot(ESlot slot, const QColor& ring, QWidget* parent)
    : QAbstractButton(parent), m_eSlot(slot), m_ring(ring) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::ClickFocus);
}

// Active changes only the look and cursor; clicks reach the button either way.
void CTableSpot::SetActive(bool active) {
    m_bActive = active;
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void CTableSpot::paintEvent(QPaintEvent*) {
    // A disabled spot paints nothing at all.
    if (!isEnabled())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_bActive && underMouse()) {
        QColor hover = m_ring;
        hover.setAlpha(kHoverAlpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(box, kCorner, kCorner);
    }
    if (hasFocus()) {
        painter.setPen(QPen(m_ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, kCorner, kCorner);
    }
}

void CTableSpot::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only plain Enter or the keypad's clicks; any other modifier goes to the base handler.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            click();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Without an arrow callback the key goes to the base handler.
        if (m_arrow) {
            m_arrow(*this, event->key());
            return;
        }
        break;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event);
}

void CTableSpot::focusInEvent(QFocusEvent* event) {
    // The base handler runs first, so the spot holds the focus before the grid is told.
    QAbstractButton::focusInEvent(event);
    if (m_focused)
        m_focused(*this);
}

} // namespace hallwindow
