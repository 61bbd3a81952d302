/*
 * Accepts player connections, logs each one in to a table, and removes what has closed. Each
 * accepted socket becomes a CClientLink keyed by a rising id. Its first frame must be a valid
 * login; when a lobby is configured, the gate's grants must also admit it before the link joins
 * the table for its desk, which is created on first use. Later frames go to that table. Closing
 * links and ended tables queue their ids and desks, and a single posted Collect erases what is
 * closed or idle, then lets the gate reconcile and report the desks.
 */
#include "tools/server/CGameServer.h"

#include "game/protocol/TableMessages.h"
#include "tools/server/ServerLog.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace server {

CGameServer::CGameServer(const CServerConfig& config)
    : m_config(config),
      m_rng(config.seed != 0 ? config.seed
                             : static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch())),
      m_replays(config.judgeThreads) {
    m_server.SetOnConnection([this](int fd) { OnNewConnection(fd); });
}

CGameServer::~CGameServer() {
    // Tables refer to links; links call back into tables while closing.
    m_bShuttingDown = true;
    m_tables.clear();
    m_links.clear();
}

bool CGameServer::Listen(QString& error) {
    // Thousands of players coming at once (a server restart, a tournament)
    // would overflow Qt's default queue of 50 unanswered connections, and
    // each one dropped waits a second or more for its retry. The system caps
    // the queue at its own limit (somaxconn).
    m_server.setListenBacklogSize(std::max(m_server.listenBacklogSize(), m_config.maxConnections));
    if (!m_server.listen(m_config.address, m_config.port)) {
        error = m_server.errorString();
        return false;
    }
    LogLine(QStringLiteral("listening on %1:%2, replaying shots on %3")
                .arg(Address().toString())
                .arg(Port())
                .arg(m_replays.Workers() == 0
                         ? QStringLiteral("the server's thread")
                         : QStringLiteral("%1 threads").arg(m_replays.Workers())));
    if (!m_config.lobby.url.isEmpty())
        StartGate();
    return true;
}

void CGameServer::StartGate() {
    const CLobbySettings& lobby = m_config.lobby;
    CControlLink::Identity identity;
    // This is what the lobby passes on to players: the public host and port when they are set, and
    // otherwise what the socket listens on.
    identity.host = lobby.publicHost.isEmpty() ? Address().toString() : lobby.publicHost;
    identity.port = lobby.publicPort != 0 ? lobby.publicPort : Port();
    identity.name = lobby.name.isEmpty()
                        ? QStringLiteral("%1:%2").arg(identity.host).arg(identity.port).left(64)
                        : lobby.name;
    identity.tables = std::min(m_config.maxTables, 65535);
    const QHostAddress listening = Address();
    // On a wildcard address with no public host, the advertised host is the wildcard itself; only
    // a warning is logged, and registration still goes ahead.
    if (lobby.publicHost.isEmpty() &&
        (listening == QHostAddress::Any || listening == QHostAddress::AnyIPv4 ||
         listening == QHostAddress::AnyIPv6))
        LogLine(QStringLiteral("lobby: players are told to reach %1, which they cannot; "
                               "set --public-host")
                    .arg(identity.host));
    m_gate = std::make_unique<CLobbyGate>(
        lobby, identity,
        [this](uint16_t desk, uint32_t personId, bool watch) {
            const auto it = m_tables.find(desk);
            return it != m_tables.end() && it->second->Keeps(personId, watch);
        },
        [this] { return DesksInUse(); });
    m_gate->Start();
}

std::map<uint16_t, std::vector<lobbyproto::DeskPerson>> CGameServer::DesksInUse() const {
    std::map<uint16_t, std::vector<lobbyproto::DeskPerson>> desks;
    for (const auto& [desk, table] : m_tables) {
        // Indexing creates the entry, so a desk whose table is empty is still reported, with no
        // persons.
        std::vector<lobbyproto::DeskPerson>& persons = desks[desk];
        const CTableRoster& roster = table->Roster();
        for (int s = 0; s < 2; ++s)
            if (roster.Occupied(s))
                persons.push_back({roster.PersonId(s), s, false});
        for (const CTableRoster::Watcher& w : roster.Watchers()) {
            // The cap counts the seated players too: with two players seated, at most
            // kDeskPersonsMax - 2 watchers are listed and the rest are left out.
            if (persons.size() >= static_cast<std::size_t>(lobbyproto::kDeskPersonsMax))
                break;
            // A watcher is reported on the seat he watches: seat number 1 stays 1, and any other
            // seat number becomes 0.
            persons.push_back({w.person.id, w.person.seatno == 1 ? 1 : 0, true});
        }
    }
    return desks;
}

