#include "tools/server/CTableRecovery.h"

#include "game/protocol/TableCodes.h"
#include "tools/server/CTableContext.h"
#include "tools/server/CTableGame.h"
#include "tools/server/CTableShots.h"

#include <algorithm>
#include <utility>

namespace server {

using namespace protocol;
using Stage = CTableCodes::Stage;

CTableRecovery::CTableRecovery(CTableContext& table, const CTableGame& game, CTableShots& shots)
    : m_table(table), m_game(game), m_shots(shots) {}

// ---- who gets a table when ------------------------------------------------------------

bool CTableRecovery::IsWaiting(const ITableLink* link) const {
    return std::find(m_waiting.begin(), m_waiting.end(), link) != m_waiting.end();
}

CTableRecovery::Delivery CTableRecovery::DeliveryFor(const ITableLink* newcomer) const {
    switch (m_table.CurrentStage()) {
    case Stage::Waiting:
    case Stage::Ended:
    case Stage::Agreeing:
        return Delivery::Alone;
    case Stage::BreakFlight:
    case Stage::Flight:
        // The desks that saw the strike step it from a table a newcomer
        // cannot rebuild: he sees the shot's verdict, not the shot.
        return Delivery::Wait;
    case Stage::Break:
    case Stage::Aim:
    case Stage::BallInHand:
        break;
    }
    if (m_shots.Position().RebuildsAlike())
        return Delivery::Alone;
    // With ball in hand only a placement can cross the position message, and
    // the placement lands on the same balls either way.
    if (m_table.CurrentStage() == Stage::BallInHand)
        return Delivery::Everybody;
    const int mover = m_shots.ToPlay();
    const ITableLink* moverLink = mover >= 0 ? m_table.Roster().Link(mover) : nullptr;
    const bool strikeMayCross = moverLink && moverLink != newcomer && !IsWaiting(moverLink);
    return strikeMayCross ? Delivery::Wait : Delivery::Everybody;
}

void CTableRecovery::BringIn(ITableLink& link) {
    switch (DeliveryFor(&link)) {
    case Delivery::Alone:
        SendTo(&link);
        return;
    case Delivery::Everybody:
        ResyncAll();
        return;
    case Delivery::Wait:
        break;
    }
    if (!IsWaiting(&link))
        m_waiting.push_back(&link);
    // A returning player drops the live game messages since his person
    // state; a watcher is told to.
    if (m_table.Roster().WatcherOf(link) >= 0) {
        CGame_Abort_Server wait;
        wait.m_nMode = AbortMode::Interrupted;
        link.Send(wait);
    }
    m_table.Log(
        QStringLiteral("id %1 waits for the next verdict to be brought in (").arg(link.PersonId()) +
        QLatin1String(CTableCodes::StageName(m_table.CurrentStage())) + QLatin1Char(')'));
}

void CTableRecovery::BringInWaiting() {
    if (m_waiting.empty())
        return;
    if (!m_table.Running()) {
        m_waiting.clear();
        return;
    }
    switch (DeliveryFor(nullptr)) {
    case Delivery::Alone: {
        const std::vector<ITableLink*> waiting = std::exchange(m_waiting, {});
        for (ITableLink* link : waiting)
            SendTo(link);
        return;
    }
    case Delivery::Everybody:
        ResyncAll();
        return;
    case Delivery::Wait:
        return;
    }
}

void CTableRecovery::Forget(const ITableLink& link) {
    std::erase(m_waiting, &link);
}

void CTableRecovery::ResyncAll() {
    // A position message rebuilds every desk's table the way a new rack
    // does, so the server's position follows suit.
    m_waiting.clear();
    SendTo(nullptr);
    m_shots.TableRebuilt();
}

// ---- the messages ----------------------------------------------------------------------

CRecover_Idle CTableRecovery::Idle() const {
    CRecover_Idle m;
    for (int s = 0; s < 2; ++s) {
        m.m_nScore[s] = m_game.ScoreOf(s);
        m.m_nAgreed[s] = m_game.Agreed(s) ? 1 : 0;
    }
    return m;
}

// The scores, the balls as the desks show them and the seat to play.
template <class M> M CTableRecovery::Positioned() const {
    M m;
    m.m_nScore[0] = m_game.ScoreOf(0);
    m.m_nScore[1] = m_game.ScoreOf(1);
    m.m_Sphere = m_shots.Position().DisplayRecords();
    m.m_nNext = static_cast<uint16_t>(m_shots.ToPlay());
    return m;
}

template <class M> void CTableRecovery::AddGroups(M& m) const {
    m.m_nSeatNo_Mono = m_shots.SolidsSeatWire();
    m.m_nSeatNo_Hua = m_shots.StripesSeatWire();
}

void CTableRecovery::SendTo(ITableLink* only) {
    CTableBroadcast& send = m_table.Send();
    const auto chances = static_cast<int16_t>(m_shots.Referee().Chances());
    switch (m_table.CurrentStage()) {
    case Stage::Agreeing:
        send.To(only, Idle());
        break;
    case Stage::Break: {
        auto m = Positioned<CRecover_Turn_OnKai>();
        m.num = chances;
        send.To(only, m);
        break;
    }
    case Stage::Aim: {
        auto m = Positioned<CRecover_Turn_OnPlay>();
        m.num = chances;
        AddGroups(m);
        send.To(only, m);
        break;
    }
    case Stage::BallInHand: {
        auto m = Positioned<CRecover_Moving>();
        AddGroups(m);
        send.To(only, m);
        break;
    }
    // A shot in flight is never shown from a rebuilt table (see delivery()).
    case Stage::BreakFlight:
    case Stage::Flight:
    case Stage::Waiting:
    case Stage::Ended:
        break;
    }
}

} // namespace server
