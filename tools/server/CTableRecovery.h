#pragma once
// What a client that comes into a running table needs: one recovery
// message for the stage the game is in, built from the server's own state.
// A recovery message rebuilds a desk's table the way a new rack does, so
// when every desk gets it the server rebuilds its position alike.

#include "billiards/protocol/Messages.h"

namespace server {

class CTableContext;
class CTableGame;
class CTableShots;
class ITableLink;

class CTableRecovery {
public:
    CTableRecovery(CTableContext& table, const CTableGame& game, CTableShots& shots);

    // The recovery message of the current stage to `only`, or to everybody
    // when it is null; nothing while the table waits or has ended.
    void SendTo(ITableLink* only);
    // Every desk, and the server, rebuilds the table from the position.
    void ResyncAll();

private:
    protocol::CRecover_Idle idle() const;
    template <class M> M positioned() const;
    template <class M> void addGroups(M& m) const;

    CTableContext& m_table;
    const CTableGame& m_game;
    CTableShots& m_shots;
};

} // namespace server