void CGameServer::GameFinished(const CFinishedGame& game) {
    if (m_gate)
        m_gate->GameFinished(game);
}

const CTable* CGameServer::Table(uint16_t desk) const {
    const auto it = m_tables.find(desk);
    return it == m_tables.end() ? nullptr : it->second.get();
}

void CGameServer::OnNewConnection(int fd) {
    std::unique_ptr<CLinkSocket> socket = CLinkSocket::Adopt(fd);
    if (!socket) {
        LogLine(QStringLiteral("refused a connection: it cannot be watched"));
        return;
    }
    // A refused socket costs neither a link id nor a count in the connection statistics.
    if (m_bShuttingDown || m_links.size() >= static_cast<std::size_t>(m_config.maxConnections)) {
        // Closed at once as the socket goes.
        LogLine(QStringLiteral("refused %1: too many connections").arg(socket->Peer()));
        return;
    }
    // Ids start at 1 and are never reused, so a closed link's id still queued for Collect cannot
    // match a newer link.
    const uint64_t id = m_nNextLinkId++;
    ++m_stats.connections;
    auto link =
        std::make_unique<CClientLink>(std::move(socket), *this, id, m_config.limits.watchdogMs);
    LogLine(QStringLiteral("connection %1 from %2").arg(id).arg(link->Peer()));
    m_links.emplace(id, std::move(link));
}

void CGameServer::OnLinkFrame(CClientLink& link, const protocol::CFrame& frame) {
    if (!link.LoggedIn()) {
        Login(link, frame);
        return;
    }
    if (frame.header.type == protocol::msg::Table_Login) {
        link.Close(QStringLiteral("second login on one connection"));
        return;
    }
    const auto it = m_tables.find(link.Desk());
    if (it != m_tables.end())
        it->second->OnFrame(link, frame);
}

void CGameServer::Login(CClientLink& link, const protocol::CFrame& frame) {
    protocol::CTable_Login login;
    if (frame.header.type != protocol::msg::Table_Login || !login.Parse(frame.body)) {
        link.Close(QStringLiteral("no valid login"));
        return;
    }
    // Person id 0 and any seat number above 1 are refused before the gate is asked.
    if (login.m_nPersonId == 0 || login.m_nSeatNo > 1) {
        link.Send(protocol::CNo_Server{});
        link.Close(QStringLiteral("login for id %1 seat %2 refused")
                       .arg(login.m_nPersonId)
                       .arg(login.m_nSeatNo));
        return;
    }
    std::optional<CGrant> grant;
    bool again = false;
    if (m_gate) {
        const CGrantBook::Check check = m_gate->Check(login);
        // The refused player is sent No_Server, and both the log and the close reason carry the
        // gate's verdict text, such as "grant expired".
        if (!check.Admits()) {
            const QString why = QLatin1String(CGrantBook::ReasonOf(check.verdict));
            LogLine(QStringLiteral("connection %1: id %2 refused at desk %3 seat %4%5: ")
                        .arg(link.Id())
                        .arg(login.m_nPersonId)
                        .arg(login.m_nDeskNo)
                        .arg(login.m_nSeatNo)
                        .arg(login.m_nWatchNo >= 0 ? QStringLiteral(" (watching)") : QString()) +
                    why);
            link.Send(protocol::CNo_Server{});
            link.Close(why);
            return;
        }
        grant = check.grant;
        // Readmit means he is coming back to a seat the table kept, so the account record stored
        // at his first admission stays.
        again = check.verdict == CGrantBook::Verdict::Readmit;
        // A first admission brings the lobby's record of him: his real names
        // and figures are what the table shows and scores from.
        if (!again)
            m_accounts.Person(login.m_nPersonId) = grant->person;
    }
    auto it = m_tables.find(login.m_nDeskNo);
    if (it == m_tables.end()) {
        // Only a new desk counts against maxTables; desks whose tables already run still take
        // logins at the cap.
        if (m_tables.size() >= static_cast<std::size_t>(m_config.maxTables)) {
            link.Send(protocol::CNo_Server{});
            link.Close(QStringLiteral("too many tables"));
            return;
        }
        it = m_tables
                 .emplace(login.m_nDeskNo,
                          std::make_unique<CTable>(login.m_nDeskNo, m_config, *this))
                 .first;
    }
    link.LogIn(login.m_nPersonId, login.m_nDeskNo);
    LogLine(QStringLiteral("connection %1: id %2 logs in to desk %3 seat %4%5")
                .arg(link.Id())
                .arg(login.m_nPersonId)
                .arg(login.m_nDeskNo)
                .arg(login.m_nSeatNo)
                .arg(login.m_nWatchNo >= 0 ? QStringLiteral(" as watcher %1").arg(login.m_nWatchNo)
                                           : QString()));
    // Admit may close the link, so the gate hears of the admission only while the link is still
    // open.
    it->second->Admit(link, login);
    if (m_gate && grant && !link.Closed())
        m_gate->Admitted(link.Id(), *grant, again);
    // Reported after every successful login, since it may have created a table or changed who sits
    // at one.
    if (m_gate)
        m_gate->ReportDesks();
}

