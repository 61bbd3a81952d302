#pragma once
// What a client that comes into a running table needs: one recovery
// message for the stage the game is in, built from the server's own state.
//
// A recovery message rebuilds a desk's table the way a new rack does (start
// orientation, a fresh world), which steps the next shot differently from a
// table that was not rebuilt. So a newcomer is only given a table that every
// other desk holds too:
//
// - alone, when there is no table (the start buttons) or every desk's table
//   already is what a rebuilt one would be (a rack, or a rebuilt table
//   before anything moved);
// - with everybody, who rebuild with him, when no strike can be on its way:
//   ball in hand, or aiming while the player to move is away or is the
//   newcomer himself;
// - otherwise he waits, dropping the live game messages (a returning player
//   from his 3002 state 2, a watcher from 3003 mode 2), until the next
//   verdict: it goes out without input for anybody, and the position
//   message that follows it rebuilds every desk and hands on the turn.

#include "game/protocol/Messages.h"

#include <vector>

namespace server {

class CTableContext;
class CTableGame;
class CTableShots;
class ITableLink;

class CTableRecovery {
public:
    CTableRecovery(CTableContext& table, const CTableGame& game, CTableShots& shots);

    // A watcher, or a player back at a running table, after his person
    // state: his table now, or his place among the waiting.
    void BringIn(ITableLink& link);
    // Whether newcomers wait for a table that every desk rebuilds with them.
    bool AnyWaiting() const { return !m_waiting.empty(); }
    // The stage or the player to move changed: serves the waiting if that is
    // now possible.
    void BringInWaiting();
    // A closed connection waits no more.
    void Forget(const ITableLink& link);
    // Every desk, and the server, rebuilds the table from the position;
    // nobody waits any longer.
    void ResyncAll();

private:
    enum class Delivery { Alone, Everybody, Wait };
    // How a newcomer (or, when null, those waiting) can be given a table now.
    Delivery DeliveryFor(const ITableLink* newcomer) const;
    bool IsWaiting(const ITableLink* link) const;
    // The recovery message of the current stage to `only`, or to everybody
    // when it is null; nothing while the table waits or has ended.
    void SendTo(ITableLink* only);
    protocol::CRecover_Idle Idle() const;
    template <class M> M Positioned() const;
    template <class M> void AddGroups(M& m) const;

    CTableContext& m_table;
    const CTableGame& m_game;
    CTableShots& m_shots;
    std::vector<ITableLink*> m_waiting;
};

} // namespace server
