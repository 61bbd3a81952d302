/*
 * Wraps one QWebSocket to the lobby as a state machine: Idle, Connecting, Open and Closing. Track
 * files each request under its seq with its own single-shot deadline; OnText matches a reply to
 * its entry by seq and hands it to the entry's reader or fault sink, and frames with no matching
 * seq go out as Event. The ends that report Closed (connect deadline, lost socket, unanswered
 * ping, finished sign-out) pass through Drop, which fails the pending requests, when a message for
 * them is given, and then emits Closed once. Close sends SignOut and gives the lobby
 * kSignOutWaitMs to hang up; Abort ends silently.
 */
#include "tools/hall/CLobbyConnection.h"

#include "game/lobbyproto/Limits.h"
#include "game/lobbyproto/PlayerMessages.h"

#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>

namespace hall {

namespace {

using namespace lobbyproto;

// The largest seq the lobby takes; after it the count starts again at 1.
constexpr std::int64_t kSeqMax = 2147483647;

// Keeps fractions: 20000 gives "20", 2500 gives "2.5".
QString seconds(int ms) {
    return QString::number(ms / 1000.0);
}

} // namespace

CLobbyConnection::CLobbyConnection(QObject* parent) : QObject(parent) {
    m_connectDeadline.setSingleShot(true);
    m_signOutWait.setSingleShot(true);
    // Runs only while the connection is Open; OnConnected starts it.
    m_keepAlive.setInterval(kKeepAliveMs);
    m_socket.setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    connect(&m_connectDeadline, &QTimer::timeout, this, &CLobbyConnection::OnConnectDeadline);
    connect(&m_keepAlive, &QTimer::timeout, this, &CLobbyConnection::Ping);
    // Forces the socket shut when the lobby has not closed the connection within kSignOutWaitMs of
    // SignOut.
    connect(&m_signOutWait, &QTimer::timeout, this, [this] { m_socket.abort(); });
    connect(&m_socket, &QWebSocket::connected, this, &CLobbyConnection::OnConnected);
    connect(&m_socket, &QWebSocket::disconnected, this, &CLobbyConnection::OnDisconnected);
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &CLobbyConnection::OnText);
    connect(&m_socket, &QWebSocket::binaryMessageReceived, this,
            [this] { emit Unreadable(QStringLiteral("the lobby sent a binary frame")); });
    // Only the first TLS error is kept; OnDisconnected shows it in place of the socket's more
    // general text.
    connect(&m_socket, &QWebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        if (m_sslError.isEmpty() && !errors.isEmpty())
            m_sslError = errors.first().errorString();
    });
}

CLobbyConnection::~CLobbyConnection() {
    // Signals are cut first, so aborting here runs none of this object's slots during destruction.
    m_socket.disconnect(this);
    m_socket.abort();
}

