/*
 * Takes every load player from sign-in to a seated table. Pace starts CLobbyPlayer sign-ins on a
 * timer, and each player's callbacks update his CRole until all roles of a table reach the same
 * stage. Player p is role p % m_nPerTable of table p / m_nPerTable. m_players[p] is player p
 * because Pace appends players in that order. The first player signed in fixes which room table
 * holds each load table.
 */
#include "bench/load/CLobbySeater.h"

#include "bench/load/LoadScript.h"
#include "bench/load/LobbyAccounts.h"

#include <algorithm>
#include <cmath>

namespace load {

namespace {

constexpr int kPaceTickMs = 10;
// Sign-ins under way at once: well below the lobby's limit on attempts from
// one address (every load player comes from this one).
constexpr int kInFlightMax = 8;

int64_t Us(std::chrono::steady_clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

} // namespace

CLobbySeater::CLobbySeater(ILobbySeaterOwner& owner, const QUrl& url, int tables, int watchers,
                           double signInRate, bool signUp)
    : m_owner(owner), m_url(url), m_nTables(tables), m_nPerTable(kWatcher + watchers),
      m_rate(signInRate), m_bSignUp(signUp) {
    const int players = tables * m_nPerTable;
    m_roles.resize(static_cast<std::size_t>(players));
    m_players.reserve(static_cast<std::size_t>(players));
    m_pace.setInterval(kPaceTickMs);
    connect(&m_pace, &QTimer::timeout, this, [this] { Pace(); });
}

CLobbySeater::~CLobbySeater() {
    // Players are destroyed first, while the roles and figures their callbacks touch still exist.
    Stop();
    m_players.clear();
}

void CLobbySeater::Start() {
    m_clock.start();
    m_firstSignIn = Clock::now();
    m_pace.start();
    Pace();
}

void CLobbySeater::Stop() {
    m_bStopped = true;
    m_pace.stop();
}

void CLobbySeater::Pace() {
    const auto players = static_cast<int>(m_roles.size());
    // Sign-ins due by the end of this tick, capped at the player count: at 50 per second with 90
    // ms elapsed, ceil(100 / 1000 × 50) = 5. Any held back by the in-flight cap start on a later
    // tick.
    const auto due = static_cast<int>(std::min<double>(
        players,
        std::ceil(static_cast<double>(m_clock.elapsed() + kPaceTickMs) / 1000.0 * m_rate)));
    for (; m_nStarted < due && m_nInFlight < kInFlightMax; ++m_nStarted) {
        const int p = m_nStarted;
        ++m_nInFlight;
        RoleOf(p).signInSent = Clock::now();
        m_players.push_back(std::make_unique<CLobbyPlayer>(static_cast<ILobbyPlayerOwner&>(*this),
                                                           p, m_url, LoadUser(p), m_bSignUp));
        m_players.back()->SignIn();
    }
    if (m_nStarted == players)
        m_pace.stop();
}

bool CLobbySeater::Lay(const std::vector<lobbyproto::RoomInfo>& rooms) {
    // Tables fill each room in the lobby's order: 70 tables over rooms of 30 become room 1 tables
    // 1–30, room 2 tables 1–30 and room 3 tables 1–10.
    for (const lobbyproto::RoomInfo& room : rooms)
        for (int t = 1; t <= room.tables && static_cast<int>(m_layout.size()) < m_nTables; ++t)
            m_layout.emplace_back(room.room, t);
    return static_cast<int>(m_layout.size()) == m_nTables;
}

void CLobbySeater::SignInEnded() {
    --m_nInFlight;
    // Each player ends his sign-in once, welcomed or failed; the last one times the whole and
    // tells the owner.
    if (++m_nSignInsEnded == static_cast<int>(m_roles.size())) {
        m_figures.signInS = static_cast<double>(Us(Clock::now() - m_firstSignIn)) / 1e6;
        m_owner.OnSignInsDone();
    }
}

void CLobbySeater::OnSignedIn(int player, const lobbyproto::Person& me,
                              const std::vector<lobbyproto::RoomInfo>& rooms) {
    if (m_bStopped)
        return;
    CRole& r = RoleOf(player);
    r.id = me.id;
    ++m_figures.signedIn;
    m_figures.signInUs.push_back(Us(Clock::now() - r.signInSent));
    SignInEnded();
    // On too few tables the layout is emptied, so the next sign-in lays it out again from its own
    // room list.
    if (m_layout.empty() && !Lay(rooms)) {
        m_layout.clear();
        return OnFailed(
            player, QStringLiteral("the lobby's rooms hold fewer tables than %1").arg(m_nTables));
    }
    m_players[static_cast<std::size_t>(player)]->Enter(
        m_layout[static_cast<std::size_t>(TableOf(player))].first);
}

void CLobbySeater::OnInRoom(int player) {
    if (m_bStopped)
        return;
    RoleOf(player).inRoom = true;
    const int table = TableOf(player);
    const int first = table * m_nPerTable;
    for (int p = first; p < first + m_nPerTable; ++p)
        if (!RoleOf(p).inRoom)
            return;
    const auto [room, number] = m_layout[static_cast<std::size_t>(table)];
    for (int p = first; p < first + m_nPerTable; ++p) {
        const int role = p - first;
        RoleOf(p).sitSent = Clock::now();
        // Roles below kWatcher sit in the seat of their number; the rest watch, with seat 0 given.
        m_players[static_cast<std::size_t>(p)]->Take(
            {room, number, role < kWatcher ? role : 0, role >= kWatcher});
    }
}

void CLobbySeater::OnSeat(int player, const lobbyproto::SeatInfo& seat) {
    if (m_bStopped)
        return;
    CRole& r = RoleOf(player);
    r.seated = Clock::now();
    r.seat = seat;
    ++m_figures.seated;
    m_figures.sitUs.push_back(Us(r.seated - r.sitSent));
    const int table = TableOf(player);
    const int first = table * m_nPerTable;
    CSeatedTable t;
    t.table = table;
    // Only the last role of a table to be seated hands the table on; ids go in role order.
    for (int p = first; p < first + m_nPerTable; ++p) {
        const CRole& o = RoleOf(p);
        if (!o.seat)
            return;
        t.ids.push_back(o.id);
    }
    const lobbyproto::SeatInfo& s0 = *RoleOf(first).seat;
    for (int p = first; p < first + m_nPerTable; ++p) {
        const lobbyproto::SeatInfo& s = *RoleOf(p).seat;
        if (s.host != s0.host || s.port != s0.port || s.desk != s0.desk)
            return OnFailed(p, QStringLiteral("the players of table %1 were sent to different "
                                              "desks")
                                   .arg(table + 1));
    }
    t.host = s0.host;
    t.port = s0.port;
    t.desk = s0.desk;
    m_owner.OnTableSeated(t);
}

void CLobbySeater::LoggedIn(int table, int role) {
    CRole& r = RoleOf(table * m_nPerTable + role);
    // Repeated logins are not counted, nor any that come before the seat or after Stop.
    if (m_bStopped || r.loggedIn || !r.seat)
        return;
    r.loggedIn = true;
    const auto now = Clock::now();
    m_figures.seatToLoginUs.push_back(Us(now - r.seated));
    m_figures.sitToLoginUs.push_back(Us(now - r.sitSent));
}

void CLobbySeater::OnRetry(int) {
    ++m_figures.retries;
}

void CLobbySeater::OnFailed(int player, const QString& why) {
    if (m_bStopped)
        return;
    ++m_figures.failed;
    if (m_figures.firstFailure.isEmpty())
        m_figures.firstFailure = why;
    // A player with no id was never welcomed, so his sign-in ends here; without this,
    // OnSignInsDone would never come once a player fails.
    if (RoleOf(player).id == 0)
        SignInEnded();
}

} // namespace load
