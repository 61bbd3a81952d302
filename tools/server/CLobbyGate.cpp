/*
 * Connects the table server's admissions and game results to a lobby through a control link and a
 * grant book. Grants the lobby offers go into the book, and table logins are checked against it.
 * Admissions mark grants admitted and closed links mark them away; Reconcile then releases away
 * grants that no table keeps and tells the lobby. Messages the link cannot take now wait in a
 * bounded outbox, and results stay in a bounded map until acknowledged; both are sent again on
 * each registration. Desk use is reported as differences from what the lobby last heard, and that
 * picture is reset on registration so a fresh lobby hears every busy desk.
 */
#include "tools/server/CLobbyGate.h"

#include "tools/server/CAccounts.h"
#include "tools/server/ServerLog.h"

#include <QDateTime>

namespace server {

namespace {

// Uses the settings' clock when one is given, otherwise the wall clock in milliseconds since the
// epoch.
CGrantBook::Clock clockOf(const CLobbySettings& settings) {
    if (settings.clock)
        return settings.clock;
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}

// Draw, and any value outside the four named cases, maps to the lobby's Draw.
lobbyproto::Outcome outcomeOf(CFinishedGame::Outcome outcome) {
    switch (outcome) {
    case CFinishedGame::Outcome::Win:
        return lobbyproto::Outcome::Win;
    case CFinishedGame::Outcome::Loss:
        return lobbyproto::Outcome::Loss;
    case CFinishedGame::Outcome::Escape:
        return lobbyproto::Outcome::Escape;
    case CFinishedGame::Outcome::Draw:
        break;
    }
    return lobbyproto::Outcome::Draw;
}

// The desk, the kind of place and the seat fill the three slots in that order, e.g. desk 3, seat
// 1, watching gives "desk 3 watching seat 1".
QString placeOf(uint16_t desk, int seat, bool watch) {
    return QStringLiteral("desk %1 %2 %3")
        .arg(desk)
        .arg(watch ? QStringLiteral("watching seat") : QStringLiteral("seat"))
        .arg(seat);
}

} // namespace

// The link is given *this as its handler, so the lobby's messages arrive in the private
// IControlHandler overrides below. The result prefix cuts the server name to 30 characters and
// adds the start time in milliseconds, each followed by a dash.
CLobbyGate::CLobbyGate(const CLobbySettings& settings, CControlLink::Identity identity, Keeps keeps,
                       Desks desks)
    : m_book(clockOf(settings)), m_link(settings, identity, *this), m_keeps(std::move(keeps)),
      m_desks(std::move(desks)) {
    // Unique per game on this server, also across its restarts: the name,
    // the start time and a running number (the desk for whoever reads it).
    m_sResultPrefix = identity.name.left(30) + QLatin1Char('-') +
                      QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('-');
}

// A login with a watch number of zero or more asks for a watcher's place; otherwise it asks for
// the seat.
CGrantBook::Check CLobbyGate::Check(const protocol::CTable_Login& login) {
    return m_book.Find(login.m_nPersonId, login.m_nDeskNo, login.m_nSeatNo, login.m_nWatchNo >= 0);
}

// The link's grant is recorded even on a repeated admission, so that LinkClosed can later mark it
// away. Only a first admission is told to the lobby, and it goes through Post so it waits while
// the lobby is away.
void CLobbyGate::Admitted(uint64_t linkId, const CGrant& grant, bool again) {
    m_book.Admitted(grant.id);
    m_linkGrants[linkId] = grant.id;
    if (again)
        return;
    lobbyproto::Admitted admitted;
    admitted.grant = QByteArray::fromStdString(grant.id);
    Post(lobbyproto::Encode(admitted));
}

// A connection that never logged in on a grant has no entry and is ignored; otherwise its grant is
// marked away and the entry dropped.
void CLobbyGate::LinkClosed(uint64_t linkId) {
    const auto it = m_linkGrants.find(linkId);
    if (it == m_linkGrants.end())
        return;
    m_book.Away(it->second);
    m_linkGrants.erase(it);
}

// A grant is skipped while its table still keeps the person's place, or when the book does not
// release it; only a released grant is logged and posted as SeatLeft.
void CLobbyGate::Reconcile() {
    for (const CGrant& grant : m_book.AwayGrants()) {
        if (m_keeps(grant.desk, grant.person.id, grant.watch) || !m_book.Release(grant.id))
            continue;
        LogLine(QStringLiteral("lobby: id %1 left %2 for good")
                    .arg(grant.person.id)
                    .arg(placeOf(grant.desk, grant.seat, grant.watch)));
        lobbyproto::SeatLeft left;
        left.person = grant.person.id;
        left.desk = grant.desk;
        Post(lobbyproto::Encode(left));
    }
}

// The result name is the prefix plus the desk and a running count, e.g. desk 4 as the 7th result
// gives prefix + "4-7". Seats with person id 0 are left out. A game with no persons produces
// nothing, though the count has already advanced.
void CLobbyGate::GameFinished(const CFinishedGame& game) {
    lobbyproto::Result result;
    result.result = m_sResultPrefix + QStringLiteral("%1-%2").arg(game.desk).arg(++m_nResults);
    result.desk = game.desk;
    for (std::size_t s = 0; s < 2; ++s) {
        if (game.persons[s] == 0)
            continue;
        result.players.push_back({game.persons[s], outcomeOf(game.outcomes[s]), game.scores[s]});
    }
    if (result.players.empty())
        return;
    // The map is keyed by the running count, so begin() is the oldest result; it is dropped to
    // make room.
    if (m_results.size() >= kMaxWaiting) {
        LogLine(QStringLiteral("lobby: result %1 dropped, never acknowledged")
                    .arg(m_results.begin()->second.result));
        m_results.erase(m_results.begin());
    }
    LogLine(QStringLiteral("lobby: result %1 of desk %2").arg(result.result).arg(game.desk));
    // Sent now and also kept until OnAck removes it, so each registration sends it again.
    m_link.Send(result);
    m_results.emplace(m_nResults, std::move(result));
}

// Desks the lobby heard of that are gone now are sent as free. Desks that are new, or whose
// persons changed, are sent with their persons. The current picture then replaces m_told.
void CLobbyGate::ReportDesks() {
    if (!m_link.Registered())
        return;
    std::map<uint16_t, std::vector<lobbyproto::DeskPerson>> now = m_desks();
    for (const auto& [desk, persons] : m_told)
        if (!now.contains(desk))
            m_link.Send(lobbyproto::DeskUse{desk, false, {}});
    for (const auto& [desk, persons] : now) {
        const auto told = m_told.find(desk);
        if (told == m_told.end() || told->second != persons)
            m_link.Send(lobbyproto::DeskUse{desk, true, persons});
    }
    m_told = std::move(now);
}

// The map yields desks in ascending order; at most kDeskListMax are listed.
std::vector<uint16_t> CLobbyGate::DesksInUse() const {
    std::vector<uint16_t> desks;
    for (const auto& [desk, persons] : m_desks()) {
        // More than a registration names still reach the lobby, one `desk`
        // message each, right after it.
        if (desks.size() >= static_cast<std::size_t>(lobbyproto::kDeskListMax))
            break;
        desks.push_back(desk);
    }
    return desks;
}

// Text the link does not take goes to the outbox; a full outbox drops its oldest message first.
void CLobbyGate::Post(const QByteArray& text) {
    if (m_link.SendText(text))
        return;
    if (m_outbox.size() >= kMaxWaiting)
        m_outbox.pop_front();
    m_outbox.push_back(text);
}

// The outbox is drained in order until the link refuses a message. Then every unacknowledged
// result is sent again, in the order the games ended.
void CLobbyGate::OnRegistered(int) {
    while (!m_outbox.empty() && m_link.SendText(m_outbox.front()))
        m_outbox.pop_front();
    for (const auto& [n, result] : m_results)
        m_link.Send(result);
    // A lobby that restarted knows nothing of who is where: it hears it all.
    m_told.clear();
    ReportDesks();
}

// The lobby's grant is copied into a CGrant and offered to the book. Only a grant the book holds
// is answered with Granted.
void CLobbyGate::OnGrant(const lobbyproto::Grant& grant) {
    CGrant g;
    g.id = grant.grant.toStdString();
    g.person = PersonFromLobby(grant.person);
    g.desk = grant.desk;
    g.seat = grant.seat;
    g.watch = grant.watch;
    g.expiresMs = grant.expires;
    const QString what = QStringLiteral("grant for id %1 at ").arg(grant.person.id) +
                         placeOf(grant.desk, grant.seat, grant.watch);
    switch (m_book.Add(std::move(g))) {
    case CGrantBook::Offer::Held: {
        LogLine(QStringLiteral("lobby: ") + what);
        lobbyproto::Granted granted;
        granted.grant = grant.grant;
        m_link.Send(granted);
        return;
    }
    // The lobby hears nothing back: it tells the player the server did not answer.
    case CGrantBook::Offer::Replayed:
        LogLine(QStringLiteral("lobby: ") + what + QStringLiteral(" refused: replayed grant"));
        return;
    case CGrantBook::Offer::Expired:
        LogLine(QStringLiteral("lobby: ") + what + QStringLiteral(" refused: grant expired"));
        return;
    case CGrantBook::Offer::Full:
        LogLine(QStringLiteral("lobby: ") + what + QStringLiteral(" refused: too many grants"));
        return;
    }
}

// Only logged: the lobby gets no reply either way.
void CLobbyGate::OnRevoke(const lobbyproto::Revoke& revoke) {
    const bool revoked = m_book.Revoke(revoke.grant.toStdString());
    LogLine(revoked ? QStringLiteral("lobby: a grant was revoked")
                    : QStringLiteral("lobby: revoke of a grant not held or already used"));
}

// Removes every waiting result with that name; an ack that matches none is logged.
void CLobbyGate::OnAck(const lobbyproto::Ack& ack) {
    const auto n = std::erase_if(
        m_results, [&](const auto& entry) { return entry.second.result == ack.result; });
    if (n == 0)
        LogLine(QStringLiteral("lobby: ack of an unknown result"));
}

} // namespace server
