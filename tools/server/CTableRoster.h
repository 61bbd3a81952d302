#pragma once
// Who is at one table: the two seats with their players and the watchers,
// each with the connection he is on. A player keeps his seat while he is
// away from a running table; his link is null meanwhile.

#include "game/protocol/Messages.h"
#include "tools/server/ITableLink.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace server {

class CTableRoster {
public:
    struct Watcher {
        TablePerson person;
        ITableLink* link = nullptr;
    };

    explicit CTableRoster(uint16_t desk) : m_nDesk(desk) {}

    // --- the seats (0 and 1) ---
    bool Occupied(int seat) const { return At(seat).occupied; }
    bool AnySeatTaken() const { return m_seats[0].occupied || m_seats[1].occupied; }
    const TablePerson& Person(int seat) const { return At(seat).person; }
    TablePerson& Person(int seat) { return At(seat).person; }
    uint32_t PersonId(int seat) const { return At(seat).person.id; }
    ITableLink* Link(int seat) const { return At(seat).link; }
    void SetLink(int seat, ITableLink* link) { At(seat).link = link; }
    // Seats the person of `account`: status 4 at this desk and seat.
    void Sit(int seat, const TablePerson& account);
    void Free(int seat) { At(seat) = Seat{}; }
    int SeatOf(const ITableLink& link) const;

    // --- the watchers ---
    const std::vector<Watcher>& Watchers() const { return m_watchers; }
    // The new watcher: status 5 at this desk, watching `seat`.
    const Watcher& AddWatcher(const TablePerson& account, int16_t seat, int16_t watchNo,
                              ITableLink& link);
    Watcher RemoveWatcher(std::size_t index);
    // Index of the watcher on `link`, or of the one with `personId`; −1 when none.
    int WatcherOf(const ITableLink& link) const;
    int WatcherNamed(uint32_t personId) const;

    // --- the referees: they see everything and play no part ---
    struct Referee {
        protocol::CRefereeRecord record;
        ITableLink* link = nullptr;
    };
    const std::vector<Referee>& Referees() const { return m_referees; }
    // The new referee of `kind` (1 chief, 2 assistant), at this desk.
    const Referee& AddReferee(const TablePerson& account, int16_t kind, int16_t watchNo,
                              ITableLink& link);
    Referee RemoveReferee(std::size_t index);
    // Index of the referee on `link`, or of the one with `personId`; −1 when none.
    int RefereeOf(const ITableLink& link) const;
    int RefereeNamed(uint32_t personId) const;

    // Every live connection: the players' first, then the watchers', then
    // the referees'.
    std::vector<ITableLink*> Links() const;

    protocol::CPerson_List_Server PersonList() const;
    protocol::CAvatar_List_Server AvatarList() const;
    protocol::CReferee_List_Server RefereeList() const;

    // "seat 1 (id 7 name)", for the log.
    QString Who(int seat) const;
    static QString NameOf(const TablePerson& person);

private:
    struct Seat {
        bool occupied = false;
        TablePerson person;
        ITableLink* link = nullptr;
    };
    Seat& At(int seat) { return m_seats[static_cast<std::size_t>(seat)]; }
    const Seat& At(int seat) const { return m_seats[static_cast<std::size_t>(seat)]; }

    uint16_t m_nDesk;
    Seat m_seats[2];
    std::vector<Watcher> m_watchers;
    std::vector<Referee> m_referees;
};

// The avatar file a person shows, under the avatar folder of every client:
// "m<headpicid>.gif" for men, "f<headpicid>.gif" for women (sex 0). A client
// without that file shows the default avatar of the person's sex.
std::string AvatarFileOf(const TablePerson& person);

} // namespace server
