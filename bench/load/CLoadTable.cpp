/*
 * Drives one scripted table: a client per role (the seats, then the watchers) is built here, every
 * billiards message a role receives is checked in order against that role's recorded script, and
 * each scripted action is sent once the role has received as many messages as its trigger says.
 * Plain actions go at once; strikes go on the thread's deadline queue at the table's pace, and
 * OnDeadline sends them only if the role is still in the same game. Any departure from the script
 * marks the table out of step, counts it in the shared counters and stops it, so later messages
 * and due strikes are dropped.
 */
#include "bench/load/CLoadTable.h"

#include "bench/load/MessageDiff.h"
#include "game/protocol/MessageTable.h"

#include "platform/timers/CDeadlineQueue.h"

#include <algorithm>
#include <cstring>

namespace load {

using namespace protocol;

CLoadTable::CLoadTable(CLoadShared& shared, const CLoadTableSettings& settings)
    : m_shared(shared), m_settings(settings) {
    // Roles below kWatcher are the seated players; every role from kWatcher up is a watcher.
    const int n = kWatcher + settings.watchers;
    for (int role = 0; role < n; ++role) {
        bot::CBotSettings cs;
        cs.host = settings.host;
        cs.port = settings.port;
        // Without ids the roles take consecutive ids: firstId 100 gives 100, 101, 102 and so on;
        // with ids, there must be one per role, as at() throws on a short list.
        cs.id = settings.ids.empty() ? settings.firstId + static_cast<uint32_t>(role)
                                     : settings.ids.at(static_cast<std::size_t>(role));
        cs.desk = settings.desk;
        // All watchers ask for seat 0 and are told apart by the watcher flag alone.
        cs.seat = role < kWatcher ? static_cast<uint16_t>(role) : 0;
        cs.watcher = role >= kWatcher;
        m_clients.push_back(
            std::make_unique<CLoadClient>(static_cast<ILoadClientOwner&>(*this), role, cs));
    }
    // One progress record per role, indexed by role like m_clients.
    m_progress.resize(static_cast<std::size_t>(n));
    // No strike goes before firstStrikeDelayMs from construction; Due paces every later one from
    // here.
    m_nextStrike = Clock::now() + std::chrono::milliseconds(settings.firstStrikeDelayMs);
}

CLoadTable::~CLoadTable() {
    // Cancels what is still queued, so the queue holds no entry for this table once it is gone.
    for (const auto& [id, game] : m_pendingStrikes)
        platform::CDeadlineQueue::ForThread().Cancel(*this, id);
    // Gives back this table's share of tablesPlaying if it still counts.
    SetPlaying(false);
}

void CLoadTable::Start() {
    for (auto& c : m_clients)
        c->Connect();
}

void CLoadTable::Stop(bool close) {
    // Set first, so that OnBilliards and Act ignore whatever still arrives or falls due.
    m_bStopped = true;
    SetPlaying(false);
    // Only seat 0 exits, which ends the table for all roles; skipped when its connection has
    // already ended.
    if (!Client(kSeat0).Ended())
        Client(kSeat0).ExitGame();
    // Without close the connections stay open; OutOfStep stops this way.
    if (!close)
        return;
    for (auto& c : m_clients)
        if (!c->Ended())
            c->Close();
}

bool CLoadTable::AllLoggedIn() const {
    return std::all_of(m_clients.begin(), m_clients.end(),
                       [](const auto& c) { return c->LoggedIn(); });
}

void CLoadTable::SetPlaying(bool on) {
    // Makes repeated calls harmless, so each table adds at most one to tablesPlaying.
    if (on == m_bPlaying)
        return;
    m_bPlaying = on;
    CLoadCounters& c = m_shared.counters;
    c.tablesPlaying += on ? 1 : -1;
    c.tablesPeak = std::max(c.tablesPeak, c.tablesPlaying);
}

const CRoleScript& CLoadTable::Script(int role) const {
    const auto& games = *m_shared.games;
    const CRoleProgress& p = m_progress[static_cast<std::size_t>(role)];
    // game is -1 before the first rack and is read as 0; games beyond those recorded wrap around,
    // so with 3 recorded games game 4 plays script 1.
    const auto g = static_cast<std::size_t>(std::max(p.game, 0)) % games.size();
    return games[g].roles[static_cast<std::size_t>(ScriptRole(role))];
}

void CLoadTable::OnLoggedIn(int role) {
    ++m_shared.counters.loginsDone;
    if (m_settings.loggedIn)
        m_settings.loggedIn(role);
    // A seat's Game_Start may have come before the last watcher logged in; this login can release
    // its pending agree.
    AgreeIfReady();
}

// The watchers come before the first rack: a watcher who comes to a running
// game would have every desk rebuild its table, which the script does not.
void CLoadTable::AgreeIfReady() {
    if (!AllLoggedIn())
        return;
    for (int role = kSeat0; role <= kSeat1; ++role) {
        CRoleProgress& p = m_progress[static_cast<std::size_t>(role)];
        // The flag is cleared before agreeing, so each Game_Start gets one agree per seat.
        if (p.agreePending) {
            p.agreePending = false;
            Client(role).Agree();
        }
    }
}

void CLoadTable::OnBilliards(int role, uint16_t type, std::span<const uint8_t> body) {
    if (m_bOutOfStep || m_bStopped)
        return;
    CRoleProgress& p = m_progress[static_cast<std::size_t>(role)];
    // A seat's Game_Start is kept out of the script check and only sets up the agree; a watcher's
    // goes on like any other message.
    if (type == msg::Game_Start_Server && role < kWatcher) {
        p.agreePending = true;
        AgreeIfReady();
        return;
    }
    if (type == msg::OneHand_Start_Server) {
        // A rack before Score_List closed the game is not in the script.
        if (p.inGame)
            return OutOfStep(); // a re-rack within the game
        ++p.game;
        p.inGame = true;
        p.received = 0;
        p.nextAction = 0;
        // Only seat 0 marks the table playing, so a table counts once.
        if (role == kSeat0)
            SetPlaying(true);
    }
    // Outside a game (before the first rack, after Score_List) messages are not checked.
    if (!p.inGame)
        return;
    const CRoleScript& script = Script(role);
    const auto k = static_cast<std::size_t>(p.received);
    // The k-th message must have the k-th recorded type; a message past the script's end fails
    // too.
    if (k >= script.received.size() || script.received[k].type != type) {
        NoteMismatch(role, type, body);
        return OutOfStep();
    }
    const std::vector<uint8_t>& want = script.received[k].body;
    // Only types MustMatchBody selects are compared byte for byte; the rest match on type alone.
    if (MustMatchBody(type) &&
        (want.size() != body.size() || std::memcmp(want.data(), body.data(), body.size()) != 0)) {
        if (IsRebuildVerdict(type, want, body))
            ++m_shared.counters.rebuildVerdicts;
        else
            ++m_shared.counters.disagreements;
        NoteMismatch(role, type, body);
        return OutOfStep();
    }
    ++p.received;
    // Only the first verdict after a seat's report is timed, and it is counted only while the run
    // measures.
    if (IsVerdict(type) && role < kWatcher && m_bAwaitingVerdict[static_cast<std::size_t>(role)]) {
        m_bAwaitingVerdict[static_cast<std::size_t>(role)] = false;
        if (m_shared.measuring) {
            ++m_shared.counters.shotsJudged;
            const auto sent = m_reportSent[static_cast<std::size_t>(role)];
            m_shared.latencyUs.push_back(
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent).count());
        }
    }
    // Score_List closes the game; messages until the next rack are ignored.
    if (type == msg::Score_List_Server)
        p.inGame = false;
    // Only seats act; each accepted message may make the seat's next action due.
    if (role < kWatcher)
        Due(role);
}

