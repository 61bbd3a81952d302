/*
 * Routes between player sessions, table server control sessions, the lobby model and the store. A
 * seat request becomes a pending grant sent to its table server. The server's Granted reply turns
 * it into a seat for the player or a bot started for it, and a grant with no reply fails once its
 * answer deadline passes, checked every 200 ms. The hub keeps one session per person and one per
 * server id, and a newer session closes the older one. Model callbacks come back here to fan
 * messages out to a room, a person or a server.
 */
#include "tools/lobby/service/CLobbyHub.h"

#include "game/lobbyproto/ControlAuth.h"
#include "tools/lobby/service/CControlSession.h"
#include "tools/lobby/service/CPlayerSession.h"
#include "tools/lobby/service/LobbyLog.h"

#include <QDateTime>

namespace lobby {

using lobbyproto::ErrorCode;

namespace {
// Often enough that a grant's answer time is kept to a fraction of itself.
constexpr int kTickMs = 200;
} // namespace

CLobbyHub::CLobbyHub(const CLobbyConfig& config, CLobbyStore& store, IBotRunner& bots)
    : m_config(config), m_store(store), m_bots(bots), m_model(config.rooms, config.grantMs, *this),
      m_accounts(store) {
    connect(&m_tick, &QTimer::timeout, this, [this] { Tick(); });
    m_tick.start(kTickMs);
}

CLobbyHub::~CLobbyHub() = default;

int64_t CLobbyHub::Now() {
    return QDateTime::currentMSecsSinceEpoch();
}

void CLobbyHub::SignedIn(CPlayerSession& session, const lobbyproto::Person& person) {
    const auto it = m_players.find(person.id);
    // The older session is detached and closed, and the person is signed out of the model before
    // the new sign-in. When the older session later leaves, PlayerGone finds another pointer
    // stored and removes nothing.
    if (it != m_players.end() && it->second != &session) {
        CPlayerSession& older = *it->second;
        LogLine(QStringLiteral("person %1 signed in again from %2; closing the older session")
                    .arg(person.id)
                    .arg(session.PeerAddress()));
        older.SendError(ErrorCode::SignedInElsewhere, std::nullopt);
        older.Detach();
        older.Close();
        m_model.SignOut(person.id);
    }
    m_players[person.id] = &session;
    m_model.SignIn(person);
}

void CLobbyHub::PlayerGone(CPlayerSession& session) {
    const auto it = m_players.find(session.PersonId());
    if (it == m_players.end() || it->second != &session)
        return;
    m_players.erase(it);
    m_model.SignOut(session.PersonId());
}

void CLobbyHub::OrderGrant(CPlayerSession& session, const GrantOrError& result,
                           std::optional<int64_t> seq) {
    if (const auto* code = std::get_if<ErrorCode>(&result))
        return session.SendError(*code, seq);
    const CGrantOrder& order = std::get<CGrantOrder>(result);
    LogLine(QStringLiteral("grant %1: person %2 to room %3 table %4 %5 %6 (server %7 desk %8)")
                .arg(GrantPrefix(order.grant.grant))
                .arg(order.grant.person.id)
                .arg(order.room)
                .arg(order.table)
                .arg(order.grant.watch ? QStringLiteral("watching seat") : QStringLiteral("seat"))
                .arg(order.grant.seat)
                .arg(order.server)
                .arg(order.grant.desk));
    // The pending entry is made before the server is looked up, so a grant for an offline server
    // goes through FailPending like any other. Example: answerMs 10000, ordered at time T, gives
    // deadline T+10000, failed by the first tick at or after it.
    m_pending[order.grant.grant] = {session.PersonId(), seq, order.server,
                                    Now() + m_config.answerMs};
    const auto server = m_servers.find(order.server);
    if (server == m_servers.end())
        return FailPending(order.grant.grant, ErrorCode::ServerBusy);
    server->second->Send(order.grant);
}

void CLobbyHub::GrantHeld(int server, const QByteArray& grant) {
    const auto it = m_pending.find(grant);
    // A grant no longer pending (failed or revoked), or one reported by a different server, is
    // ignored.
    if (it == m_pending.end() || it->second.server != server)
        return;
    const CPending pending = it->second;
    m_pending.erase(it);
    const std::optional<CGrantedSeat> granted = m_model.Granted(server, grant);
    // The model may no longer hold the grant; nothing is sent then.
    if (!granted)
        return;
    const auto player = m_players.find(pending.person);
    CPlayerSession* asker = player == m_players.end() ? nullptr : player->second;
    // Level 0 is a person's seat: the asker, if still signed in, gets the seat details. Any other
    // level starts a bot, and the asker sees the updated table.
    if (granted->botLevel == 0) {
        if (asker)
            asker->Send(lobbyproto::SeatGiven{granted->seat}, pending.seq);
        return;
    }
    const lobbyproto::SeatInfo& s = granted->seat;
    if (!m_bots.Start(
            {grant, s.host, s.port, granted->person, s.desk, s.seat, granted->botLevel})) {
        if (asker)
            asker->SendError(ErrorCode::ServerBusy, pending.seq, QStringLiteral("bot"));
        // A bot that could not start gives its grant back to the model.
        return m_model.DropGrant(grant);
    }
    if (asker)
        asker->Send(lobbyproto::TableChanged{m_model.Table(s.room, s.table)->Info()}, pending.seq);
}

void CLobbyHub::FailPending(const QByteArray& grant, ErrorCode code) {
    const auto it = m_pending.find(grant);
    if (it == m_pending.end())
        return;
    const CPending pending = it->second;
    m_pending.erase(it);
    LogLine(QStringLiteral("grant %1: server %2 did not take it")
                .arg(GrantPrefix(grant))
                .arg(pending.server));
    if (const auto player = m_players.find(pending.person); player != m_players.end())
        player->second->SendError(code, pending.seq);
    m_model.DropGrant(grant);
}

void CLobbyHub::Tick() {
    const int64_t now = Now();
    std::vector<QByteArray> late;
    // Late grants are collected first because FailPending erases from m_pending while this loop
    // walks it.
    for (const auto& [grant, pending] : m_pending)
        if (pending.deadline <= now)
            late.push_back(grant);
    for (const QByteArray& g : late)
        FailPending(g, ErrorCode::ServerBusy);
    // The model's own grant timeouts run on the same tick.
    m_model.Expire(now);
}

void CLobbyHub::SayInRoom(int room, const lobbyproto::Said& said) {
    SendToRoom(room, said);
}

void CLobbyHub::ServerRegistered(CControlSession& session) {
    const auto it = m_servers.find(session.ServerId());
    if (it != m_servers.end() && it->second != &session) {
        LogLine(QStringLiteral("table server %1 registered again; closing its older connection")
                    .arg(session.ServerId()));
        it->second->Detach();
        it->second->Close();
    }
    m_servers[session.ServerId()] = &session;
}

void CLobbyHub::ServerGone(CControlSession& session) {
    const int id = session.ServerId();
    const auto it = m_servers.find(id);
    if (it == m_servers.end() || it->second != &session)
        return;
    m_servers.erase(it);
    m_model.Servers().SetOffline(id);
    // Grants it never said it holds will not be held; the seats of those it
    // holds wait for their grants to expire or for the server to return.
    std::vector<QByteArray> unanswered;
    for (const auto& [grant, pending] : m_pending)
        if (pending.server == id)
            unanswered.push_back(grant);
    for (const QByteArray& g : unanswered)
        FailPending(g, ErrorCode::ServerBusy);
}

bool CLobbyHub::StoreResult(const CControlSession& session, const lobbyproto::Result& result,
                            QString& error) {
    // The store returns the persons changed by the result, or nothing with error set. Each changed
    // person is updated in the model and, if online, told.
    const auto persons = m_store.StoreResult(session.Name(), result, error);
    if (!persons)
        return false;
    for (const lobbyproto::Person& p : *persons) {
        m_model.UpdatePerson(p);
        SendToPerson(p.id, lobbyproto::PersonChanged{p});
    }
    return true;
}

template <class M> void CLobbyHub::SendToRoom(int room, const M& message) {
    // Walks every signed-in session and looks up its presence in the model; sessions with no
    // presence or in another room are skipped.
    for (const auto& [id, session] : m_players) {
        const CPresent* p = m_model.Find(id);
        if (p && p->room == room)
            session->Send(message);
    }
}

template <class M> void CLobbyHub::SendToPerson(uint32_t person, const M& message) {
    if (const auto it = m_players.find(person); it != m_players.end())
        it->second->Send(message);
}

void CLobbyHub::TableChanged(int room, const lobbyproto::TableInfo& table) {
    SendToRoom(room, lobbyproto::TableChanged{table});
}

void CLobbyHub::PresenceChanged(int room, const lobbyproto::Presence& presence) {
    SendToRoom(room, presence);
}

void CLobbyHub::GrantRevoked(int server, const QByteArray& grant) {
    // No answer is awaited for a revoked grant, and a server that is not connected is sent no
    // Revoke.
    m_pending.erase(grant);
    if (const auto it = m_servers.find(server); it != m_servers.end())
        it->second->Send(lobbyproto::Revoke{grant});
}

void CLobbyHub::BotStopped(const QByteArray& grant) {
    LogLine(QStringLiteral("bot of grant %1 stops").arg(GrantPrefix(grant)));
    m_bots.Stop(grant);
}

void CLobbyHub::Invited(uint32_t person, const lobbyproto::Invitation& invitation) {
    SendToPerson(person, invitation);
}

void CLobbyHub::InvitationDeclined(uint32_t person, const lobbyproto::Declined& declined) {
    SendToPerson(person, declined);
}

} // namespace lobby
