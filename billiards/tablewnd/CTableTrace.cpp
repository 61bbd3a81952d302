#include "billiards/tablewnd/CTableTrace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <time.h>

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
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void CTableTrace::Line(const QString& text) {
    if (!IsOn())
        return;
    m_File.write(QByteArray::number(Now()) + ' ' + text.toUtf8() + '\n');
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
        Line(QStringLiteral("paint"));
    }
    return false;
}

} // namespace billiards::tablewnd
