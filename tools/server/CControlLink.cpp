/*
 * Keeps one WebSocket to the lobby alive and speaks its control protocol over it. Start opens the
 * socket, and on connect the ping timer starts. The first message expected is the lobby's
 * challenge, which is answered with a registration carrying the MAC of its nonce and the desks in
 * use. Only the lobby's registered reply lets callers send through SendText and routes grants,
 * revokes and acks to the handler. Any drop stops the ping, clears the registration and arms a
 * single-shot retry whose delay doubles up to the maximum and returns to the minimum at each
 * successful registration.
 */
#include "tools/server/CControlLink.h"

#include "game/lobbyproto/ControlAuth.h"
#include "game/lobbyproto/Limits.h"
#include "game/lobbyproto/PlayerMessages.h"
#include "tools/server/ServerLog.h"

#include <QDateTime>
#include <QNetworkRequest>
#include <algorithm>

namespace server {

namespace {
qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}
// What the lobby sends as text goes into the log as one plain line of at
// most 200 characters: control characters become spaces.
QString shown(const QString& text) {
    // The text is cut first and then cleaned: "a\tb" becomes "a b", and a 300-character text keeps
    // only its first 200.
    QString line = text.left(200);
    for (QChar& c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return line;
}
} // namespace

CControlLink::CControlLink(const CLobbySettings& settings, Identity identity,
                           IControlHandler& handler)
    : m_url(settings.url), m_secret(settings.secret), m_identity(std::move(identity)),
      m_handler(handler), m_nRetryMinMs(std::max(1, settings.retryMinMs)),
      m_nRetryMaxMs(std::max(m_nRetryMinMs, settings.retryMaxMs)), m_nRetryMs(m_nRetryMinMs) {
    m_socket.setMaxAllowedIncomingMessageSize(lobbyproto::kMaxMessageBytes);
    m_socket.setMaxAllowedIncomingFrameSize(lobbyproto::kMaxMessageBytes);
    m_retry.setSingleShot(true);
    QObject::connect(&m_retry, &QTimer::timeout, [this] { Connect(); });
    QObject::connect(&m_socket, &QWebSocket::connected, [this] { OnConnected(); });
    QObject::connect(&m_socket, &QWebSocket::disconnected, [this] { OnDisconnected(); });
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived,
                     [this](const QString& text) { OnText(text); });
    QObject::connect(&m_socket, &QWebSocket::binaryMessageReceived,
                     [this](const QByteArray&) { Refuse(QStringLiteral("a binary message")); });
    QObject::connect(&m_ping, &QTimer::timeout, [this] {
        // Every kPingMs the link checks how long the lobby has been silent; past kSilenceMs the
        // socket is aborted, which ends in OnDisconnected and a retry.
        if (nowMs() - m_nLastHeardMs > kSilenceMs) {
            LogLine(QStringLiteral("lobby: silent for %1 ms, connecting again").arg(kSilenceMs));
            m_socket.abort();
            return;
        }
        // Before registration SendText drops this ping, so until then only the lobby's own
        // messages keep m_nLastHeardMs fresh.
        SendText(lobbyproto::Encode(lobbyproto::Ping{}));
    });
}

CControlLink::~CControlLink() {
    m_bStopping = true;
    // The socket goes last; nothing it still says may reach the timers.
    QObject::disconnect(&m_socket, nullptr, nullptr, nullptr);
    m_retry.stop();
    m_ping.stop();
    m_socket.abort();
}

void CControlLink::Start() {
    Connect();
}

void CControlLink::Connect() {
    if (m_bStopping)
        return;
    LogLine(QStringLiteral("lobby: connecting to ") + m_url.toDisplayString());
    m_socket.open(QNetworkRequest(m_url));
}

void CControlLink::OnConnected() {
    // The lobby speaks first (its challenge); until it does nothing is sent.
    m_nLastHeardMs = nowMs();
    m_ping.start(kPingMs);
    LogLine(QStringLiteral("lobby: connected, waiting for the challenge"));
}

void CControlLink::OnDisconnected() {
    m_ping.stop();
    // Registration decides the wording: "lost" after a successful registration, "failed"
    // otherwise.
    const bool was = m_bRegistered;
    m_bRegistered = false;
    if (m_bStopping)
        return;
    LogLine(QStringLiteral("lobby: connection %1 (%2); trying again in %3 ms")
                .arg(was ? QStringLiteral("lost") : QStringLiteral("failed"))
                .arg(m_socket.errorString())
                .arg(m_nRetryMs));
    ScheduleRetry();
}