QUrl CLobbyConnection::LobbyUrl(const QString& host, std::uint16_t port, bool tls) {
    QUrl url;
    url.setScheme(tls ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    return url;
}

bool CLobbyConnection::Open(const QUrl& url, const QString& caFile, std::string& error) {
    // Any earlier connection is dropped with its pending requests and no Closed signal.
    Abort();
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // The CA file is used only for wss; its certificates are added to the default ones rather than
    // replacing them.
    if (url.scheme() == QLatin1String("wss") && !caFile.isEmpty()) {
        const QList<QSslCertificate> trusted = QSslCertificate::fromPath(caFile);
        if (trusted.isEmpty()) {
            error = "no certificate in " + caFile.toStdString();
            return false;
        }
        ssl.addCaCertificates(trusted);
    }
    m_socket.setSslConfiguration(ssl);
    m_url = url;
    m_sslError.clear();
    m_state = State::Connecting;
    m_connectDeadline.start(m_deadlineMs);
    m_socket.open(url);
    return true;
}

std::int64_t CLobbyConnection::NextSeq() {
    // Counts 1 to kSeqMax and wraps: 41 becomes 42, and kSeqMax becomes kSeqMax % kSeqMax + 1 = 1.
    m_seq = m_seq % kSeqMax + 1;
    return m_seq;
}

void CLobbyConnection::SendText(const QByteArray& text) {
    m_socket.sendTextMessage(QString::fromUtf8(text));
}

void CLobbyConnection::Track(std::int64_t seq, QString request, QString reply, Reader read,
                             FaultSink fault) {
    auto deadline = std::make_unique<QTimer>();
    deadline->setSingleShot(true);
    // Captures the seq, not the entry: by the time the timer fires the entry may be gone, which
    // OnRequestDeadline checks.
    connect(deadline.get(), &QTimer::timeout, this, [this, seq] { OnRequestDeadline(seq); });
    deadline->start(m_deadlineMs);
    // The entry owns its timer, so erasing the entry deletes the timer too.
    m_pending[seq] = Pending{std::move(request), std::move(reply), std::move(read),
                             std::move(fault), std::move(deadline)};
}

void CLobbyConnection::OnConnected() {
    // A connected signal after a deadline or Abort has already moved the state on is ignored.
    if (m_state != State::Connecting)
        return;
    m_connectDeadline.stop();
    m_state = State::Open;
    m_keepAlive.start();
    emit Opened();
}

void CLobbyConnection::OnText(const QString& text) {
    // After Close nobody waits for anything the lobby still says.
    if (m_state != State::Open)
        return;
    QString why;
    const std::optional<Envelope> envelope = ParseEnvelope(text.toUtf8(), why);
    if (!envelope)
        return emit Unreadable(QStringLiteral("the lobby sent a message the hall cannot read: ") +
                               why);
    // A frame without a seq, or with one no request waits for, is an event.
    const auto waiting = envelope->seq ? m_pending.find(*envelope->seq) : m_pending.end();
    if (waiting == m_pending.end())
        return emit Event(*envelope);
    // Out of the list before anything is called: a callback may send the
    // next request, close or abort.
    Pending p = std::move(waiting->second);
    m_pending.erase(waiting);
    p.deadline->stop();
    // Unreadable unless one of the cases below says otherwise.
    CLobbyFault fault{CLobbyFault::Kind::Unreadable, {}, {}};
    if (envelope->type == QLatin1String(Error::kType)) {
        const std::optional<Error> error = Decode<Error>(*envelope, why);
        if (error)
            fault = CLobbyFault{CLobbyFault::Kind::Refused, error->code, error->text};
        else
            fault.text = QStringLiteral("the lobby sent an error the hall cannot read: ") + why;
    } else if (envelope->type != p.reply) {
        fault.text = QStringLiteral("the lobby answered %1 with \"%2\", not \"%3\"")
                         .arg(p.request, envelope->type, p.reply);
    } else if (p.read(*envelope, why)) {
        return;
    } else {
        fault.text = QStringLiteral("the lobby's %1 reply cannot be read: %2").arg(p.reply, why);
    }
    if (p.fault)
        p.fault(fault);
}

void CLobbyConnection::OnRequestDeadline(std::int64_t seq) {
    const auto waiting = m_pending.find(seq);
    if (waiting == m_pending.end())
        return;
    Pending p = std::move(waiting->second);
    m_pending.erase(waiting);
    if (p.fault)
        p.fault({CLobbyFault::Kind::Deadline,
                 {},
                 QStringLiteral("the lobby did not answer %1 within %2 s")
                     .arg(p.request, seconds(m_deadlineMs))});
}

void CLobbyConnection::OnConnectDeadline() {
    if (m_state != State::Connecting)
        return;
    const QString why = QStringLiteral("the lobby at %1 did not answer within %2 s")
                            .arg(m_url.toString(), seconds(m_deadlineMs));
    // Passes no message for pending requests, so none of their fault sinks is called for this end.
    Drop(why, {});
}

void CLobbyConnection::Ping() {
    // A lobby that leaves a ping unanswered is gone, whatever the socket
    // says: a connection that died without a word (a sleeping laptop, a
    // dropped route) is noticed here rather than never.
    Request<Pong>(lobbyproto::Ping{}, {}, [this](const CLobbyFault& fault) {
        if (fault.kind == CLobbyFault::Kind::Deadline)
            Drop(fault.text + QStringLiteral("; the connection is taken for dead"),
                 [this](const QString& request) {
                     return QStringLiteral("the lobby stopped answering while the hall waited "
                                           "for its answer to %1")
                         .arg(request);
                 });
    });
}

void CLobbyConnection::OnDisconnected() {
    switch (m_state) {
    // Already ended by Drop or Abort, which have reported it or chosen silence.
    case State::Idle:
        return;
    case State::Connecting:
        return Drop(
            QStringLiteral("cannot reach the lobby at %1: %2")
                .arg(m_url.toString(), m_sslError.isEmpty() ? m_socket.errorString() : m_sslError),
            {});
    case State::Open: {
        const QString reason = CloseReason();
        return Drop(QStringLiteral("the lobby closed the connection") + reason,
                    [reason](const QString& request) {
                        return QStringLiteral("the lobby closed the connection while the hall "
                                              "waited for its answer to %1%2")
                            .arg(request, reason);
                    });
    }
    // A finished sign-out: the pending requests are dropped without faults and Closed carries an
    // empty reason.
    case State::Closing:
        m_pending.clear();
        return Drop(QString(), {});
    }
}

void CLobbyConnection::Drop(const QString& why,
                            const std::function<QString(const QString&)>& waitingWhy) {
    // Idle before the abort, so the socket's own disconnected signal is ignored by OnDisconnected.
    StopTimers();
    // Idle first: the socket's own disconnected signal is no news then.
    m_state = State::Idle;
    m_socket.abort();
    // Moved out first, so a callback that sends a request or opens anew works on a fresh map.
    std::map<std::int64_t, Pending> waiting = std::move(m_pending);
    m_pending.clear();
    // Tracks whether a fault callback deletes this object.
    const QPointer<CLobbyConnection> alive(this);
    for (auto& [seq, p] : waiting) {
        p.deadline->stop();
        if (p.fault && waitingWhy)
            p.fault({CLobbyFault::Kind::Closed, {}, waitingWhy(p.request)});
        // A callback may have deleted the connection or opened it anew:
        // then this end is no longer news.
        if (!alive || m_state != State::Idle)
            return;
    }
    // Reached only when every callback left the connection alive and idle.
    emit Closed(why);
}

void CLobbyConnection::StopTimers() {
    m_connectDeadline.stop();
    m_keepAlive.stop();
    m_signOutWait.stop();
}

QString CLobbyConnection::CloseReason() const {
    const QString reason = m_socket.closeReason();
    // Empty, or ": " and the reason, ready to append to a message.
    return reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
}

bool CLobbyConnection::Close() {
    if (m_state != State::Open)
        return false;
    // Closing before SignOut is sent, so OnText ignores anything the lobby says afterwards.
    m_state = State::Closing;
    m_keepAlive.stop();
    // Requests still pending are dropped without any fault call.
    m_pending.clear();
    SendText(Encode(lobbyproto::SignOut{}, NextSeq()));
    // On its way even when the hall ends before the event loop runs again.
    m_socket.flush();
    m_signOutWait.start(kSignOutWaitMs);
    return true;
}

void CLobbyConnection::Abort() {
    // Never emits Closed, whatever the state.
    if (m_state == State::Idle)
        return;
    StopTimers();
    m_pending.clear();
    m_state = State::Idle;
    m_socket.abort();
}

} // namespace hall
