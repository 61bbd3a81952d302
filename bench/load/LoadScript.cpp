/*
 * Builds the pilot's script from the streams each role sees. Received opens a new game for a role
 * at each rack and closes it at the score list, appending everything in between. Sent groups a
 * player's messages into actions keyed by how many messages that role had received by then.
 * GamesDone and Games return only the leading run of games that every role finished.
 */
#include "bench/load/LoadScript.h"

#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/MessageTable.h"

namespace load {

using namespace protocol;

int CGameScript::Shots() const {
    int n = 0;
    for (const CRoleScript& r : roles)
        for (const CScriptAction& a : r.actions)
            n += a.strike ? 1 : 0;
    return n;
}

bool MustMatchBody(uint16_t type) {
    return IsVerdict(type) || type == msg::Recover_Turn_OnPlay || type == msg::Recover_Moving ||
           type == msg::Guo_InMoving_Server || type == msg::Guo_InPlay_Server;
}

bool IsReport(uint16_t type) {
    return type == msg::Crash_End_InStart || type == msg::Crash_End_InPlay;
}

bool IsVerdict(uint16_t type) {
    return type == msg::Crash_End_InStart_Server || type == msg::Crash_End_InPlay_Server;
}

CGameScript& CScriptRecorder::GameAt(int n) {
    while (static_cast<int>(m_games.size()) <= n)
        m_games.emplace_back();
    return m_games[static_cast<std::size_t>(n)];
}

void CScriptRecorder::Received(Role role, uint16_t type, std::span<const uint8_t> body) {
    CRoleState& st = m_state[role];
    // Every role receives the rack, so each copy's seed is compared with the last one seen, and
    // any difference clears OneRack. A role's game index starts at -1, so its first rack opens
    // game 0.
    if (type == msg::OneHand_Start_Server) {
        COneHand_Start_Server rack;
        if (rack.Parse(body)) {
            if (m_bSeedSeen && static_cast<uint32_t>(rack.m_nValue) != m_nSeed)
                m_bSeedsDiffer = true;
            m_nSeed = static_cast<uint32_t>(rack.m_nValue);
            m_bSeedSeen = true;
        }
        if (st.inGame)
            m_bSeedsDiffer = true; // a re-rack within a game (the black on the break)
        ++st.game;
        st.inGame = true;
    }
    // Messages before a role's first rack, or after its score list, are not recorded.
    if (!st.inGame)
        return;
    GameAt(st.game).roles[role].received.push_back({type, {body.begin(), body.end()}});
    if (type == msg::Score_List_Server)
        st.inGame = false;
}

void CScriptRecorder::Sent(Role role, uint16_t type, std::span<const uint8_t> body) {
    const CRoleState& st = m_state[role];
    if (!st.inGame || type == msg::Agree_Start)
        return;
    CRoleScript& r = GameAt(st.game).roles[role];
    // A send is due once the role has received this many messages. Sends at the same count join
    // one action, so two replies after the third message make a single action with trigger 3.
    const int trigger = static_cast<int>(r.received.size());
    if (r.actions.empty() || r.actions.back().trigger != trigger)
        r.actions.push_back({trigger, false, {}});
    CScriptAction& a = r.actions.back();
    a.messages.push_back({type, {body.begin(), body.end()}});
    if (type == msg::Crash_Begin_InStart || type == msg::Crash_Begin_InPlay)
        a.strike = true;
}

int CScriptRecorder::GamesDone() const {
    int n = 0;
    // Counting stops at the first unfinished game, so a finished game after it is not counted. The
    // watcher's score list is required only if the watcher ever received a rack.
    for (const CGameScript& g : m_games) {
        // Both players saw the score list, and the watcher too when there was one.
        const auto finished = [](const CRoleScript& r) {
            return !r.received.empty() && r.received.back().type == msg::Score_List_Server;
        };
        const bool done = finished(g.roles[kSeat0]) && finished(g.roles[kSeat1]) &&
                          (m_state[kWatcher].game < 0 || finished(g.roles[kWatcher]));
        if (!done)
            break;
        ++n;
    }
    return n;
}

std::vector<CGameScript> CScriptRecorder::Games() const {
    return {m_games.begin(), m_games.begin() + GamesDone()};
}

} // namespace load