void CControlLink::ScheduleRetry() {
    // At most one retry is pending; a second drop while it waits neither restarts it nor doubles
    // the delay again.
    if (m_retry.isActive())
        return;
    m_retry.start(m_nRetryMs);
    // This try waits m_nRetryMs and the next one waits double: with 1000 and 8000 the tries wait
    // 1000, 2000, 4000, 8000, 8000 ms until a registration resets the delay.
    m_nRetryMs = std::min(m_nRetryMs * 2, m_nRetryMaxMs);
}

bool CControlLink::SendText(const QByteArray& text) {
    if (!m_bRegistered)
        return false;
    m_socket.sendTextMessage(QString::fromUtf8(text));
    return true;
}

void CControlLink::Refuse(const QString& why) {
    ++m_nMalformed;
    LogLine(QStringLiteral("lobby: malformed control message (%1 so far): ").arg(m_nMalformed) +
            shown(why));
}

template <class M> bool CControlLink::DecodeInto(const lobbyproto::Envelope& envelope, M& out) {
    QString error;
    auto decoded = lobbyproto::Decode<M>(envelope, error);
    if (!decoded) {
        Refuse(envelope.type + QStringLiteral(": ") + error);
        return false;
    }
    out = std::move(*decoded);
    return true;
}

void CControlLink::OnText(const QString& text) {
    // Any text counts as hearing from the lobby, even text that then fails to parse.
    m_nLastHeardMs = nowMs();
    QString error;
    const auto envelope = lobbyproto::ParseEnvelope(text.toUtf8(), error);
    if (!envelope) {
        Refuse(error);
        return;
    }
    Dispatch(*envelope);
}

void CControlLink::Dispatch(const lobbyproto::Envelope& envelope) {
    using namespace lobbyproto;
    const QString& type = envelope.type;
    if (type == QLatin1String(Challenge::kType)) {
        Challenge challenge;
        if (!DecodeInto(envelope, challenge))
            return;
        Register reg;
        reg.name = m_identity.name;
        reg.host = m_identity.host;
        reg.port = m_identity.port;
        reg.tables = m_identity.tables;
        reg.mac = ControlMac(m_secret, challenge.nonce);
        reg.desks = m_handler.DesksInUse();
        // Sent straight on the socket, because SendText would drop it while the link is not yet
        // registered.
        m_socket.sendTextMessage(QString::fromUtf8(Encode(reg)));
        LogLine(QStringLiteral("lobby: registering as %1 (%2:%3, %4 tables, %5 in use)")
                    .arg(reg.name, reg.host)
                    .arg(reg.port)
                    .arg(reg.tables)
                    .arg(reg.desks.size()));
    } else if (type == QLatin1String(lobbyproto::Registered::kType)) {
        lobbyproto::Registered registered;
        if (!DecodeInto(envelope, registered))
            return;
        m_bRegistered = true;
        ++m_nRegistrations;
        // A good registration resets the backoff, so the next drop retries after the minimum
        // delay.
        m_nRetryMs = m_nRetryMinMs;
        LogLine(QStringLiteral("lobby: registered as server %1").arg(registered.server));
        m_handler.OnRegistered(registered.server);
    } else if (type == QLatin1String(Ping::kType)) {
        // Answered on the socket directly and echoing the ping's seq, so a ping is answered even
        // before registration.
        m_socket.sendTextMessage(QString::fromUtf8(Encode(Pong{}, envelope.seq)));
    } else if (type == QLatin1String(Pong::kType)) {
        // Heard: that is all a pong is for.
    } else if (type == QLatin1String(Error::kType)) {
        Error e;
        if (DecodeInto(envelope, e))
            LogLine(QStringLiteral("lobby: error %1: ").arg(e.code) + shown(e.text));
    } else if (!m_bRegistered) {
        Refuse(type + QStringLiteral(" before the registration"));
    } else if (type == QLatin1String(Grant::kType)) {
        Grant grant;
        if (DecodeInto(envelope, grant))
            m_handler.OnGrant(grant);
    } else if (type == QLatin1String(Revoke::kType)) {
        Revoke revoke;
        if (DecodeInto(envelope, revoke))
            m_handler.OnRevoke(revoke);
    } else if (type == QLatin1String(Ack::kType)) {
        Ack ack;
        if (DecodeInto(envelope, ack))
            m_handler.OnAck(ack);
    } else {
        Refuse(QStringLiteral("unknown type ") + shown(type));
    }
}

} // namespace server
