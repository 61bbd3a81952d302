/*
 * Draws a button from pictures given at construction, swapping to the hover picture while the
 * pointer is over an enabled button and falling back to a plain fill with centred text when no
 * picture loaded.
 */
#include "billiards/magic/CImageButton.h"

#include "platform/access/AccessibleCells.h"

#include <QKeyEvent>
#include <QPainter>

namespace billiards::magic {

CImageButton::CImageButton(const QString& text, QImage normal, QImage hover, QWidget* parent)
    : QAbstractButton(parent), m_Normal(std::move(normal)), m_Hover(std::move(hover)) {
    setText(text);
}

// The enter and leave handlers only track the pointer and ask for a repaint; paintEvent makes the
// choice.
void CImageButton::enterEvent(QEnterEvent*) {
    m_bHover = true;
    update();
}

void CImageButton::leaveEvent(QEvent*) {
    m_bHover = false;
    update();
}

void CImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The normal picture serves as the disabled one too.
    const QImage& shown = isEnabled() && m_bHover && !m_Hover.isNull() ? m_Hover : m_Normal;
    if (!shown.isNull()) {
        painter.drawImage(rect(), shown);
    } else {
        painter.fillRect(rect(), palette().button());
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    // The focus cell is drawn last, over the picture or text.
    if (hasFocus())
        platform::access::paintCellFocus(painter, rect(), Qt::black);
}

void CImageButton::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own key; Enter presses it too.
    if (!platform::access::clickOnEnter(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

} // namespace billiards::magic
