#include "tools/server/CTableRecovery.h"

#include "tools/server/CTableContext.h"
#include "tools/server/CTableGame.h"
#include "tools/server/CTableShots.h"

#include <type_traits>

namespace server {

using namespace protocol;
using Stage = CTableCodes::Stage;

CTableRecovery::CTableRecovery(CTableContext& table, const CTableGame& game, CTableShots& shots)
    : m_table(table), m_game(game), m_shots(shots) {}

CRecover_Idle CTableRecovery::idle() const {
    CRecover_Idle m;
    for (int s = 0; s < 2; ++s) {
        m.m_nScore[s] = m_game.ScoreOf(s);
        m.m_nAgreed[s] = m_game.Agreed(s) ? 1 : 0;
    }
    return m;
}

// The scores, the balls as the desks show them and the seat to play.
template <class M> M CTableRecovery::positioned() const {
    M m;
    m.m_nScore[0] = m_game.ScoreOf(0);
    m.m_nScore[1] = m_game.ScoreOf(1);
    m.m_Sphere = m_shots.Position().DisplayRecords();
    m.m_nNext = static_cast<uint16_t>(m_shots.ToPlay());
    if constexpr (std::is_base_of_v<CRecoverShot, M>)
        static_cast<CRecoverShot&>(m) = m_shots.ShotInFlight();
    return m;
}

template <class M> void CTableRecovery::addGroups(M& m) const {
    m.m_nSeatNo_Mono = m_shots.SolidsSeatWire();
    m.m_nSeatNo_Hua = m_shots.StripesSeatWire();
}

void CTableRecovery::SendTo(ITableLink* only) {
    CTableBroadcast& send = m_table.Send();
    const auto chances = static_cast<int16_t>(m_shots.Referee().Chances());
    switch (m_table.CurrentStage()) {
    case Stage::Agreeing:
        send.To(only, idle());
        break;
    case Stage::Break: {
        auto m = positioned<CRecover_Turn_OnKai>();
        m.num = chances;
        send.To(only, m);
        break;
    }
    case Stage::BreakFlight:
        send.To(only, positioned<CRecover_Crash_OnKai>());
        break;
    case Stage::Aim: {
        auto m = positioned<CRecover_Turn_OnPlay>();
        m.num = chances;
        addGroups(m);
        send.To(only, m);
        break;
    }
    case Stage::Flight: {
        auto m = positioned<CRecover_Crash_OnPlay>();
        addGroups(m);
        send.To(only, m);
        break;
    }
    case Stage::BallInHand: {
        auto m = positioned<CRecover_Moving>();
        addGroups(m);
        send.To(only, m);
        break;
    }
    case Stage::Waiting:
    case Stage::Ended:
        break;
    }
}

void CTableRecovery::ResyncAll() {
    // A position message rebuilds every desk's table the way a new rack
    // does, so the server's position follows suit.
    SendTo(nullptr);
    m_shots.TableRebuilt();
}

} // namespace server
