#include "billiards/magic/CImageButton.h"

#include <QPainter>

namespace billiards::magic {

CImageButton::CImageButton(const QString& text, QImage normal, QImage hover, QWidget* parent)
    : QAbstractButton(parent), m_Normal(std::move(normal)), m_Hover(std::move(hover)) {
    setText(text);
}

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
        return;
    }
    painter.fillRect(rect(), palette().button());
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace billiards::magic
