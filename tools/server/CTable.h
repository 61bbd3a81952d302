#pragma once
// One table (desk) of the server. It composes the parts that do the work
// and routes to them what its clients send and what its timers say:
//
//   CTableSeating   arrivals, players coming back, dropped connections
//   CTableGame      the series of games: agreeing, racks, scores
//   CTableShots     the shots of a rack: relays, checked reports, verdicts
//   CTableRecovery  the table a watcher or a returning player is given
//   CTableExits     leaving, exit negotiation, the end of the table
//   CTableMessages  chat, magic actions, play-time notices
//
// They share a CTableContext: the stage, the roster of seats and watchers,
// sending, timers and the log. Every stage change that the clients must
// follow is a message to all clients of the table.

#include "game/protocol/CFrameDecoder.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/Messages.h"
#include "platform/timers/CWindowTimers.h"
#include "tools/server/CServerConfig.h"
#include "tools/server/CServerStats.h"
#include "tools/server/CTableCodes.h"
#include "tools/server/CTableContext.h"
#include "tools/server/CTableExits.h"
#include "tools/server/CTableGame.h"
#include "tools/server/CTableMessages.h"
#include "tools/server/CTableRecovery.h"
#include "tools/server/CTableSeating.h"
#include "tools/server/CTableShots.h"
#include "tools/server/ITableHost.h"
#include "tools/server/ITableLink.h"

#include <cstdint>

namespace server {

class CTable final : public CTableCodes,
                     private platform::ITimerOwner,
                     private CTableShots::IListener {
public:
    CTable(uint16_t desk, const CServerConfig& config, ITableHost& host);
    ~CTable() override;
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;

    // A logged-in connection for this table. Refused (3004, then closed)
    // when its seat belongs to somebody else.
    void Admit(ITableLink& link, const protocol::CTable_Login& login);
    void OnFrame(ITableLink& link, const protocol::CFrame& frame);
    void OnLinkClosed(const ITableLink& link);
    // The server goes down: every client hears that it cannot be served.
    void Shutdown();

    uint16_t Desk() const { return m_context.Desk(); }
    Stage CurrentStage() const { return m_context.CurrentStage(); }
    bool Ended() const { return m_context.Ended(); }
    bool HasLinks() const { return !m_context.Roster().Links().empty(); }
    // Nobody is at it, and it has ended or waits for nobody (no start-up
    // limit runs for a player whose connection dropped): it may go.
    bool Idle();
    const CTableRoster& Roster() const { return m_context.Roster(); }
    // Whether the table still holds a place for the person, connected or
    // not: a seat (also while he is away, or while the lone player's
    // start-up limit runs for him), or his watcher's place.
    bool Keeps(uint32_t personId, bool watcher);
    const referee::CScoreBoard& Scores() const { return m_game.Scores(); }
    const referee::CEightBallReferee& Referee() const { return m_shots.Referee(); }
    int ShotsThisGame() const { return m_shots.ShotsThisGame(); }

private:
    void OnTimer(int id) override;
    // CTableShots::IListener
    void GameDecided(int winner, const QString& why) override;
    void Rerack(int breaker) override;
    void ResyncAll() override;
    bool NewcomersWaiting() const override;
    void TurnPassed() override;

    // Hands a message to the part it concerns: NotTaken when the sender may
    // not send it.
    protocol::DispatchResult Dispatch(ITableLink& link, const protocol::CFrame& frame, int seat);

    CTableContext m_context;
    CTableShots m_shots{m_context, *this};
    CTableGame m_game{m_context, m_shots};
    CTableRecovery m_recovery{m_context, m_game, m_shots};
    CTableMessages m_messages{m_context};
    CTableExits m_exits{m_context, m_game, m_shots, m_messages};
    CTableSeating m_seating{m_context, {m_game, m_shots, m_recovery, m_messages, m_exits}};
};

} // namespace server
