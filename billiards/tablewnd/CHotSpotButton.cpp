#include "billiards/tablewnd/CHotSpotButton.h"

#include "platform/access/AccessibleCells.h"

#include <QKeyEvent>
#include <QPainter>

namespace billiards::tablewnd {

CHotSpotButton::CHotSpotButton(const QString& text, const QString& objectName, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(objectName);
    setText(text);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The window's picture shows through: nothing of its own but the frame.
    setAttribute(Qt::WA_NoSystemBackground);
}

void CHotSpotButton::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QPainter painter(this);
    platform::access::paintCellFocus(painter, rect(), Qt::white);
}

void CHotSpotButton::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own key; Enter presses it too.
    if (!platform::access::clickOnEnter(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

} // namespace billiards::tablewnd
