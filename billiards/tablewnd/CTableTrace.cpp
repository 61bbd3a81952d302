#include "billiards/tablewnd/CTableTrace.h"

#include "billiards/app/StartMarks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace billiards::tablewnd {

CTableTrace::CTableTrace() {
    const QString path = qEnvironmentVariable(kVariable);
    if (path.isEmpty())
        return;
    m_File.setFileName(path);
    if (!m_File.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    Line(QStringLiteral("trace %1").arg(QCoreApplication::applicationPid()));
}

qint64 CTableTrace::Now() {
    return monotonicMs();
}

void CTableTrace::Line(const QString& text) {
    Line(text, Now());
}

void CTableTrace::Line(const QString& text, qint64 ms) {
    if (!IsOn())
        return;
    m_File.write(QByteArray::number(ms) + ' ' + text.toUtf8() + '\n');
    m_File.flush();
}

void CTableTrace::WatchDesk(QWidget* desk) {
    if (!IsOn() || !desk)
        return;
    m_pDesk = desk;
    desk->installEventFilter(this);
}

void CTableTrace::DeskPlace() {
    if (!m_pDesk || !m_pDesk->isVisible())
        return;
    const QRect place(m_pDesk->mapToGlobal(QPoint(0, 0)), m_pDesk->size());
    if (place == m_LastPlace)
        return;
    m_LastPlace = place;
    const QPoint at = place.topLeft();
    Line(QStringLiteral("desk %1 %2 %3 %4")
             .arg(at.x())
             .arg(at.y())
             .arg(m_pDesk->width())
             .arg(m_pDesk->height()));
}

bool CTableTrace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pDesk && event->type() == QEvent::Paint) {
        DeskPlace();
        // The desk draws and presents its frame while it handles the paint:
        // the line is written once that is done, not when it begins (the
        // first frame's drawing is most of the wait for the table).
        // Handled here, it is not handed on a second time.
        watched->event(event);
        Line(QStringLiteral("paint"));
        return true;
    }
    return false;
}

} // namespace billiards::tablewnd
