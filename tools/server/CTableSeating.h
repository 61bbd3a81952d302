#pragma once
// Arrivals at one table and dropped connections: players taking their
// seats (the table starts once both are there), players coming back into a
// running table, watchers coming and going, and the grace period of a
// player whose connection dropped.

#include "game/protocol/Messages.h"

#include <cstddef>
#include <cstdint>

namespace server {

class CTableContext;
class CTableExits;
class CTableGame;
class CTableMessages;
class CTableRecovery;
class CTableShots;
class ITableLink;

class CTableSeating {
public:
    struct Parts {
        CTableGame& game;
        CTableShots& shots;
        CTableRecovery& recovery;
        CTableMessages& messages;
        CTableExits& exits;
    };

    CTableSeating(CTableContext& table, const Parts& parts);

    // A logged-in connection for this table. Refused (3004, then closed)
    // when its seat belongs to somebody else or the table has ended. A
    // person the server names as a referee comes in as one, whatever seat
    // or watch number his login names.
    void Admit(ITableLink& link, const protocol::CTable_Login& login);
    void OnLinkClosed(const ITableLink& link);
    // A watcher or a referee goes at once; a player leaves as by 3026 or 3005.
    void OnExitWatch(const ITableLink& link);
    // The lone player whose connection dropped while he waited for the
    // other (0: none); the start-up limit runs on for him.
    uint32_t AwaitedBack() const { return m_nDroppedWhileWaiting; }

private:
    void AdmitPlayer(ITableLink& link, const protocol::CTable_Login& login);
    void WelcomeBack(ITableLink& link, int seat);
    void AdmitWatcher(ITableLink& link, const protocol::CTable_Login& login);
    void AdmitReferee(ITableLink& link, const protocol::CTable_Login& login, int16_t kind);
    void Greet(ITableLink& link);
    void StartTable();
    void PlayerDropped(int seat);
    void RemoveWatcher(std::size_t index, bool tellHimToo);
    void RemoveReferee(std::size_t index, bool tellHimToo);

    CTableContext& m_table;
    Parts m_parts;
    uint32_t m_nDroppedWhileWaiting = 0; // the lone player whose connection dropped
};

} // namespace server
