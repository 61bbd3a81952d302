/*
 * Writes a text trace of the hall window's state and of its visible named controls to the file the
 * environment variable names. Lobby state signals and the show, hide, resize and move events of
 * the window's widgets all call Soon. Soon starts a 30 ms single-shot timer only when it is not
 * already running, so a burst of changes yields one block. When the timer fires, Write appends one
 * numbered block. If the variable is empty or the file cannot be opened, nothing is connected and
 * the trace stays off.
 */
#include "tools/hallwindow/app/CHallTrace.h"

#include "tools/hallwindow/core/CLobbyState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextStream>
#include <QWidget>

namespace hallwindow {

namespace {

// A phase outside the four listed gives an empty name.
QString phaseName(Phase phase) {
    switch (phase) {
    case Phase::SignedOut:
        return QStringLiteral("signedout");
    case Phase::SigningIn:
        return QStringLiteral("signingin");
    case Phase::InLobby:
        return QStringLiteral("lobby");
    case Phase::AtTable:
        return QStringLiteral("table");
    }
    return {};
}

// One line each: newlines in a name or notice would split it.
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

CHallTrace::CHallTrace(const CLobbyState& state, QWidget& window)
    : m_state(state), m_window(window) {
    const QString path = qEnvironmentVariable(kVariable);
    if (path.isEmpty())
        return;
    m_File.setFileName(path);
    // Append mode keeps blocks already in the file, and blocks from this run follow them.
    if (!m_File.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // Widgets settle after the state's signals: one block once they have.
    m_soon.setSingleShot(true);
    m_soon.setInterval(30);
    connect(&m_soon, &QTimer::timeout, this, &CHallTrace::Write);
    for (auto signal :
         {&CLobbyState::PhaseChanged, &CLobbyState::RoomsChanged, &CLobbyState::RoomChanged,
          &CLobbyState::PersonsChanged, &CLobbyState::MeChanged, &CLobbyState::InvitationsChanged,
          &CLobbyState::NoticeChanged, &CLobbyState::ChatAdded})
        connect(&state, signal, this, &CHallTrace::Soon);
    connect(&state, &CLobbyState::TableUpdated, this, &CHallTrace::Soon);
    // Any control shown, hidden or moved (a page's own layout included).
    QCoreApplication::instance()->installEventFilter(this);
}

// Installed on the application, so it sees events for every object, not only this window.
bool CHallTrace::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Resize:
    case QEvent::Move:
        // Only widgets whose top-level window is this one count, so events from other windows
        // trigger nothing.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &m_window)
            Soon();
        break;
    default:
        break;
    }
    // The filter always returns false, so it only watches and never stops an event.
    return false;
}

void CHallTrace::Soon() {
    if (!m_soon.isActive())
        m_soon.start();
}

// m_nBlock is incremented before it is printed, so the first block is numbered 1.
void CHallTrace::Write() {
    QString block;
    QTextStream out(&block);
    const lobbyproto::Person& me = m_state.Me();
    out << "--- " << ++m_nBlock << '\n'
        << "phase " << phaseName(m_state.CurrentPhase()) << '\n'
        << "room " << m_state.Room() << '\n';
    // The own line is written only when me.id is nonzero.
    if (me.id != 0)
        out << "me " << me.user << " level " << me.level << " score " << me.score << " wins "
            << me.wins << " losses " << me.losses << " draws " << me.draws << '\n';
    if (!m_state.Notice().isEmpty())
        out << "notice " << oneLine(m_state.Notice()) << '\n';
    QList<QWidget*> widgets = m_window.findChildren<QWidget*>();
    widgets.prepend(&m_window);
    for (const QWidget* w : widgets) {
        if (!w->isVisible() || w->accessibleName().isEmpty())
            continue;
        // Positions are the widget's top-left corner in screen coordinates; the window itself
        // comes first, then its descendants in findChildren order.
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        out << "control " << at.x() << ' ' << at.y() << ' ' << w->width() << ' ' << w->height()
            << ' ' << oneLine(w->accessibleName()) << '\n';
    }
    out << "end\n";
    out.flush();
    // The block is built in memory and written in one call, then flushed, so a reader of the file
    // sees whole blocks.
    m_File.write(block.toUtf8());
    m_File.flush();
}

} // namespace hallwindow