void CGameServer::OnLinkClosed(CClientLink& link, const QString& reason) {
    LogLine(QStringLiteral("connection %1 (id %2) closed: ").arg(link.Id()).arg(link.PersonId()) +
            reason);
    if (m_gate)
        m_gate->LinkClosed(link.Id());
    m_closedLinks.push_back(link.Id());
    // Only logged-in links have a desk whose table may now be idle.
    if (link.LoggedIn())
        m_desksToCheck.push_back(link.Desk());
    if (!m_bShuttingDown && link.LoggedIn()) {
        const auto it = m_tables.find(link.Desk());
        if (it != m_tables.end())
            it->second->OnLinkClosed(link);
    }
    ScheduleCollect();
}

void CGameServer::ScheduleCollect() {
    // At most one Collect is pending; every close before it runs only adds to the two queues.
    if (m_bCollectPosted)
        return;
    m_bCollectPosted = true;
    // Links and tables go after the current event: callers up the stack may
    // still hold them.
    QTimer::singleShot(0, &m_server, [this] { Collect(); });
}

void CGameServer::Collect() {
    m_bCollectPosted = false;
    // Only what may have changed: going through every link and table at
    // each closed connection cost a busy server a share of its time that
    // grew with its tables. A table becomes idle only when a connection of
    // its own closes or it ends.
    std::vector<uint64_t> links;
    // Swapping empties the queues before the walk, so links or tables that report back while being
    // erased add to fresh queues instead of the ones being walked.
    links.swap(m_closedLinks);
    for (const uint64_t id : links)
        if (const auto it = m_links.find(id); it != m_links.end() && it->second->Closed())
            m_links.erase(it);
    std::vector<uint16_t> desks;
    desks.swap(m_desksToCheck);
    for (const uint16_t desk : desks)
        if (const auto it = m_tables.find(desk); it != m_tables.end() && it->second->Idle())
            m_tables.erase(it);
    if (m_gate) {
        m_gate->Reconcile();
        m_gate->ReportDesks();
    }
}

void CGameServer::Shutdown(std::function<void()> done) {
    // Set first, so that the links closed below leave the tables alone and new connections are
    // refused.
    m_bShuttingDown = true;
    m_server.close();
    for (auto& [desk, table] : m_tables)
        table->Shutdown();
    for (auto& [id, link] : m_links)
        link->Close(QStringLiteral("server shutting down"));
    LogLine(QStringLiteral("shut down: %1 connections, %2 games, %3 shots judged, %4 reports "
                           "differed from the replay, %5 replaced")
                .arg(m_stats.connections)
                .arg(m_stats.games)
                .arg(m_stats.shotsJudged)
                .arg(m_stats.reportDifferences)
                .arg(m_stats.reportsReplaced));
    m_tables.clear();
    // Destroying the links lets their sockets linger until flushed.
    m_links.clear();
    // done is posted, not called, so it runs after the current event has finished.
    QTimer::singleShot(0, std::move(done));
}

} // namespace server
