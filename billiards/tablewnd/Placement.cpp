/*
 * Centres an already sized dialog on a visible widget's screen rectangle, or else on the primary
 * screen's available area.
 */
#include "billiards/tablewnd/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace billiards::tablewnd {

void centreOn(QWidget& dialog, const QWidget* over) {
    QRect area;
    // A hidden `over` is treated like a null one.
    if (over && over->isVisible())
        area = QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With no screen or an empty area, the dialog stays where it is.
    if (area.isEmpty())
        return;
    QRect frame(QPoint(0, 0), dialog.size());
    frame.moveCenter(area.center());
    dialog.move(frame.topLeft());
}

} // namespace billiards::tablewnd
