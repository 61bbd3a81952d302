#include "billiards/tablewnd/CSplitterBar.h"

#include <QPainter>
#include <QPixmap>

namespace billiards::tablewnd {

CSplitterBar::CSplitterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SplitterBar"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    SetPattern({});
    hide();
}

void CSplitterBar::SetPattern(const QImage& pattern) {
    m_Fill = pattern.isNull() ? QBrush(Qt::red) : QBrush(QPixmap::fromImage(pattern));
    update();
}

void CSplitterBar::ShowAt(const QRect& place) {
    if (place.isEmpty()) {
        hide();
        return;
    }
    setGeometry(place);
    raise();
    show();
}

void CSplitterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_Fill);
}

} // namespace billiards::tablewnd
