#pragma once
// The lobby's state without any socket: the rooms and their tables, who is
// signed in and where, the table servers and which desk each busy table has
// there. Every request is checked against the rules and either changes the
// state or says which error refuses it; what changed goes to ILobbyEvents.
// Times are passed in (ms since the epoch), so the rules can be tried
// without waiting.

#include "game/lobbyproto/ControlMessages.h"
#include "game/lobbyproto/ErrorCodes.h"
#include "game/lobbyproto/PlayerMessages.h"
#include "tools/lobby/service/CRoomConfig.h"
#include "tools/lobby/service/CServerPool.h"
#include "tools/lobby/service/CTableState.h"
#include "tools/lobby/service/ILobbyEvents.h"

#include <map>
#include <variant>
#include <vector>

namespace lobby {

// A signed-in person: his record, his room (0: none) and where he is in it.
struct CPresent {
    lobbyproto::Person person;
    int room = 0;
    std::optional<lobbyproto::Where> where;
};

// A sit, watch or open: who, where, and the grant made for it.
struct CSeatRequest {
    uint32_t person = 0;
    int table = 0;
    int seat = 0;
    bool watch = false;
    std::optional<QString> password;
    QByteArray grant;
    int64_t now = 0;
};

// The grant a request placed, for the table's server.
struct CGrantOrder {
    int server = 0;
    int room = 0;
    int table = 0;
    lobbyproto::Grant grant;
};
using GrantOrError = std::variant<CGrantOrder, lobbyproto::ErrorCode>;

// A grant the table server now holds: the seat for the player (or the bot).
struct CGrantedSeat {
    lobbyproto::SeatInfo seat;
    uint32_t person = 0;
    int botLevel = 0;
};

class CLobbyModel {
public:
    CLobbyModel(std::vector<CRoomConfig> rooms, int64_t grantMs, ILobbyEvents& events);

    CServerPool& Servers() { return m_servers; }
    std::vector<lobbyproto::RoomInfo> Rooms() const;
    const CPresent* Find(uint32_t person) const;
    const CTableState* Table(int room, int table) const;

    void SignIn(const lobbyproto::Person& person);
    void SignOut(uint32_t person);
    // His figures changed (a result): the room sees the new record.
    void UpdatePerson(const lobbyproto::Person& person);

    std::variant<lobbyproto::RoomState, lobbyproto::ErrorCode> Enter(uint32_t person, int room);
    void LeaveRoom(uint32_t person);
    void Stand(uint32_t person);

    GrantOrError Sit(const CSeatRequest& request);
    // Makes the empty table private and seats him at it; the signed-in ones
    // of `invite` are told.
    GrantOrError Open(const CSeatRequest& request, const QStringList& invite, bool watchers);
    // Admits `users` to the private table `person` sits at and tells those
    // signed in and not at it already; the user names of those told.
    std::variant<QStringList, lobbyproto::ErrorCode> Invite(uint32_t person,
                                                            const QStringList& users);
    // `person` says no to his invitation to `table` of `room`: the
    // invitation ends and the table's opener, if signed in, is told. An
    // invitation that does not exist is ignored, so nothing is given away.
    void Decline(uint32_t person, int room, int table);
    // Seats `bot` at the free seat of the table where `requester` sits.
    GrantOrError SeatBot(uint32_t requester, int table, const lobbyproto::Person& bot, int level,
                         const QByteArray& grant, int64_t now);

    // The table server's answers about a grant it was given.
    std::optional<CGrantedSeat> Granted(int server, const QByteArray& grant);
    void Admitted(int server, const QByteArray& grant);
    // His connection to the table ended for good: his seat is free.
    void LeftTable(int server, uint32_t person, uint16_t desk);
    // The grant cannot be delivered (no answer, server gone): its seat is free.
    void DropGrant(const QByteArray& grant);
    // Frees every seat whose grant expired before its holder logged in.
    void Expire(int64_t now);

private:
    struct CTableRef {
        int room = 0;
        int table = 0;
    };
    CTableState* TableAt(int room, int table);
    CTableState* TableOfGrant(const QByteArray& grant, CTableRef* ref = nullptr);
    std::optional<lobbyproto::ErrorCode> CheckServer(const CTableState& table) const;
    // Takes him off his seat or watch; the table is settled by the caller.
    std::optional<CTableRef> Vacate(uint32_t person);
    void RemoveOccupant(CTableState& table, const QByteArray& grant, bool revoke);
    // After someone left: bots alone stop, an empty table returns its desk.
    void Settle(int room, CTableState& table);
    CGrantOrder Place(int room, CTableState& table, COccupant occupant, bool watch);
    void SendPresence(const CPresent& present, bool here);
    // Tells the signed-in ones of `users`, who are not at the table, that
    // `from` asks them to it; their user names.
    QStringList SendInvitations(const CPresent& from, const CTableState& table,
                                const QStringList& users);
    std::vector<lobbyproto::Person> PersonsIn(int room) const;

    std::vector<CRoomConfig> m_rooms;
    std::map<int, std::vector<CTableState>> m_tables; // by room
    std::map<uint32_t, CPresent> m_persons;
    std::map<QByteArray, CTableRef> m_grants;
    std::map<std::pair<int, uint16_t>, CTableRef> m_desks; // (server, desk)
    CServerPool m_servers;
    int64_t m_grantMs;
    ILobbyEvents& m_events;
};

} // namespace lobby
