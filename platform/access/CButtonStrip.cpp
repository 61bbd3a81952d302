/*
 * Gives a button row that paints itself keyboard and screen-reader behaviour. The constructor
 * makes it a Tab stop and installs the cell factory, keys go through stripKey, and each move of
 * m_nFocused is repainted and, while the strip has the focus, announced with notifyCellFocus.
 */
#include "platform/access/CButtonStrip.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace platform::access {

CButtonStrip::CButtonStrip(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    enableAccessibleCells();
}

void CButtonStrip::PaintFocus(QPainter& painter, const QColor& colour) const {
    if (Focused() >= 0)
        paintCellFocus(painter, CellRect(m_nFocused), colour);
}

void CButtonStrip::SetFocused(int cell) {
    m_nFocused = cell;
    update();
    if (hasFocus())
        notifyCellFocus(this, m_nFocused);
}

bool CButtonStrip::event(QEvent* event) {
    // ShortcutOverride arrives before the key press; accepting it for strip keys stops a window
    // shortcut on the same key from taking it.
    if (event->type() == QEvent::ShortcutOverride &&
        isStripKey(static_cast<QKeyEvent*>(event)->key())) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CButtonStrip::keyPressEvent(QKeyEvent* event) {
    const int before = m_nFocused;
    if (!stripKey(*this, event->key(), m_nFocused)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A press may have changed the buttons (a play that became a pause).
    update();
    if (m_nFocused != before)
        notifyCellFocus(this, m_nFocused);
}

void CButtonStrip::focusInEvent(QFocusEvent* event) {
    // Shift+Tab (Backtab) lands on the last enabled part, any other reason on the first.
    m_nFocused = std::max(0, firstEnabledCell(*this, event->reason() == Qt::BacktabFocusReason));
    update();
    QWidget::focusInEvent(event);
}

void CButtonStrip::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace platform::access
