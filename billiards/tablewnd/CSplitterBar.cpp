/*
 * Shows a filled rectangle over the owner window while a splitter is dragged. ShowAt moves the bar
 * into the owner's top-level window, maps the owner's rectangle into that window's coordinates and
 * raises the bar, and Place maps it back. SetPattern sets the brush that paintEvent fills with.
 */
#include "billiards/tablewnd/CSplitterBar.h"

#include <QPainter>
#include <QPixmap>

namespace billiards::tablewnd {

CSplitterBar::CSplitterBar(QWidget* owner) : QWidget(owner), m_pOwner(owner) {
    setObjectName(QStringLiteral("SplitterBar"));
    // The bar never takes the pointer, so moves and the release of a drag still reach the window
    // underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    // An empty image gives the red brush, so m_Fill is set before the first paint.
    SetPattern({});
    hide();
}

void CSplitterBar::SetPattern(const QImage& pattern) {
    m_Fill = pattern.isNull() ? QBrush(Qt::red) : QBrush(QPixmap::fromImage(pattern));
    update();
}

void CSplitterBar::ShowAt(const QRect& place) {
    if (place.isEmpty() || !m_pOwner) {
        hide();
        return;
    }
    QWidget* top = m_pOwner->window();
    // setParent hides a widget, so the show() below has to follow any reparenting.
    if (parentWidget() != top)
        setParent(top);
    setGeometry(QRect(m_pOwner->mapTo(top, place.topLeft()), place.size()));
    show();
    raise();
}

QRect CSplitterBar::Place() const {
    // Before ShowAt has run, or once the owner is gone, the geometry is returned unmapped.
    if (!m_pOwner || !parentWidget())
        return geometry();
    return QRect(m_pOwner->mapFrom(parentWidget(), pos()), size());
}

void CSplitterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_Fill);
}

} // namespace billiards::tablewnd
