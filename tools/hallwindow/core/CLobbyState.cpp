/*
 * Holds what the lobby said in plain containers and emits a signal after each change so the window
 * can redraw. Tables stay ordered by number: EnteredRoom sorts them and ApplyTable inserts or
 * replaces at the place lower_bound finds. Persons are kept once per id, watchers' places come
 * only from presence events in m_where, and the chat holds at most kChatKept lines. SignedOut
 * empties the rooms, calls LeftRoom for the room's data, then sets the notice before the phase.
 */
#include "tools/hallwindow/core/CLobbyState.h"

#include <algorithm>

namespace hallwindow {

// A plain linear search; it does not need the sorted order.
const lobbyproto::TableInfo* CLobbyState::FindTable(int table) const {
    const auto it = std::find_if(m_tables.begin(), m_tables.end(),
                                 [&](const lobbyproto::TableInfo& t) { return t.table == table; });
    return it == m_tables.end() ? nullptr : &*it;
}

const lobbyproto::Person* CLobbyState::FindPerson(uint32_t id) const {
    // Id 0 never matches the own person, even while m_me's id is 0.
    if (id == m_me.id && id != 0)
        return &m_me;
    const auto it = std::find_if(m_persons.begin(), m_persons.end(),
                                 [&](const lobbyproto::Person& p) { return p.id == id; });
    return it == m_persons.end() ? nullptr : &*it;
}

std::optional<lobbyproto::Where> CLobbyState::WhereIs(uint32_t id) const {
    // A seat the tables show is the latest word; a watcher is known only from
    // the presence events that said so.
    for (const lobbyproto::TableInfo& t : m_tables)
        for (std::size_t s = 0; s < t.seats.size(); ++s)
            if (t.seats[s] == id && id != 0)
                return lobbyproto::Where{t.table, int(s), false};
    // Only watch entries are used here; a seat comes from the tables above.
    for (const auto& [person, where] : m_where)
        if (person == id && where.watch)
            return where;
    return std::nullopt;
}

void CLobbyState::SetPhase(Phase phase) {
    // An unchanged phase emits nothing.
    if (phase == m_phase)
        return;
    m_phase = phase;
    emit PhaseChanged();
}

void CLobbyState::SignedOut(const QString& why) {
    m_rooms.clear();
    LeftRoom();
    m_seat.reset();
    m_invitations.clear();
    m_me = {};
    emit RoomsChanged();
    emit InvitationsChanged();
    emit MeChanged();
    // The notice is set before the phase, so it is already there when PhaseChanged is emitted.
    SetNotice(why);
    SetPhase(Phase::SignedOut);
}

void CLobbyState::Welcomed(const lobbyproto::Welcome& welcome) {
    m_me = welcome.me;
    m_rooms = welcome.rooms;
    emit MeChanged();
    emit RoomsChanged();
    SetPhase(Phase::InLobby);
}

void CLobbyState::EnteredRoom(const lobbyproto::RoomState& room) {
    m_room = room.room;
    m_roomName = room.name;
    m_tables = room.tables;
    // The order ApplyTable's lower_bound relies on.
    std::sort(m_tables.begin(), m_tables.end(),
              [](const auto& a, const auto& b) { return a.table < b.table; });
    m_persons = room.persons;
    m_where.clear();
    m_chat.clear();
    // Counts in the room list are updated for this room, but RoomsChanged is not emitted.
    for (lobbyproto::RoomInfo& r : m_rooms)
        if (r.room == room.room) {
            r.persons = int(room.persons.size());
            r.tables = int(room.tables.size());
        }
    emit RoomChanged();
    emit PersonsChanged();
    // Emitted for the emptied chat too, so the window drops the old room's lines.
    emit ChatAdded();
}

void CLobbyState::LeftRoom() {
    m_room = 0;
    m_roomName.clear();
    m_tables.clear();
    m_persons.clear();
    m_where.clear();
    m_chat.clear();
    emit RoomChanged();
    emit PersonsChanged();
    emit ChatAdded();
}

void CLobbyState::ApplyTable(const lobbyproto::TableInfo& table) {
    // With tables 1, 4 and 9, table 5 is inserted before 9, and table 4 replaces the one already
    // there.
    const auto it = std::lower_bound(m_tables.begin(), m_tables.end(), table.table,
                                     [](const auto& t, int n) { return t.table < n; });
    if (it != m_tables.end() && it->table == table.table)
        *it = table;
    else
        m_tables.insert(it, table);
    emit TableUpdated(table.table);
}

void CLobbyState::KeepPerson(const lobbyproto::Person& person) {
    const auto it = std::find_if(m_persons.begin(), m_persons.end(),
                                 [&](const lobbyproto::Person& p) { return p.id == person.id; });
    if (it != m_persons.end())
        *it = person;
    else
        m_persons.push_back(person);
}

void CLobbyState::ApplyPresence(const lobbyproto::Presence& presence) {
    const uint32_t id = presence.person.id;
    // Any earlier place of this person goes first, so a presence without `where`, or one that
    // leaves, keeps no stale place.
    std::erase_if(m_where, [&](const auto& w) { return w.first == id; });
    if (presence.here) {
        KeepPerson(presence.person);
        if (presence.where)
            m_where.emplace_back(id, *presence.where);
    } else {
        std::erase_if(m_persons, [&](const lobbyproto::Person& p) { return p.id == id; });
    }
    // A presence that leaves never changes m_me; a present one updates it only when it differs.
    if (id == m_me.id && presence.here && !(presence.person == m_me)) {
        m_me = presence.person;
        emit MeChanged();
    }
    emit PersonsChanged();
}

void CLobbyState::ApplyMe(const lobbyproto::Person& me) {
    m_me = me;
    // Also kept among the persons, as Persons() includes the own person.
    KeepPerson(me);
    emit MeChanged();
    emit PersonsChanged();
}

void CLobbyState::ApplySaid(const lobbyproto::Said& said) {
    m_chat.push_back(ChatLine{said.from, said.nick, said.text, said.at});
    // The oldest lines drop out first: the 201st line pushes out the first.
    while (m_chat.size() > kChatKept)
        m_chat.pop_front();
    emit ChatAdded();
}

void CLobbyState::AddInvitation(const Invitation& invitation) {
    // Matched on room and table, not on sender: a second invitation to the same table replaces the
    // first.
    std::erase_if(m_invitations, [&](const Invitation& i) {
        return i.table == invitation.table && i.room == invitation.room;
    });
    m_invitations.push_back(invitation);
    emit InvitationsChanged();
}

void CLobbyState::RemoveInvitation(int table) {
    // Matched on table number alone, in every room; the signal is emitted only when something was
    // removed.
    if (std::erase_if(m_invitations, [&](const Invitation& i) { return i.table == table; }) > 0)
        emit InvitationsChanged();
}

void CLobbyState::Seated(const lobbyproto::SeatInfo& seat) {
    m_seat = seat;
    SetPhase(Phase::AtTable);
}

void CLobbyState::TableClosed() {
    m_seat.reset();
    // The seat always goes; only AtTable goes back to InLobby, and any other phase stays as it is.
    SetPhase(m_phase == Phase::AtTable ? Phase::InLobby : m_phase);
}

void CLobbyState::SetNotice(const QString& text) {
    // The same text again emits nothing.
    if (text == m_notice)
        return;
    m_notice = text;
    emit NoticeChanged();
}

} // namespace hallwindow
