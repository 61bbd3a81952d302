/*
 * Paints a push button in one of three ways: the picture pair given to SetPictures, else the
 * skin's dialog button face with the text drawn on it, else plain QPushButton drawing when both
 * are null. The face and ink are read from the look once, at construction. The size hint grows to
 * fit a picture, and painting dims a disabled button, sinks a pressed one by a pixel and rings a
 * focused one.
 */
#include "tools/hallwindow/ui/CSkinButton.h"

#include "tools/hallwindow/ui/CHallLook.h"
#include "tools/hallwindow/ui/HallPainters.h"

#include <QPainter>
#include <QPen>
#include <utility>

namespace hallwindow {

namespace {

constexpr qreal kDisabledOpacity = 0.5;
constexpr int kTextPadding = 14;
constexpr int kMinHeight = 26;
constexpr int kMinWidth = 64;

} // namespace

CSkinButton::CSkinButton(const QString& text, const CHallLook& look, QWidget* parent)
    : QPushButton(text, parent), m_face(look.Skin().m_dialogButtonBack), m_ink(look.Ink()) {
    setAttribute(Qt::WA_Hover);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
}

// A null normal picture leaves earlier pictures as they were; a null hover reuses the normal one,
// so hovering shows no change. updateGeometry because the size hint depends on the picture.
void CSkinButton::SetPictures(QImage normal, QImage hover) {
    if (normal.isNull())
        return;
    m_normal = std::move(normal);
    m_hover = hover.isNull() ? m_normal : std::move(hover);
    updateGeometry();
    update();
}

QSize CSkinButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Text 50 pixels wide gives a hint 78 wide, at least 64; the height is the font's plus 10, at
    // least 26.
    QSize size(std::max(kMinWidth, metrics.horizontalAdvance(text()) + 2 * kTextPadding),
               std::max(kMinHeight, metrics.height() + 10));
    if (!m_normal.isNull())
        size = size.expandedTo(m_normal.size());
    return size;
}

void CSkinButton::paintEvent(QPaintEvent* event) {
    if (m_normal.isNull() && m_face.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    // A pressed button sinks by a pixel.
    const QRect place = isDown() ? rect().translated(1, 1) : rect();
    if (!m_normal.isNull()) {
        const bool over = isEnabled() && underMouse();
        // boundedTo shrinks a picture larger than the button but never enlarges a smaller one:
        // 100x40 in an 80x40 button is drawn at 80x40. Centring on `place` lets a pressed picture
        // sink too.
        QRect picture(QPoint(0, 0), m_normal.size().boundedTo(size()));
        picture.moveCenter(place.center());
        painter.drawImage(picture, over ? m_hover : m_normal);
    } else {
        paintButtonFace(painter, m_face, place);
        if (isEnabled() && underMouse())
            painter.fillRect(place.adjusted(2, 2, -2, -2), QColor(255, 255, 255, 60));
        painter.setPen(m_ink);
        painter.drawText(place, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    if (hasFocus() && isEnabled()) {
        painter.setOpacity(1);
        painter.setPen(QPen(m_ink, 1, Qt::DotLine));
        // Drawn on rect(), not `place`, so the ring stays still when pressed; the right and bottom
        // take one more pixel because a 1-pixel pen draws just outside the rectangle there.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

} // namespace hallwindow
