#include "tools/hall/CLobbyClient.h"

#include "game/lobbyproto/Limits.h"
#include "game/lobbyproto/PlayerMessages.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>

namespace hall {

namespace {

using namespace lobbyproto;

// How long the hall waits for the lobby to close the connection after
// signing out before it closes it itself.
constexpr int kSignOutWaitMs = 5000;
constexpr int kKeepAliveMs = 30000;

QString closeReason(const QWebSocket& socket) {
    const QString reason = socket.closeReason();
    return reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
}

} // namespace

CLobbyClient::CLobbyClient(const CHallOptions& options, QString password, LineSink log)
    : m_options(options), m_lobby(options.lobby.value_or(CHallLobby{})),
      m_password(std::move(password)), m_log(std::move(log)) {
    m_deadline.setSingleShot(true);
    m_keepAlive.setInterval(kKeepAliveMs);
    connect(&m_keepAlive, &QTimer::timeout, this,
            [this] { m_socket.sendTextMessage(QString::fromUtf8(Encode(Ping{}, ++m_seq))); });
    m_socket.setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    connect(&m_deadline, &QTimer::timeout, this, &CLobbyClient::OnDeadline);
    connect(&m_socket, &QWebSocket::connected, this, &CLobbyClient::OnConnected);
    connect(&m_socket, &QWebSocket::disconnected, this, &CLobbyClient::OnDisconnected);
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &CLobbyClient::OnText);
    connect(&m_socket, &QWebSocket::binaryMessageReceived, this,
            [this] { Refuse(QStringLiteral("the lobby sent a binary frame")); });
    connect(&m_socket, &QWebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        if (m_sslError.isEmpty() && !errors.isEmpty())
            m_sslError = errors.first().errorString();
    });
}

CLobbyClient::~CLobbyClient() {
    // A hall that ends without signing out still tells the lobby it is gone.
    m_socket.disconnect(this);
    m_socket.abort();
}