void CLoadTable::Due(int role) {
    CRoleProgress& p = m_progress[static_cast<std::size_t>(role)];
    const CRoleScript& script = Script(role);
    // The next action waits until the role has received exactly its trigger count of messages.
    if (p.nextAction >= script.actions.size() || script.actions[p.nextAction].trigger != p.received)
        return;
    const std::size_t action = p.nextAction++;
    if (!script.actions[action].strike)
        return Act(role, action);
    const auto now = Clock::now();
    // Strikes at this table are spaced paceMs apart: with paceMs 5000 and m_nextStrike at 10 s, a
    // strike due at 8 s waits 2 s and moves m_nextStrike to 15 s; one due at 20 s goes at once and
    // moves it to 25 s.
    const auto at = std::max(now, m_nextStrike);
    m_nextStrike = at + std::chrono::milliseconds(m_settings.paceMs);
    const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(at - now).count();
    // Packs action and role into one id; OnDeadline unpacks them with / and %, which works because
    // role is below kWatcher.
    const int id = static_cast<int>(action) * kWatcher + role;
    // The game is kept so that a strike falling due after its role moved on is dropped.
    m_pendingStrikes[id] = p.game;
    platform::CDeadlineQueue::ForThread().Arm(*this, id, static_cast<int>(waitMs), false);
}

