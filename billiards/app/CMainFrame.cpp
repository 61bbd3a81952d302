/*
 * Shows a table's settings as read-only text in a frameless main window. describeTable turns the
 * settings into lines; the constructor puts a plain-text view in the centre, and Refresh writes
 * that text into it again from the held settings. A left press that reaches the frame itself drags
 * the window, and leaving the maximised state moves it to a fixed spot. Text reads back what the
 * view shows.
 */
#include "billiards/app/CMainFrame.h"

#include "billiards/app/CTableSettings.h"
#include "platform/text/Gbk.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWindow>

namespace billiards {

namespace {

QString text(const std::string& gbk) {
    return platform::gbk::toUnicode(gbk);
}

// One indented line per person: nickname and username are turned to Unicode, and the other fields
// are printed as numbers.
QString personLine(const TablePerson& p) {
    return QStringLiteral("  %1  %2 (%3)  desk %4  seat %5  status %6  score %7")
        .arg(p.id)
        .arg(platform::gbk::fieldToUnicode(p.nickname), platform::gbk::fieldToUnicode(p.username))
        .arg(p.deskno)
        .arg(p.seatno)
        .arg(p.status)
        .arg(p.gamescore);
}

// Review mode wins over player and watcher; otherwise a nonzero m_bPlayer means a player.
QString mode(const CTableSettings& s) {
    if (s.m_bReviewMode)
        return QStringLiteral("review");
    return s.m_bPlayer ? QStringLiteral("player") : QStringLiteral("watcher");
}

} // namespace

// Lines are joined by newlines with none at the end; an empty person list gives "Persons: 0" and
// no person lines.
QString describeTable(const CTableSettings& s) {
    QStringList lines;
    lines << QStringLiteral("Persons: %1").arg(s.m_Persons.size());
    for (std::size_t i = 0; i < s.m_Persons.size(); ++i)
        lines << personLine(s.m_Persons[i]);
    // With no own person the line says "none" instead of reading through a null pointer.
    if (s.m_Me)
        lines << QStringLiteral("Own person: %1 (%2), seat %3")
                     .arg(platform::gbk::fieldToUnicode(s.m_Me->nickname),
                          platform::gbk::fieldToUnicode(s.m_Me->username))
                     .arg(s.m_Me->seatno);
    else
        lines << QStringLiteral("Own person: none");
    lines << QStringLiteral("Seats per desk: %1").arg(s.m_nSeatNum);
    lines << QStringLiteral("Game server: %1:%2")
                 .arg(text(s.m_sGameServerIp))
                 .arg(s.m_nGameServerPort);
    lines << QStringLiteral("Room: %1, desk %2").arg(s.m_nRoomId).arg(s.m_nDeskNo);
    lines << QStringLiteral("Types: service %1, game %2, subtype %3, terminal %4")
                 .arg(s.m_nServiceType)
                 .arg(s.m_nGameType)
                 .arg(s.m_nSubType)
                 .arg(s.m_nTermType);
    // For example, a player in double mode reads "Mode: player, two desks".
    lines << QStringLiteral("Mode: %1%2")
                 .arg(mode(s), s.m_bDoubleMode ? QStringLiteral(", two desks") : QString());
    return lines.join(QLatin1Char('\n'));
}

CMainFrame::CMainFrame(const CTableSettings& settings) : m_Settings(settings) {
    setWindowTitle(QStringLiteral("Billiards"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMinimumSize(kMinWidth, kMinHeight);
    auto* view = new QPlainTextEdit(this);
    view->setReadOnly(true);
    setCentralWidget(view);
    // Called after setCentralWidget so that Refresh's cast finds the view.
    Refresh();
}

void CMainFrame::Refresh() {
    // Once the central widget has been replaced (by a table window, say), the cast fails and
    // nothing is written.
    if (auto* view = qobject_cast<QPlainTextEdit*>(centralWidget()))
        view->setPlainText(describeTable(m_Settings));
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Only leaving the maximised state for no state moves the frame to kRestoredAt; other state
    // changes keep its position.
    const bool wasMaximised = (change->oldState() & Qt::WindowMaximized) != 0;
    if (wasMaximised && windowState() == Qt::WindowNoState)
        move(kRestoredAt);
}

void CMainFrame::mousePressEvent(QMouseEvent* event) {
    // startSystemMove needs a native window handle; while maximised, the press goes on to
    // QMainWindow.
    if (event->button() == Qt::LeftButton && windowHandle() && !isMaximized()) {
        windowHandle()->startSystemMove();
        return;
    }
    QMainWindow::mousePressEvent(event);
}

QString CMainFrame::Text() const {
    // Gives an empty string when the central widget is no longer the text view.
    const auto* view = qobject_cast<const QPlainTextEdit*>(centralWidget());
    return view ? view->toPlainText() : QString();
}

} // namespace billiards