QUrl CLobbyClient::Url() const {
    QUrl url;
    url.setScheme(m_lobby.tls ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(QString::fromStdString(m_lobby.host));
    url.setPort(m_lobby.port);
    url.setPath(QStringLiteral("/"));
    return url;
}

bool CLobbyClient::Start(std::string& error) {
    if (m_lobby.tls && !m_lobby.caFile.empty()) {
        const QList<QSslCertificate> trusted =
            QSslCertificate::fromPath(QString::fromStdString(m_lobby.caFile));
        if (trusted.isEmpty()) {
            error = "no certificate in " + m_lobby.caFile;
            return false;
        }
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(trusted);
        m_socket.setSslConfiguration(ssl);
    }
    m_step = Step::Connecting;
    m_log(QStringLiteral("connecting to the lobby at %1").arg(Url().toString()));
    m_deadline.start(m_options.waitSeconds * 1000);
    m_socket.open(Url());
    return true;
}

template <class M> void CLobbyClient::Send(const M& message, Step next, const char* replyType) {
    m_pending = ++m_seq;
    m_request = QLatin1String(M::kType);
    m_expected = QLatin1String(replyType);
    m_step = next;
    m_socket.sendTextMessage(QString::fromUtf8(Encode(message, m_pending)));
    m_deadline.start(m_options.waitSeconds * 1000);
}

void CLobbyClient::OnConnected() {
    const QString user = QString::fromStdString(m_lobby.user);
    if (m_lobby.signUp) {
        SignUp s;
        s.user = user;
        s.password = m_password;
        s.nick = QString::fromStdString(m_lobby.signUp->nick);
        s.sex = m_lobby.signUp->sex;
        s.head = m_lobby.signUp->head;
        Send(s, Step::SigningUp, SignedUp::kType);
        return;
    }
    Send(SignIn{user, m_password}, Step::SigningIn, Welcome::kType);
}

void CLobbyClient::TakeSeat() {
    const int table = m_lobby.table;
    const int seat = m_options.seat;
    if (m_lobby.open) {
        Open o;
        o.table = table;
        o.seat = seat;
        o.password = m_lobby.tablePassword
                         ? std::optional(QString::fromStdString(*m_lobby.tablePassword))
                         : std::nullopt;
        for (const std::string& user : m_lobby.invite)
            o.invite << QString::fromStdString(user);
        o.watchers = m_lobby.watchers;
        Send(o, Step::Taking, SeatGiven::kType);
        return;
    }
    Sit s;
    s.table = table;
    s.seat = seat;
    if (m_lobby.tablePassword)
        s.password = QString::fromStdString(*m_lobby.tablePassword);
    if (m_options.watch == WatchStyle::Watch) {
        Watch w;
        static_cast<Sit&>(w) = s;
        Send(w, Step::Taking, SeatGiven::kType);
    } else {
        Send(s, Step::Taking, SeatGiven::kType);
    }
}

void CLobbyClient::OnText(const QString& text) {
    QString why;
    const std::optional<Envelope> envelope = ParseEnvelope(text.toUtf8(), why);
    if (!envelope)
        return Refuse(QStringLiteral("the lobby sent a message the hall cannot read: ") + why);
    if (envelope->type == QLatin1String(Error::kType))
        return OnError(*envelope);
    if (Waiting() && m_pending && envelope->seq == m_pending)
        return OnReply(*envelope);
    OnEvent(*envelope);
}

void CLobbyClient::OnReply(const Envelope& envelope) {
    if (envelope.type != m_expected)
        return Fail(QStringLiteral("the lobby answered %1 with \"%2\", not \"%3\"")
                        .arg(m_request, envelope.type, m_expected));
    QString why;
    const auto refused = [&] {
        Fail(QStringLiteral("the lobby's %1 reply cannot be read: %2").arg(envelope.type, why));
    };
    m_pending.reset();
    switch (m_step) {
    case Step::SigningUp: {
        const auto made = Decode<SignedUp>(envelope, why);
        if (!made)
            return refused();
        m_log(QStringLiteral("the lobby made account %1 (id %2)")
                  .arg(made->person.user)
                  .arg(made->person.id));
        Send(SignIn{QString::fromStdString(m_lobby.user), m_password}, Step::SigningIn,
             Welcome::kType);
        return;
    }
    case Step::SigningIn: {
        const auto welcome = Decode<Welcome>(envelope, why);
        if (!welcome)
            return refused();
        // Not needed again: the lobby keeps the connection signed in.
        m_password.fill(QLatin1Char('\0'));
        m_password.clear();
        m_table.me = welcome->me;
        m_log(QStringLiteral("signed in as %1 (id %2)").arg(welcome->me.user).arg(welcome->me.id));
        Enter e;
        e.room = m_options.roomId;
        Send(e, Step::Entering, RoomState::kType);
        return;
    }
    case Step::Entering: {
        const auto room = Decode<RoomState>(envelope, why);
        if (!room)
            return refused();
        for (const TableInfo& t : room->tables)
            SeeTable(t);
        TakeSeat();
        return;
    }
    case Step::Taking: {
        const auto given = Decode<SeatGiven>(envelope, why);
        if (!given)
            return refused();
        const SeatInfo& s = given->seat;
        const bool watching = m_options.watch == WatchStyle::Watch;
        if (s.table != m_lobby.table || s.seat != m_options.seat || s.watch != watching)
            return Fail(QStringLiteral("the lobby gave table %1 seat %2%3, not the one asked for")
                            .arg(s.table)
                            .arg(s.seat)
                            .arg(s.watch ? QStringLiteral(" to watch") : QString()));
        m_table.seat = s;
        m_table.seats = s.seats;
        if (m_lobby.bot) {
            Bot b;
            b.table = s.table;
            b.level = *m_lobby.bot;
            Send(b, Step::AskingBot, TableChanged::kType);
            return;
        }
        break;
    }
    case Step::AskingBot: {
        const auto changed = Decode<TableChanged>(envelope, why);
        if (!changed)
            return refused();
        SeeTable(changed->table);
        break;
    }
    default:
        return;
    }
    m_step = Step::Seated;
    m_deadline.stop();
    m_keepAlive.start();
    emit Seated();
}

void CLobbyClient::OnError(const Envelope& envelope) {
    QString why;
    const auto error = Decode<Error>(envelope, why);
    if (!error)
        return Refuse(QStringLiteral("the lobby sent an error the hall cannot read: ") + why);
    const QString text = QStringLiteral("%1 (%2)").arg(error->text, error->code);
    if (Waiting())
        return Fail(QStringLiteral("the lobby refused %1: %2").arg(m_request, text));
    m_log(QStringLiteral("the lobby says: ") + text);
}

void CLobbyClient::OnEvent(const Envelope& envelope) {
    if (envelope.type != QLatin1String(TableChanged::kType))
        return;
    QString why;
    const auto changed = Decode<TableChanged>(envelope, why);
    if (!changed)
        return m_log(QStringLiteral("ignored a table event the hall cannot read: ") + why);
    SeeTable(changed->table);
}

void CLobbyClient::SeeTable(const TableInfo& table) {
    if (table.table == m_lobby.table && table.seats.size() == 2)
        m_table.seats = table.seats;
}

void CLobbyClient::Refuse(const QString& why) {
    if (Waiting())
        return Fail(why);
    m_log(why);
}

void CLobbyClient::Fail(const QString& why) {
    if (m_step == Step::Done)
        return;
    m_step = Step::Done;
    m_deadline.stop();
    m_keepAlive.stop();
    m_socket.disconnect(this);
    m_socket.abort();
    emit Failed(why);
}

void CLobbyClient::OnDisconnected() {
    if (Waiting()) {
        if (m_step == Step::Connecting)
            return Fail(QStringLiteral("cannot reach the lobby at %1: %2")
                            .arg(Url().toString(),
                                 m_sslError.isEmpty() ? m_socket.errorString() : m_sslError));
        return Fail(QStringLiteral("the lobby closed the connection while the hall waited for "
                                   "its answer to %1%2")
                        .arg(m_request, closeReason(m_socket)));
    }
    if (m_step == Step::Done)
        return;
    const bool asked = m_step == Step::SigningOut;
    m_step = Step::Done;
    m_deadline.stop();
    m_keepAlive.stop();
    emit Closed(asked ? QString()
                      : QStringLiteral("the lobby closed the connection") + closeReason(m_socket));
}

void CLobbyClient::OnDeadline() {
    const int seconds = m_options.waitSeconds;
    switch (m_step) {
    case Step::Connecting:
        return Fail(QStringLiteral("the lobby at %1 did not answer within %2 s")
                        .arg(Url().toString())
                        .arg(seconds));
    case Step::SigningOut:
        m_socket.abort();
        return;
    case Step::Seated:
    case Step::Done:
        return;
    default:
        return Fail(
            QStringLiteral("the lobby did not answer %1 within %2 s").arg(m_request).arg(seconds));
    }
}

bool CLobbyClient::SignOut() {
    if (m_step != Step::Seated)
        return false;
    m_step = Step::SigningOut;
    m_keepAlive.stop();
    m_socket.sendTextMessage(QString::fromUtf8(Encode(lobbyproto::SignOut{}, ++m_seq)));
    m_deadline.start(kSignOutWaitMs);
    return true;
}

} // namespace hall
