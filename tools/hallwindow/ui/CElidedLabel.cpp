/*
 * Keeps the whole text in m_full and shows an elided copy cut to the current width, redone on
 * every SetFullText and every resize.
 */
#include "tools/hallwindow/ui/CElidedLabel.h"

#include "tools/hallwindow/ui/HallLabels.h"

#include <QFontMetrics>

namespace hallwindow {

namespace {

constexpr int kMinChars = 3; // shown at least, "…" included

} // namespace

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CElidedLabel::SetFullText(const QString& text) {
    m_full = text;
    setAccessibleName(text);
    setToolTip(text.isEmpty() ? QString() : plainToolTip(text));
    Elide();
    updateGeometry();
}

// The minimum width is the text's own width or three average characters, whichever is less, so a
// short text never asks for more than it needs.
QSize CElidedLabel::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(
        std::min(metrics.horizontalAdvance(m_full), kMinChars * metrics.averageCharWidth()),
        QLabel::minimumSizeHint().height());
}

QSize CElidedLabel::sizeHint() const {
    return QSize(QFontMetrics(font()).horizontalAdvance(m_full) + 2, QLabel::sizeHint().height());
}

void CElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Elides again for the width the layout has just given.
    Elide();
}

void CElidedLabel::Elide() {
    setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
}

} // namespace hallwindow
