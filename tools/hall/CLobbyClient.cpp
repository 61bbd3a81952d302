/*
 * Walks one lobby connection through a chain of requests: an optional SignUp, SignIn, Enter the
 * room, Open, Sit or Watch at the table, an optional Bot, then Seated. Each step is sent by Ask,
 * and the handler of its reply sends the next, so only one of these steps is outstanding at a
 * time. Events that match no request arrive through OnEvent and only refresh the copy of the given
 * table's seats. Every failure goes through Fail, which ends the client once and aborts the
 * connection; Closed is reported only for an end that comes after Seated.
 */
#include "tools/hall/CLobbyClient.h"

#include "game/lobbyproto/PlayerMessages.h"

namespace hall {

namespace {
using namespace lobbyproto;
} // namespace

CLobbyClient::CLobbyClient(const CHallOptions& options, QString password, LineSink log)
    : m_options(options), m_lobby(options.lobby.value_or(CHallLobby{})),
      m_password(std::move(password)), m_log(std::move(log)) {
    // The same limit applies to connecting and to each request: waitSeconds 20 gives 20000 ms.
    m_connection.SetDeadlineMs(m_options.waitSeconds * 1000);
    // Once the socket is open, the chain starts with SignUp when --signup was given and with
    // SignIn otherwise.
    connect(&m_connection, &CLobbyConnection::Opened, this, [this] {
        if (!m_lobby.signUp)
            return SignIn();
        lobbyproto::SignUp s;
        s.user = QString::fromStdString(m_lobby.user);
        s.password = m_password;
        s.nick = QString::fromStdString(m_lobby.signUp->nick);
        s.sex = m_lobby.signUp->sex;
        s.head = m_lobby.signUp->head;
        Ask(s, &CLobbyClient::OnSignedUp);
    });
    connect(&m_connection, &CLobbyConnection::Event, this, &CLobbyClient::OnEvent);
    // An unreadable frame ends a step that is waiting; after Seated it is only logged.
    connect(&m_connection, &CLobbyConnection::Unreadable, this, &CLobbyClient::Refuse);
    connect(&m_connection, &CLobbyConnection::Closed, this, &CLobbyClient::OnClosed);
}

// A hall that ends without signing out still tells the lobby it is gone:
// the connection closes with it.
CLobbyClient::~CLobbyClient() = default;

QUrl CLobbyClient::Url() const {
    return CLobbyConnection::LobbyUrl(QString::fromStdString(m_lobby.host), m_lobby.port,
                                      m_lobby.tls);
}

bool CLobbyClient::Start(std::string& error) {
    // m_step stays Connecting, which Waiting() counts, so a connection that never opens ends with
    // Failed rather than Closed.
    if (!m_connection.Open(Url(), QString::fromStdString(m_lobby.caFile), error))
        return false;
    m_step = Step::Connecting;
    m_log(QStringLiteral("connecting to the lobby at %1").arg(Url().toString()));
    return true;
}

template <class Reply, class M>
void CLobbyClient::Ask(const M& message, void (CLobbyClient::*next)(const Reply&)) {
    m_step = Step::Waiting;
    // Kept for refusal texts, here and in OnEvent for errors that carry no seq.
    m_request = QLatin1String(M::kType);
    m_connection.Request<Reply>(
        message, [this, next](const Reply& reply) { (this->*next)(reply); },
        [this](const CLobbyFault& fault) {
            // A refusal adds the lobby's text and code; deadline, closed and unreadable faults
            // already carry a full sentence.
            if (fault.kind == CLobbyFault::Kind::Refused)
                return Fail(QStringLiteral("the lobby refused %1: %2 (%3)")
                                .arg(m_request, fault.text, fault.code));
            Fail(fault.text);
        });
}

void CLobbyClient::SignIn() {
    Ask(lobbyproto::SignIn{QString::fromStdString(m_lobby.user), m_password},
        &CLobbyClient::OnWelcome);
}

void CLobbyClient::OnSignedUp(const lobbyproto::SignedUp& made) {
    m_log(QStringLiteral("the lobby made account %1 (id %2)")
              .arg(made.person.user)
              .arg(made.person.id));
    SignIn();
}

void CLobbyClient::OnWelcome(const Welcome& welcome) {
    // Not needed again: the lobby keeps the connection signed in.
    m_password.fill(QLatin1Char('\0'));
    m_password.clear();
    m_table.me = welcome.me;
    m_log(QStringLiteral("signed in as %1 (id %2)").arg(welcome.me.user).arg(welcome.me.id));
    Enter e;
    e.room = m_options.roomId;
    Ask(e, &CLobbyClient::OnRoom);
}

void CLobbyClient::OnRoom(const RoomState& room) {
    // Every listed table is offered to SeeTable, but only the configured one with two seats is
    // kept.
    for (const TableInfo& t : room.tables)
        SeeTable(t);
    TakeSeat();
}

void CLobbyClient::TakeSeat() {
    const int table = m_lobby.table;
    const int seat = m_options.seat;
    // With `open` the empty table is taken as a private one; otherwise the seat is taken with Sit,
    // or with Watch when watching.
    if (m_lobby.open) {
        Open o;
        o.table = table;
        o.seat = seat;
        // An absent tablePassword is sent as no password at all.
        o.password = m_lobby.tablePassword
                         ? std::optional(QString::fromStdString(*m_lobby.tablePassword))
                         : std::nullopt;
        for (const std::string& user : m_lobby.invite)
            o.invite << QString::fromStdString(user);
        o.watchers = m_lobby.watchers;
        return Ask(o, &CLobbyClient::OnSeat);
    }
    Sit s;
    s.table = table;
    s.seat = seat;
    if (m_lobby.tablePassword)
        s.password = QString::fromStdString(*m_lobby.tablePassword);
    // Only WatchStyle::Watch watches; Review goes through as a plain Sit.
    if (m_options.watch == WatchStyle::Watch) {
        lobbyproto::Watch w;
        // Fills the Watch message's Sit part with the fields set above.
        static_cast<Sit&>(w) = s;
        return Ask(w, &CLobbyClient::OnSeat);
    }
    Ask(s, &CLobbyClient::OnSeat);
}

void CLobbyClient::OnSeat(const lobbyproto::SeatGiven& given) {
    const SeatInfo& s = given.seat;
    const bool watching = m_options.watch == WatchStyle::Watch;
    // The seat given must match the request exactly; for example, asking for table 5 seat 1 and
    // getting seat 0 fails with "table 5 seat 0".
    if (s.table != m_lobby.table || s.seat != m_options.seat || s.watch != watching)
        return Fail(QStringLiteral("the lobby gave table %1 seat %2%3, not the one asked for")
                        .arg(s.table)
                        .arg(s.seat)
                        .arg(s.watch ? QStringLiteral(" to watch") : QString()));
    m_table.seat = s;
    // The seat's own list of seats; SeeTable may refresh it later from table events.
    m_table.seats = s.seats;
    if (!m_lobby.bot)
        return BeSeated();
    Bot b;
    b.table = s.table;
    b.level = *m_lobby.bot;
    Ask(b, &CLobbyClient::OnBotTable);
}

// The bot's arrival changes the table, so its new seats are taken before Seated.
void CLobbyClient::OnBotTable(const TableChanged& changed) {
    SeeTable(changed.table);
    BeSeated();
}

void CLobbyClient::BeSeated() {
    m_step = Step::Seated;
    emit Seated();
}

void CLobbyClient::OnEvent(const Envelope& envelope) {
    QString why;
    // Error frames reach this point only when their seq matches no pending request.
    if (envelope.type == QLatin1String(Error::kType)) {
        const auto error = Decode<Error>(envelope, why);
        if (!error)
            return Refuse(QStringLiteral("the lobby sent an error the hall cannot read: ") + why);
        const QString text = QStringLiteral("%1 (%2)").arg(error->text, error->code);
        // An error without the request's seq (the account signed in
        // elsewhere) still ends the wait for it.
        if (Waiting())
            return Fail(QStringLiteral("the lobby refused %1: %2").arg(m_request, text));
        return m_log(QStringLiteral("the lobby says: ") + text);
    }
    // Any other event type is ignored.
    if (envelope.type != QLatin1String(TableChanged::kType))
        return;
    const auto changed = Decode<TableChanged>(envelope, why);
    if (!changed)
        return m_log(QStringLiteral("ignored a table event the hall cannot read: ") + why);
    SeeTable(changed->table);
}

void CLobbyClient::SeeTable(const TableInfo& table) {
    // A table that is not the configured one, or that has a seat count other than two, leaves the
    // kept seats unchanged.
    if (table.table == m_lobby.table && table.seats.size() == 2)
        m_table.seats = table.seats;
}

void CLobbyClient::Refuse(const QString& why) {
    if (Waiting())
        return Fail(why);
    m_log(why);
}

void CLobbyClient::Fail(const QString& why) {
    // Failed is emitted at most once; faults after Done are dropped.
    if (m_step == Step::Done)
        return;
    m_step = Step::Done;
    // Abort makes the connection idle without a Closed signal, so OnClosed does not run after a
    // failure.
    m_connection.Abort();
    emit Failed(why);
}

void CLobbyClient::OnClosed(const QString& why) {
    // A connection that ends before Seated counts as a failure, not as a close.
    if (Waiting())
        return Fail(why);
    if (m_step == Step::Done)
        return;
    m_step = Step::Done;
    emit Closed(why);
}

bool CLobbyClient::SignOut() {
    // Only a seated client signs out, and Close refuses a connection that is no longer open.
    if (m_step != Step::Seated || !m_connection.Close())
        return false;
    m_step = Step::SigningOut;
    return true;
}

} // namespace hall
