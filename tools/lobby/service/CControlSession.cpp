/*
 * Runs the lobby's side of a table server's control link. Start sends a random nonce, and the
 * server must answer with Register carrying a MAC of that nonce under the shared secret; only then
 * are its other reports accepted. Each report goes to the hub or its model under the server id the
 * registry handed out, and the hub also uses that id to tell which connection is current. Closing,
 * whether explicit or by destruction, tells the hub once, and only for a registered connection.
 */
#include "tools/lobby/service/CControlSession.h"

#include "game/lobbyproto/ControlAuth.h"
#include "tools/lobby/service/CLobbyHub.h"
#include "tools/lobby/service/LobbyLog.h"

namespace lobby {

using lobbyproto::ErrorCode;

CControlSession::CControlSession(IFrameSink& sink, CLobbyHub& hub) : CSession(sink), m_hub(hub) {}

CControlSession::~CControlSession() {
    // Covers a session destroyed without Closed having been called, so the hub drops its pointer;
    // m_closed keeps the work from running twice.
    Closed();
}

void CControlSession::Start() {
    m_nonce = lobbyproto::RandomToken();
    Send(lobbyproto::Challenge{m_nonce});
}

void CControlSession::Closed() {
    if (m_closed)
        return;
    m_closed = true;
    // A connection that never registered, or one cleared by Detach after a newer one took its
    // place, has nothing in the hub to remove.
    if (m_server) {
        LogLine(Who() + QStringLiteral(": control connection closed"));
        m_hub.ServerGone(*this);
    }
}

QString CControlSession::Who() const {
    return m_server ? QStringLiteral("table server %1 (%2)").arg(m_server).arg(m_name)
                    : QStringLiteral("control connection from %1").arg(PeerAddress());
}

void CControlSession::Handle(const lobbyproto::Envelope& envelope) {
    DispatchOn(lobbyproto::ServerReports{}, envelope, [&](const auto& message) {
        using M = std::decay_t<decltype(message)>;
        constexpr bool kBeforeRegister =
            std::is_same_v<M, lobbyproto::Register> || std::is_same_v<M, lobbyproto::Ping> ||
            std::is_same_v<M, lobbyproto::Pong> || std::is_same_v<M, lobbyproto::Error>;
        // Before registration only the handshake and keep-alive messages pass. Any other report is
        // answered with NotSignedIn and dropped, since m_server 0 names no server.
        if (!kBeforeRegister && m_server == 0)
            return SendError(ErrorCode::NotSignedIn, envelope.seq);
        On(message, envelope.seq);
    });
}

void CControlSession::On(const lobbyproto::Register& m, Seq seq) {
    if (m_server)
        return SendError(ErrorCode::BadMessage, seq, QStringLiteral("registered already"));
    // The MAC is checked against the nonce sent on this very connection. On a mismatch the server
    // is told and the connection is closed.
    if (!lobbyproto::MacMatches(m_hub.Config().secret, m_nonce, m.mac)) {
        LogLine(Who() + QStringLiteral(": refused, wrong MAC for server \"%1\"").arg(m.name));
        SendError(ErrorCode::WrongPassword, seq, QStringLiteral("wrong mac"));
        return Close();
    }
    m_name = m.name;
    m_server = m_hub.Model().Servers().Register(m.name, m.host, m.port, m.tables, m.desks);
    // Must come after Register has set m_server: the hub keys the connection by that id and closes
    // any older connection holding it.
    m_hub.ServerRegistered(*this);
    LogLine(Who() + QStringLiteral(": registered from %1, players reach it at %2:%3, %4 tables")
                        .arg(PeerAddress(), m.host)
                        .arg(m.port)
                        .arg(m.tables));
    // Tables it kept while the lobby did not know of them (the lobby
    // restarted, or freed them while it was away): no new table gets them.
    const CTableServer& server = *m_hub.Model().Servers().Find(m_server);
    QStringList reserved;
    // Example: the server reports desks 1, 2 and 5 while its desks set holds only 1 and 2; desk 5
    // is then logged as reserved.
    for (uint16_t desk : server.reported)
        if (!server.desks.contains(desk))
            reserved.append(QString::number(desk));
    if (!reserved.isEmpty())
        LogLine(Who() + QStringLiteral(": desks %1 in use there, reserved until it frees them")
                            .arg(reserved.join(QStringLiteral(", "))));
    Send(lobbyproto::Registered{m_server}, seq);
}

void CControlSession::On(const lobbyproto::Granted& m, Seq) {
    // The hub ignores a grant it is not waiting for from this server.
    m_hub.GrantHeld(m_server, m.grant);
}

void CControlSession::On(const lobbyproto::Admitted& m, Seq) {
    LogLine(Who() + QStringLiteral(": grant %1 admitted").arg(GrantPrefix(m.grant)));
    m_hub.Model().Admitted(m_server, m.grant);
}

void CControlSession::On(const lobbyproto::SeatLeft& m, Seq) {
    LogLine(Who() + QStringLiteral(": person %1 left desk %2").arg(m.person).arg(m.desk));
    m_hub.Model().LeftTable(m_server, m.person, m.desk);
}

void CControlSession::On(const lobbyproto::DeskUse& m, Seq) {
    LogLine(Who() + (m.busy ? QStringLiteral(": desk %1 in use, %2 persons at it")
                                  .arg(m.desk)
                                  .arg(m.persons.size())
                            : QStringLiteral(": desk %1 free").arg(m.desk)));
    m_hub.Model().Servers().ReportDesk(m_server, m.desk, m.busy);
}

void CControlSession::On(const lobbyproto::Result& m, Seq seq) {
    QString error;
    // Acknowledged only once stored: until then the server keeps it and
    // sends it again.
    if (!m_hub.StoreResult(*this, m, error)) {
        LogLine(Who() + QStringLiteral(": result %1 not stored: %2").arg(m.result, error));
        return;
    }
    LogLine(Who() + QStringLiteral(": result %1 of desk %2 stored").arg(m.result).arg(m.desk));
    Send(lobbyproto::Ack{m.result}, seq);
}

void CControlSession::On(const lobbyproto::Ping&, Seq seq) {
    Send(lobbyproto::Pong{}, seq);
}

void CControlSession::On(const lobbyproto::Pong&, Seq) {}

void CControlSession::On(const lobbyproto::Error& m, Seq) {
    LogLine(Who() + QStringLiteral(": reports error %1").arg(m.code));
}

} // namespace lobby
