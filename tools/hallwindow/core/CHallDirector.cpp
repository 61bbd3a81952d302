/*
 * Drives the hall window's lobby session: it opens the connection, signs up or in, enters rooms,
 * takes seats and hands each seat to the table launcher. Replies and lobby events keep CLobbyState
 * current. Each request goes through m_connection with a success callback and a fault callback,
 * and faults become notices through noticeFor. Two flags gate seating: m_bTaking while a seat
 * request is out and m_bAtTable while the program's table is open; sign-out and a lost connection
 * clear both. An invitation agreed at the table waits in m_agreed until the launcher reports the
 * table closed.
 */
#include "tools/hallwindow/core/CHallDirector.h"

#include "game/lobbyproto/Dispatch.h"
#include "tools/cmdline/CommandLine.h"
#include "tools/hallwindow/core/HallNotices.h"

#include <algorithm>

namespace hallwindow {

namespace {

using hall::CLobbyFault;

QString noticeText(const char* notice) {
    return QString::fromUtf8(notice);
}

// What the player is told when a request fails: the lobby's own words for
// a refusal, the hall's for the rest.
QString noticeFor(const CLobbyFault& fault) {
    // Closed, and any kind not listed, fall through to the connection-lost notice below.
    switch (fault.kind) {
    case CLobbyFault::Kind::Refused:
        return fault.text;
    case CLobbyFault::Kind::Deadline:
        return noticeText(notice::kNoAnswer);
    case CLobbyFault::Kind::Unreadable:
        return noticeText(notice::kBadAnswer);
    case CLobbyFault::Kind::Closed:
        break;
    }
    return noticeText(notice::kConnectionLost);
}

// The events the hall window takes from the lobby.
using WindowEvents =
    lobbyproto::MessageList<lobbyproto::TableChanged, lobbyproto::Presence, lobbyproto::Said,
                            lobbyproto::PersonChanged, lobbyproto::Invitation, lobbyproto::Declined,
                            lobbyproto::Error>;

// Joins the lambdas given to Dispatch into one object with an operator() for each event type.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

CHallDirector::CHallDirector(CLobbyState& state, ITableLauncher& launcher, ISecretStore& secrets,
                             QString settingsFile, LineSink log, QObject* parent)
    : QObject(parent), m_state(state), m_launcher(launcher),
      m_remembered(secrets, std::move(settingsFile)), m_log(std::move(log)) {
    // The launcher reports a closed table and an agreed invitation back through these hooks.
    m_launcher.SetHooks({[this] { OnTableClosed(); }, [this](int id) { OnAgreed(id); }});
    connect(&m_connection, &hall::CLobbyConnection::Opened, this, [this] {
        // m_bOpened marks that the socket opened, so a later close reads as a lost connection
        // instead of a lobby that could not be reached.
        m_bOpened = true;
        // A plain sign-in goes straight to SendSignIn; a sign-up first registers the new person
        // and signs in only after SignedUp arrives.
        if (!m_newPerson)
            return SendSignIn();
        lobbyproto::SignUp s;
        s.user = m_account.user;
        s.password = m_account.password;
        s.nick = m_newPerson->nick;
        s.sex = m_newPerson->sex;
        s.head = m_newPerson->head;
        m_connection.Request<lobbyproto::SignedUp>(
            s, [this](const lobbyproto::SignedUp&) { SendSignIn(); },
            [this](const CLobbyFault& f) { EndSignIn(noticeFor(f)); });
    });
    connect(&m_connection, &hall::CLobbyConnection::Event, this, &CHallDirector::OnEvent);
    connect(&m_connection, &hall::CLobbyConnection::Unreadable, this,
            [this](const QString& why) { Log(why); });
    connect(&m_connection, &hall::CLobbyConnection::Closed, this, &CHallDirector::OnClosed);
}

CHallDirector::~CHallDirector() {
    // The hooks are cleared first, so no launcher callback can reach a director being destroyed.
    m_launcher.SetHooks({});
    Shutdown();
}

void CHallDirector::Shutdown() {
    // Does nothing when already signed out, so the call from main and the later one from the
    // destructor do not sign out twice.
    if (m_state.CurrentPhase() != Phase::SignedOut)
        SignOut();
}

void CHallDirector::Log(const QString& line) const {
    if (m_log)
        m_log(line);
}

Account CHallDirector::Remembered() const {
    Account account = m_remembered.Load();
    // Suppose the remembered server is A and the given one is B: the result is an empty account
    // for B carrying the given TLS flag. When both are the same server, the remembered account is
    // kept.
    if (m_givenServer && m_givenServer->first != account.server) {
        // Another lobby: the account remembered is the other lobby's.
        account = {};
        account.server = m_givenServer->first;
        account.tls = m_givenServer->second;
    }
    return account;
}

void CHallDirector::SignIn(const Account& account) {
    Connect(account, std::nullopt);
}

void CHallDirector::SignUp(const Account& account, const NewPerson& person) {
    Connect(account, person);
}

void CHallDirector::Connect(const Account& account, std::optional<NewPerson> person) {
    // Ignored unless signed out, so a second request while signing in opens no second connection.
    if (m_state.CurrentPhase() != Phase::SignedOut)
        return;
    std::string host;
    std::uint16_t port = 0;
    std::string error;
    // The server text is trimmed before parsing. A bad address only sets a notice and leaves the
    // phase signed out. A host in brackets such as "[::1]" is passed on without them.
    if (!cmdline::ServerAddress(account.server.trimmed().toStdString(), host, port, error))
        return m_state.SetNotice(noticeText(notice::kBadServer));
    // An IPv6 address comes in brackets, as in a URL.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (!account.remember)
        m_remembered.Forget(account);
    m_account = account;
    m_account.server = account.server.trimmed();
    // Everything is reset before the phase changes: clearing m_lastError keeps an old session's
    // error from becoming this session's close notice.
    m_newPerson = std::move(person);
    m_bOpened = false;
    m_lastError.clear();
    m_state.SetNotice({});
    m_state.SetPhase(Phase::SigningIn);
    const QUrl url =
        hall::CLobbyConnection::LobbyUrl(QString::fromStdString(host), port, account.tls);
    Log(QStringLiteral("connecting to the lobby at %1").arg(url.toString()));
    // When opening fails at once, EndSignIn returns to signed out; otherwise the Opened or Closed
    // signal carries on.
    if (!m_connection.Open(url, m_caFile, error)) {
        Log(QString::fromStdString(error));
        EndSignIn(noticeText(notice::kCannotReach));
    }
}

void CHallDirector::SendSignIn() {
    m_connection.Request<lobbyproto::Welcome>(
        lobbyproto::SignIn{m_account.user, m_account.password},
        [this](const lobbyproto::Welcome& w) { OnWelcome(w); },
        [this](const CLobbyFault& f) {
            // Refusals are the lobby's own answer and are not logged; every other fault kind is.
            if (f.kind != CLobbyFault::Kind::Refused)
                Log(f.text);
            EndSignIn(noticeFor(f));
        });
}

void CHallDirector::OnWelcome(const lobbyproto::Welcome& welcome) {
    // The account is remembered only once the lobby has accepted the credentials.
    m_remembered.Keep(m_account);
    // Not needed again: the lobby keeps the connection signed in.
    m_account.password.fill(QLatin1Char('\0'));
    m_account.password.clear();
    m_state.Welcomed(welcome);
    Log(QStringLiteral("signed in as %1 (id %2)").arg(welcome.me.user).arg(welcome.me.id));
    // When the lobby lists no rooms, no room is entered.
    if (welcome.rooms.empty())
        return;
    // The last remembered room is entered if the lobby still lists it; otherwise the first room
    // listed is entered.
    const int last = m_remembered.Room();
    const bool known = std::any_of(welcome.rooms.begin(), welcome.rooms.end(),
                                   [&](const lobbyproto::RoomInfo& r) { return r.room == last; });
    EnterRoom(known ? last : welcome.rooms.front().room);
}

void CHallDirector::EndSignIn(const QString& notice) {
    // The connection is dropped and the password wiped before the state shows the notice.
    m_connection.Abort();
    m_account.password.fill(QLatin1Char('\0'));
    m_account.password.clear();
    m_state.SignedOut(notice);
}

void CHallDirector::SignOut() {
    // A graceful close is tried first, and the connection is aborted when Close returns false.
    if (!m_connection.Close())
        m_connection.Abort();
    m_account.password.fill(QLatin1Char('\0'));
    m_account.password.clear();
    m_bTaking = false;
    m_bAtTable = false;
    m_agreed.reset();
    m_state.SignedOut({});
}

void CHallDirector::OnClosed(const QString& why) {
    // Empty: the hall asked, and is signed out already.
    if (why.isEmpty() || m_state.CurrentPhase() == Phase::SignedOut)
        return;
    // Reached only for an unasked close while not signed out.
    Log(why);
    const bool lost = m_bOpened;
    m_bTaking = false;
    m_bAtTable = false;
    m_agreed.reset();
    // The notice is chosen in order: first a lobby Error event received earlier, then lost
    // connection if the socket had opened, else cannot reach. An Error followed by a close
    // therefore shows the Error's text.
    m_state.SignedOut(!m_lastError.isEmpty() ? m_lastError
                      : lost                 ? noticeText(notice::kConnectionLost)
                                             : noticeText(notice::kCannotReach));
}

void CHallDirector::Refused(const CLobbyFault& fault) {
    if (fault.kind != CLobbyFault::Kind::Refused)
        Log(fault.text);
    m_state.SetNotice(noticeFor(fault));
}

void CHallDirector::EnterRoom(int room) {
    // Changing room is refused while a seat is held or being taken.
    if (m_bAtTable || m_bTaking)
        return m_state.SetNotice(noticeText(notice::kLeaveTableFirst));
    if (m_state.CurrentPhase() != Phase::InLobby)
        return;
    m_connection.Request<lobbyproto::RoomState>(
        lobbyproto::Enter{room},
        [this](const lobbyproto::RoomState& r) {
            m_state.EnteredRoom(r);
            m_remembered.KeepRoom(r.room);
        },
        [this](const CLobbyFault& f) { Refused(f); });
}

// Returns false without a notice when not in the lobby or when no room is entered (Room() is 0).
bool CHallDirector::MayTakeSeat() {
    if (m_bAtTable || m_bTaking) {
        m_state.SetNotice(noticeText(notice::kLeaveTableFirst));
        return false;
    }
    return m_state.CurrentPhase() == Phase::InLobby && m_state.Room() != 0;
}

template <class M> void CHallDirector::TakeSeat(const M& request, std::optional<int> botLevel) {
    // m_bTaking takes Request's return value, so it is true only when the request went out; the
    // fault callback clears it, and Launch clears it on success.
    m_bTaking = m_connection.Request<lobbyproto::SeatGiven>(
        request, [this, botLevel](const lobbyproto::SeatGiven& g) { OnSeat(g.seat, botLevel); },
        [this](const CLobbyFault& f) {
            m_bTaking = false;
            Refused(f);
        });
}

void CHallDirector::Sit(int table, int seat, const std::optional<QString>& password) {
    if (MayTakeSeat())
        TakeSeat(lobbyproto::Sit{table, seat, password});
}

void CHallDirector::Watch(int table, int seat, const std::optional<QString>& password) {
    if (!MayTakeSeat())
        return;
    lobbyproto::Watch w;
    // The Watch is assigned through its Sit base, so it carries the same table, seat and password.
    static_cast<lobbyproto::Sit&>(w) = lobbyproto::Sit{table, seat, password};
    TakeSeat(w);
}

void CHallDirector::OpenPrivate(int table, int seat, const std::optional<QString>& password,
                                bool watchers) {
    if (!MayTakeSeat())
        return;
    lobbyproto::Open o;
    o.table = table;
    o.seat = seat;
    o.password = password;
    o.watchers = watchers;
    TakeSeat(o);
}

void CHallDirector::PlayBot(int level) {
    if (!MayTakeSeat())
        return;
    // The lowest-numbered public table nobody sits at.
    const auto& tables = m_state.Tables();
    // A table counts as free when it is not private and every seat id is 0; the player takes seat
    // 0 there.
    const auto free = std::find_if(tables.begin(), tables.end(), [](const auto& t) {
        return !t.isPrivate && std::all_of(t.seats.begin(), t.seats.end(),
                                           [](std::uint32_t id) { return id == 0; });
    });
    if (free == tables.end())
        return m_state.SetNotice(noticeText(notice::kNoFreeTable));
    TakeSeat(lobbyproto::Sit{free->table, 0, std::nullopt}, level);
}

void CHallDirector::OnSeat(const lobbyproto::SeatInfo& seat, std::optional<int> botLevel) {
    // Without a bot the seat is launched at once; with one, the lobby is first asked to add the
    // bot.
    if (!botLevel)
        return Launch(seat);
    lobbyproto::Bot bot;
    bot.table = seat.table;
    bot.level = *botLevel;
    m_connection.Request<lobbyproto::TableChanged>(
        bot,
        [this, seat](const lobbyproto::TableChanged& changed) {
            lobbyproto::SeatInfo withBot = seat;
            // The seats are taken from the update only when it is for this table, so the program
            // starts with the bot already seated.
            if (changed.table.table == seat.table)
                withBot.seats = changed.table.seats;
            m_state.ApplyTable(changed.table);
            Launch(withBot);
        },
        [this](const CLobbyFault& f) {
            m_bTaking = false;
            Refused(f);
            // When the bot is refused, the seat already taken is given back.
            Stand();
        });
}

void CHallDirector::Launch(lobbyproto::SeatInfo seat) {
    m_bTaking = false;
    m_bAtTable = true;
    // The launcher gets the seat answer, the own person and the seat list as it now stands.
    const hall::CLobbyTable table{seat, m_state.Me(), seat.seats};
    m_state.Seated(seat);
    std::string error;
    // When launching fails, the seat is stood up at the lobby, the state's table is closed and the
    // player is told.
    if (m_launcher.Launch(table, error))
        return;
    Log(QStringLiteral("cannot open the table in the program: ") + QString::fromStdString(error));
    m_bAtTable = false;
    Stand();
    m_state.TableClosed();
    m_state.SetNotice(noticeText(notice::kTableFailed));
}

void CHallDirector::Stand() {
    // Success needs no handling; only a fault is logged.
    m_connection.Request<lobbyproto::Stood>(lobbyproto::Stand{}, {}, [this](const CLobbyFault& f) {
        Log(QStringLiteral("the lobby did not stand the hall up: ") + f.text);
    });
}

void CHallDirector::OnTableClosed() {
    // Ignored unless a table is open, so a repeated close report does nothing.
    if (!m_bAtTable)
        return;
    m_bAtTable = false;
    Stand();
    m_state.TableClosed();
    if (!m_agreed)
        return;
    // The agreed invitation is copied and cleared before it is taken, so it is taken only once.
    const Invitation next = *m_agreed;
    m_agreed.reset();
    TakeInvitation(next);
}

void CHallDirector::OnInvitation(const lobbyproto::Invitation& m) {
    const Invitation invitation{m.from, m.room, m.table};
    // Every invitation is added to the window's list, whether or not a table is open.
    m_state.AddInvitation(invitation);
    if (!m_bAtTable)
        return;
    // The player is at the program's table: he is asked there too.
    std::string error;
    if (!m_launcher.PassInvitation(m.from.user, m.table, error))
        Log(QStringLiteral("cannot pass the invitation to the program: ") +
            QString::fromStdString(error));
}

// Matches on the table number alone, returning the first open invitation for that table.
std::optional<Invitation> CHallDirector::FindInvitation(int table) const {
    const auto& open = m_state.Invitations();
    const auto it = std::find_if(open.begin(), open.end(),
                                 [&](const Invitation& i) { return i.table == table; });
    return it == open.end() ? std::nullopt : std::optional(*it);
}

void CHallDirector::OnAgreed(int joinedId) {
    const std::optional<Invitation> agreed = FindInvitation(joinedId);
    if (!agreed)
        return;
    // The invitation leaves the window's list whether it is taken now or later.
    m_state.RemoveInvitation(joinedId);
    // Taken once the open table has closed; at once when it has already.
    if (m_bAtTable)
        m_agreed = agreed;
    else
        TakeInvitation(*agreed);
}

void CHallDirector::AcceptInvitation(int table) {
    const std::optional<Invitation> invitation = FindInvitation(table);
    if (!invitation)
        return;
    // Checked only after the invitation is found, so an unknown table gives no notice; while
    // seated, the invitation stays listed.
    if (m_bAtTable || m_bTaking)
        return m_state.SetNotice(noticeText(notice::kLeaveTableFirst));
    m_state.RemoveInvitation(table);
    TakeInvitation(*invitation);
}

void CHallDirector::TakeInvitation(const Invitation& invitation) {
    if (m_state.CurrentPhase() != Phase::InLobby)
        return;
    // In the current room the hall sits at once; otherwise it enters the invitation's room first
    // and sits when the room state arrives.
    if (invitation.room == m_state.Room())
        return SitAtInvitation(invitation.table);
    m_connection.Request<lobbyproto::RoomState>(
        lobbyproto::Enter{invitation.room},
        [this, table = invitation.table](const lobbyproto::RoomState& r) {
            m_state.EnteredRoom(r);
            m_remembered.KeepRoom(r.room);
            SitAtInvitation(table);
        },
        [this](const CLobbyFault& f) { Refused(f); });
}

void CHallDirector::SitAtInvitation(int table) {
    if (!MayTakeSeat())
        return;
    const lobbyproto::TableInfo* t = m_state.FindTable(table);
    if (t) {
        // Sits at the first free seat (id 0): with seats {17, 0} the Sit is for seat 1.
        const auto free = std::find(t->seats.begin(), t->seats.end(), 0u);
        if (free != t->seats.end())
            return TakeSeat(lobbyproto::Sit{table, int(free - t->seats.begin()), std::nullopt});
    }
    // When the table is unknown or has no free seat, the hall watches seat 0 instead.
    lobbyproto::Watch w;
    w.table = table;
    w.seat = 0;
    TakeSeat(w);
}

void CHallDirector::DeclineInvitation(int table) {
    const std::optional<Invitation> invitation = FindInvitation(table);
    if (!invitation)
        return;
    // The invitation is removed at once, before the lobby answers, and a failed decline is only
    // logged.
    const lobbyproto::Decline decline{invitation->room, invitation->table};
    m_state.RemoveInvitation(table);
    m_connection.Request<lobbyproto::DeclineSent>(decline, {}, [this](const CLobbyFault& f) {
        Log(QStringLiteral("the lobby did not take the decline: ") + f.text);
    });
}

void CHallDirector::Invite(const QString& user) {
    // Allowed in every phase except signed out, including while at a table.
    if (m_state.CurrentPhase() == Phase::SignedOut)
        return;
    lobbyproto::Invite invite;
    invite.users << user;
    m_connection.Request<lobbyproto::InviteSent>(invite, {},
                                                 [this](const CLobbyFault& f) { Refused(f); });
}

void CHallDirector::Say(const QString& text) {
    // The lobby sends the line to the whole room, this hall included; a
    // refusal (too fast) comes back as an error event.
    m_connection.Post(lobbyproto::Say{text});
}

// Dispatch sends each envelope to the lambda for its type in WindowEvents and fills why when the
// fields cannot be read.
void CHallDirector::OnEvent(const lobbyproto::Envelope& envelope) {
    QString why;
    const lobbyproto::DispatchFault fault = lobbyproto::Dispatch(
        WindowEvents{}, envelope,
        Overloaded{
            [this](const lobbyproto::TableChanged& m) { m_state.ApplyTable(m.table); },
            [this](const lobbyproto::Presence& m) { m_state.ApplyPresence(m); },
            [this](const lobbyproto::Said& m) { m_state.ApplySaid(m); },
            [this](const lobbyproto::PersonChanged& m) { m_state.ApplyMe(m.person); },
            [this](const lobbyproto::Invitation& m) { OnInvitation(m); },
            [this](const lobbyproto::Declined& m) {
                // The notice text takes the decliner's nick as its %1 argument.
                m_state.SetNotice(noticeText(notice::kDeclined).arg(m.by.nick));
            },
            [this](const lobbyproto::Error& m) {
                // Said without a request waiting for it (a chat line too
                // fast, the account signed in elsewhere): the player is
                // told, and a close that follows keeps these words.
                m_lastError = m.text;
                m_state.SetNotice(m.text);
            },
        },
        why);
    // Only BadFields is logged; no other dispatch outcome is reported.
    if (fault == lobbyproto::DispatchFault::BadFields)
        Log(QStringLiteral("ignored a %1 event the hall cannot read: %2").arg(envelope.type, why));
}

} // namespace hallwindow