void CLoadTable::OnDeadline(int id) {
    const auto it = m_pendingStrikes.find(id);
    if (it == m_pendingStrikes.end())
        return;
    const int game = it->second;
    m_pendingStrikes.erase(it);
    const int role = id % kWatcher;
    // Sent only if the role is still in the game the strike was queued for.
    if (m_progress[static_cast<std::size_t>(role)].game == game)
        Act(role, static_cast<std::size_t>(id / kWatcher));
}

void CLoadTable::Act(int role, std::size_t action) {
    // Also drops strikes that were queued before the table stopped.
    if (m_bOutOfStep || m_bStopped)
        return;
    for (const CScriptMessage& m : Script(role).actions[action].messages) {
        if (IsReport(m.type)) {
            // A report starts the seat's latency clock; the first verdict after it, in
            // OnBilliards, stops it.
            m_reportSent[static_cast<std::size_t>(role)] = Clock::now();
            m_bAwaitingVerdict[static_cast<std::size_t>(role)] = true;
        }
        // A failed send is counted and the action's remaining messages are still sent.
        if (!Client(role).Send(m.type, m.body))
            ++m_shared.counters.errors;
    }
}

void CLoadTable::NoteMismatch(int role, uint16_t type, std::span<const uint8_t> body) {
    constexpr std::size_t kKept = 8;
    // The list is shared by all tables of a server, so the limit is over all of them.
    if (m_shared.mismatches.size() >= kKept)
        return;
    const CRoleProgress& p = m_progress[static_cast<std::size_t>(role)];
    const CRoleScript& script = Script(role);
    const auto k = static_cast<std::size_t>(p.received);
    const CMismatchPlace place{m_settings.desk, role, p.game, p.received};
    // Past the script's end, type 0 and an empty body stand for nothing expected.
    if (k >= script.received.size())
        m_shared.mismatches.push_back(DescribeMismatch(place, 0, {}, type, body));
    else
        m_shared.mismatches.push_back(
            DescribeMismatch(place, script.received[k].type, script.received[k].body, type, body));
}

void CLoadTable::OutOfStep() {
    // A table counts as out of step once.
    if (m_bOutOfStep)
        return;
    m_bOutOfStep = true;
    ++m_shared.counters.outOfStep;
    // The connections stay open; seat 0's exit ends the table.
    Stop(false);
}

void CLoadTable::OnDropped(int) {
    ++m_shared.counters.disconnects;
}

void CLoadTable::OnBack(int) {
    ++m_shared.counters.reconnects;
}

void CLoadTable::OnEnded(int role, bool) {
    // Seat 0's connection ending without Stop means the table ended early.
    if (!m_bStopped && role == kSeat0) {
        ++m_shared.counters.tablesEndedEarly;
        SetPlaying(false);
    }
}

} // namespace load
