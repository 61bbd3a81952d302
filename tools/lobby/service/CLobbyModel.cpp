/*
 * Keeps the lobby's rooms, tables, signed-in persons and grants in step without any I/O. Each
 * public request is checked against the current state and either returns an ErrorCode or changes
 * the state and reports the change through ILobbyEvents. Seating goes through Place, which takes a
 * server desk on a table's first use and records the grant in m_grants and the desk in m_desks.
 * Leaving goes through Vacate or RemoveOccupant and then Settle, which stops bots left without a
 * human and returns the desk of an empty table. Grants not admitted by their expiry are dropped by
 * Expire, using a time the caller passes in.
 */
#include "tools/lobby/service/CLobbyModel.h"

#include <algorithm>

namespace lobby {

using lobbyproto::ErrorCode;
using lobbyproto::Person;

namespace {
// The seat message lists everyone at the table; watchers are capped below it.
constexpr std::size_t kMaxWatchers = lobbyproto::kTableWatchersMax;
} // namespace

// Table ids are 1-based within each room to match TableAt's index of table - 1: a room with 3
// tables gets ids 1, 2 and 3.
CLobbyModel::CLobbyModel(std::vector<CRoomConfig> rooms, int64_t grantMs, ILobbyEvents& events)
    : m_rooms(std::move(rooms)), m_grantMs(grantMs), m_events(events) {
    for (const CRoomConfig& r : m_rooms) {
        std::vector<CTableState>& tables = m_tables[r.id];
        tables.resize(static_cast<std::size_t>(r.tables));
        for (int t = 0; t < r.tables; ++t)
            tables[static_cast<std::size_t>(t)].id = t + 1;
    }
}

// The player count of each room comes from a full scan of m_persons, so each call walks every
// signed-in person once per room.
std::vector<lobbyproto::RoomInfo> CLobbyModel::Rooms() const {
    std::vector<lobbyproto::RoomInfo> rooms;
    for (const CRoomConfig& r : m_rooms)
        rooms.push_back({r.id, r.name, static_cast<int>(PersonsIn(r.id).size()), r.tables});
    return rooms;
}

const CPresent* CLobbyModel::Find(uint32_t person) const {
    const auto it = m_persons.find(person);
    return it == m_persons.end() ? nullptr : &it->second;
}

// The const lookup reuses the mutable TableAt and only reads through the pointer it returns.
const CTableState* CLobbyModel::Table(int room, int table) const {
    return const_cast<CLobbyModel*>(this)->TableAt(room, table);
}

// Gives null for an unknown room or for a table id outside 1..size. In a room with 4 tables, table
// 0 or 5 gives null and table 4 gives index 3.
CTableState* CLobbyModel::TableAt(int room, int table) {
    const auto it = m_tables.find(room);
    if (it == m_tables.end() || table < 1 || table > static_cast<int>(it->second.size()))
        return nullptr;
    return &it->second[static_cast<std::size_t>(table - 1)];
}

// `ref` is filled from m_grants before the table is looked up, so it holds the room and table even
// when TableAt then returns null.
CTableState* CLobbyModel::TableOfGrant(const QByteArray& grant, CTableRef* ref) {
    const auto it = m_grants.find(grant);
    if (it == m_grants.end())
        return nullptr;
    if (ref)
        *ref = it->second;
    return TableAt(it->second.room, it->second.table);
}

// A repeated sign-in with the same id replaces the whole record, with room 0 and no place.
void CLobbyModel::SignIn(const Person& person) {
    m_persons[person.id] = CPresent{person, 0, std::nullopt};
}

// LeaveRoom needs his record to stand him up and tell the room, so the erase comes after it.
void CLobbyModel::SignOut(uint32_t person) {
    LeaveRoom(person);
    m_persons.erase(person);
}

// Copies of his record in seats and watcher lists are refreshed too, so table info sent later
// carries the new figures. A presence message goes out only when he is in a room.
void CLobbyModel::UpdatePerson(const Person& person) {
    for (auto& [room, tables] : m_tables)
        for (CTableState& t : tables) {
            for (auto& s : t.seats)
                if (s && s->person.id == person.id)
                    s->person = person;
            for (COccupant& w : t.watchers)
                if (w.person.id == person.id)
                    w.person = person;
        }
    const auto it = m_persons.find(person.id);
    if (it == m_persons.end())
        return;
    it->second.person = person;
    if (it->second.room)
        SendPresence(it->second, true);
}

// Entering the room he is already in changes nothing and only returns the state again. Entering
// another room first leaves the old one, which also stands him up, and then announces him in the
// new one.
std::variant<lobbyproto::RoomState, ErrorCode> CLobbyModel::Enter(uint32_t person, int room) {
    const auto it = m_persons.find(person);
    if (it == m_persons.end())
        return ErrorCode::NotSignedIn;
    const auto config = std::find_if(m_rooms.begin(), m_rooms.end(),
                                     [room](const CRoomConfig& r) { return r.id == room; });
    if (config == m_rooms.end())
        return ErrorCode::NoRoom;
    if (it->second.room != room) {
        LeaveRoom(person);
        it->second.room = room;
        SendPresence(it->second, true);
    }
    lobbyproto::RoomState state;
    state.room = room;
    state.name = config->name;
    for (const CTableState& t : m_tables[room])
        state.tables.push_back(t.Info());
    state.persons = PersonsIn(room);
    return state;
}

// The order matters. Stand and the leave message are sent while room is still set, because
// SendPresence ignores room 0, and room is cleared only after that.
void CLobbyModel::LeaveRoom(uint32_t person) {
    const auto it = m_persons.find(person);
    if (it == m_persons.end() || it->second.room == 0)
        return;
    Stand(person);
    SendPresence(it->second, false);
    it->second.room = 0;
}

// Vacate gives where he was. That table is then settled, and his presence is sent again without a
// place.
void CLobbyModel::Stand(uint32_t person) {
    const std::optional<CTableRef> was = Vacate(person);
    if (!was)
        return;
    Settle(was->room, *TableAt(was->room, was->table));
    SendPresence(m_persons.at(person), true);
}

// A table without a desk needs a free desk in the pool. A table that has one needs its server to
// be known and online, or the answer is ServerBusy.
std::optional<ErrorCode> CLobbyModel::CheckServer(const CTableState& table) const {
    if (!table.desk)
        return m_servers.HasFreeDesk() ? std::nullopt : std::optional(ErrorCode::NoServer);
    const CTableServer* s = m_servers.Find(table.desk->server);
    if (!s || !s->online)
        return ErrorCode::ServerBusy;
    return std::nullopt;
}

// Every check runs before anything changes. The seat must be free or already his, a watcher needs
// a table that allows watchers and has fewer than kMaxWatchers, and a private table must admit
// him. Only then is he vacated from his old place, which revokes the old grant, and placed with a
// new grant that expires grantMs after `now`.
GrantOrError CLobbyModel::Sit(const CSeatRequest& r) {
    const auto it = m_persons.find(r.person);
    if (it == m_persons.end())
        return ErrorCode::NotSignedIn;
    const int room = it->second.room;
    if (room == 0)
        return ErrorCode::NoRoom;
    CTableState* table = TableAt(room, r.table);
    if (!table)
        return ErrorCode::NoTable;
    const auto& seat = table->seats[static_cast<std::size_t>(r.seat)];
    if (r.watch) {
        if (!table->watchersAllowed)
            return ErrorCode::NoWatchers;
        if (table->watchers.size() >= kMaxWatchers)
            return ErrorCode::SeatTaken;
    } else if (seat && seat->person.id != r.person) {
        return ErrorCode::SeatTaken;
    }
    if (!table->Admits(it->second.person, r.password))
        return ErrorCode::PrivateTable;
    if (const auto fault = CheckServer(*table))
        return *fault;

    const std::optional<CTableRef> was = Vacate(r.person);
    COccupant occupant;
    occupant.person = it->second.person;
    occupant.seat = r.seat;
    occupant.grant = r.grant;
    occupant.expires = r.now + m_grantMs;
    CGrantOrder order = Place(room, *table, std::move(occupant), r.watch);
    // A move within the same table is not settled, because Place has just seated him there again
    // and announced it. A different old table may now be empty or hold only bots.
    if (was && was->table != r.table)
        Settle(was->room, *TableAt(was->room, was->table));
    SendPresence(it->second, true);
    return order;
}

// Any occupant other than him refuses the request, so he may turn the table he already sits at
// private. The table is made private first and he is then seated through Sit with watch forced
// off. Invitations go out only when Sit returned an order.
GrantOrError CLobbyModel::Open(const CSeatRequest& r, const QStringList& invite, bool watchers) {
    const auto it = m_persons.find(r.person);
    if (it == m_persons.end())
        return ErrorCode::NotSignedIn;
    CTableState* table = TableAt(it->second.room, r.table);
    if (it->second.room == 0)
        return ErrorCode::NoRoom;
    if (!table)
        return ErrorCode::NoTable;
    // Only a table nobody else is at can become private.
    for (const COccupant* o : table->Occupants())
        if (o->person.id != r.person)
            return ErrorCode::SeatTaken;
    if (const auto fault = CheckServer(*table))
        return *fault;
    table->MakePrivate(r.person, r.password, invite, watchers);
    CSeatRequest sit = r;
    sit.watch = false;
    GrantOrError order = Sit(sit);
    if (std::holds_alternative<CGrantOrder>(order))
        SendInvitations(it->second, *table, invite);
    return order;
}

// Only a seated player of a private table may invite. The names are added to the invitees before
// anyone is told, and the answer lists only those actually told.
std::variant<QStringList, ErrorCode> CLobbyModel::Invite(uint32_t person,
                                                         const QStringList& users) {
    const auto it = m_persons.find(person);
    if (it == m_persons.end())
        return ErrorCode::NotSignedIn;
    const CPresent& me = it->second;
    // Only a player of the table: a watcher brings nobody to it.
    if (!me.where || me.where->watch)
        return ErrorCode::NotAtTable;
    CTableState& table = *TableAt(me.room, me.where->table);
    if (!table.isPrivate)
        return ErrorCode::NotAtTable;
    table.AddInvitees(users);
    return SendInvitations(me, table, users);
}

// Every mismatch returns silently and the session answers the same way regardless, so the answer
// never shows whether an invitation existed. The opener is not told when he declines himself or
// when he is not signed in.
void CLobbyModel::Decline(uint32_t person, int room, int tableId) {
    const CPresent* me = Find(person);
    CTableState* table = TableAt(room, tableId);
    if (!me || !table || !table->isPrivate || !table->RemoveInvitee(me->person.user))
        return;
    if (table->opener != person && Find(table->opener))
        m_events.InvitationDeclined(table->opener, {me->person, tableId});
}

GrantOrError CLobbyModel::SeatBot(uint32_t requester, int tableId, const Person& bot, int level,
                                  const QByteArray& grant, int64_t now) {
    const CPresent* p = Find(requester);
    if (!p)
        return ErrorCode::NotSignedIn;
    // A bot only joins a table its requester sits at, never strangers.
    if (!p->where || p->where->watch || p->where->table != tableId)
        return ErrorCode::NoTable;
    CTableState& table = *TableAt(p->room, tableId);
    // Picks seat 0 if it is empty, otherwise seat 1 if that is empty, otherwise -1. With seat 0
    // taken and seat 1 empty, free is 1.
    const int free = table.seats[0] ? (table.seats[1] ? -1 : 1) : 0;
    if (free < 0)
        return ErrorCode::SeatTaken;
    if (const auto fault = CheckServer(table))
        return *fault;
    COccupant occupant;
    occupant.person = bot;
    occupant.seat = free;
    occupant.grant = grant;
    occupant.expires = now + m_grantMs;
    occupant.botLevel = level;
    // The bot is placed as a player, never as a watcher, and has no entry in m_persons.
    return Place(p->room, table, std::move(occupant), false);
}

// A table without a desk takes one from the pool, which CheckServer has just found free. It is
// recorded in m_desks so that LeftTable can map (server, desk) back to the room and table.
CGrantOrder CLobbyModel::Place(int room, CTableState& table, COccupant occupant, bool watch) {
    if (!table.desk) {
        table.desk = m_servers.TakeDesk();
        m_desks[{table.desk->server, table.desk->desk}] = {room, table.id};
    }
    CGrantOrder order;
    order.server = table.desk->server;
    order.room = room;
    order.table = table.id;
    order.grant = {occupant.grant, occupant.person, table.desk->desk,
                   occupant.seat,  watch,           occupant.expires};
    m_grants[occupant.grant] = {room, table.id};
    occupant.watch = watch;
    // Only a human has a CPresent whose place is set; a bot's place lives only in the seat.
    if (!occupant.IsBot()) {
        CPresent& p = m_persons.at(occupant.person.id);
        p.where = lobbyproto::Where{table.id, occupant.seat, watch};
    }
    if (watch)
        table.watchers.push_back(std::move(occupant));
    else
        table.seats[static_cast<std::size_t>(occupant.seat)] = std::move(occupant);
    m_events.TableChanged(room, table.Info());
    return order;
}

// Only his own non-bot occupancy is removed, and its grant is revoked at the server. Bots he
// brought stay until Settle finds no human. His place is cleared even if no occupant matched.
std::optional<CLobbyModel::CTableRef> CLobbyModel::Vacate(uint32_t person) {
    const auto it = m_persons.find(person);
    if (it == m_persons.end() || !it->second.where)
        return std::nullopt;
    const CTableRef ref{it->second.room, it->second.where->table};
    CTableState& table = *TableAt(ref.room, ref.table);
    for (const COccupant* o : table.Occupants())
        if (o->person.id == person && !o->IsBot()) {
            RemoveOccupant(table, o->grant, true);
            break;
        }
    it->second.where.reset();
    return ref;
}

// `revoke` is false when the server itself reported the departure (LeftTable). Removing a bot
// tells the runner to stop it, and removing a human clears his place in m_persons.
void CLobbyModel::RemoveOccupant(CTableState& table, const QByteArray& grant, bool revoke) {
    const COccupant* o = table.FindGrant(grant);
    if (!o)
        return;
    if (revoke && table.desk)
        m_events.GrantRevoked(table.desk->server, grant);
    if (o->IsBot())
        m_events.BotStopped(grant);
    else if (auto p = m_persons.find(o->person.id); p != m_persons.end())
        p->second.where.reset();
    m_grants.erase(grant);
    for (auto& s : table.seats)
        if (s && s->grant == grant)
            s.reset();
    std::erase_if(table.watchers, [&](const COccupant& w) { return w.grant == grant; });
}

void CLobbyModel::Settle(int room, CTableState& table) {
    if (!table.HasHuman()) {
        // The grants are copied out first, because RemoveOccupant changes the seats and watchers
        // that Occupants() walks.
        std::vector<QByteArray> bots;
        for (const COccupant* o : table.Occupants())
            bots.push_back(o->grant);
        for (const QByteArray& g : bots)
            RemoveOccupant(table, g, true);
    }
    // An empty table gives its desk back to the pool, drops the m_desks entry and becomes public
    // again. TableChanged is sent in every case.
    if (table.Empty()) {
        if (table.desk) {
            m_desks.erase({table.desk->server, table.desk->desk});
            m_servers.ReturnDesk(*table.desk);
            table.desk.reset();
        }
        table.MakePublic();
    }
    m_events.TableChanged(room, table.Info());
}

// Only the server holding the table's desk is listened to. The occupant is marked granted, and the
// answer carries that server's host and port, the desk, the people at the table and the expiry,
// for the player or bot to connect.
std::optional<CGrantedSeat> CLobbyModel::Granted(int server, const QByteArray& grant) {
    CTableRef ref;
    CTableState* table = TableOfGrant(grant, &ref);
    if (!table || !table->desk || table->desk->server != server)
        return std::nullopt;
    COccupant& o = *table->FindGrant(grant);
    o.granted = true;
    const CTableServer* s = m_servers.Find(server);
    CGrantedSeat result;
    result.person = o.person.id;
    result.botLevel = o.botLevel;
    result.seat = {ref.room, ref.table,         o.seat,           o.watch,   s->host,
                   s->port,  table->desk->desk, table->Persons(), o.expires, table->Info().seats};
    return result;
}

// The admitted flag keeps the occupant safe from Expire and lets LeftTable match him.
void CLobbyModel::Admitted(int server, const QByteArray& grant) {
    CTableState* table = TableOfGrant(grant);
    if (table && table->desk && table->desk->server == server)
        table->FindGrant(grant)->admitted = true;
}

void CLobbyModel::LeftTable(int server, uint32_t person, uint16_t desk) {
    const auto it = m_desks.find({server, desk});
    if (it == m_desks.end())
        return;
    const CTableRef ref = it->second;
    CTableState& table = *TableAt(ref.room, ref.table);
    // Only an admitted holder: a fresh grant of the same person (he sat
    // down again) is not what the server's connection ended on.
    QByteArray grant;
    // When several occupants match, the last admitted one found wins.
    for (const COccupant* o : table.Occupants())
        if (o->person.id == person && o->admitted)
            grant = o->grant;
    if (grant.isEmpty())
        return;
    RemoveOccupant(table, grant, false);
    Settle(ref.room, table);
    // The presence update goes out only if he is still in the room of that table.
    if (auto p = m_persons.find(person); p != m_persons.end() && p->second.room == ref.room)
        SendPresence(p->second, true);
}

void CLobbyModel::DropGrant(const QByteArray& grant) {
    CTableRef ref;
    CTableState* table = TableOfGrant(grant, &ref);
    if (!table)
        return;
    const COccupant* o = table->FindGrant(grant);
    // The person id is read before RemoveOccupant erases the occupant that `o` points into.
    const uint32_t person = o->IsBot() ? 0 : o->person.id;
    RemoveOccupant(*table, grant, true);
    Settle(ref.room, *table);
    if (auto p = m_persons.find(person); p != m_persons.end())
        SendPresence(p->second, true);
}

// Grants are collected first, because DropGrant erases from m_grants. A grant placed at now = 1000
// with grantMs = 30000 and never admitted is dropped by the first Expire whose now is at least
// 31000.
void CLobbyModel::Expire(int64_t now) {
    std::vector<QByteArray> expired;
    for (const auto& [grant, ref] : m_grants) {
        const COccupant* o = TableAt(ref.room, ref.table)->FindGrant(grant);
        if (!o->admitted && o->expires <= now)
            expired.push_back(grant);
    }
    for (const QByteArray& g : expired)
        DropGrant(g);
}

// Nothing is sent for someone outside any room. A departure (`here` false) carries no place.
void CLobbyModel::SendPresence(const CPresent& present, bool here) {
    if (present.room == 0)
        return;
    lobbyproto::Presence p;
    p.person = present.person;
    p.here = here;
    p.where = here ? present.where : std::nullopt;
    m_events.PresenceChanged(present.room, p);
}

// Names on both sides pass through UserKey, so they are compared in the same form. People already
// at the table are skipped, and the list returned holds each person's own user field.
QStringList CLobbyModel::SendInvitations(const CPresent& from, const CTableState& table,
                                         const QStringList& users) {
    QStringList keys;
    for (const QString& u : users)
        keys.append(lobbyproto::UserKey(u));
    const lobbyproto::Invitation invitation{from.person, from.room, table.id};
    QStringList told;
    for (const auto& [id, p] : m_persons)
        if (keys.contains(lobbyproto::UserKey(p.person.user)) && !table.Holds(id)) {
            m_events.Invited(id, invitation);
            told.append(p.person.user);
        }
    return told;
}

std::vector<Person> CLobbyModel::PersonsIn(int room) const {
    std::vector<Person> persons;
    for (const auto& [id, p] : m_persons)
        if (p.room == room)
            persons.push_back(p.person);
    return persons;
}

} // namespace lobby
