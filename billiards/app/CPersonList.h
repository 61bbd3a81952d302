#pragma once
// The persons at the table as the hall hands them over: owned table person
// records in the order they were added, keyed by id. Records never move
// once added, so the own person and the table logic may hold on to them.

#include "lobby/LobbyRecords.h"
#include "lobby/TablePerson.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace billiards {

class CPersonList {
public:
    // Adds a record built from `per` unless a person with its id is listed
    // already (the listed record is kept as it is). Returns the new record,
    // or nullptr for a duplicate.
    TablePerson* AddPerson(const PERSON& per);
    // Adds a copy of a record the server described, unless its id is
    // listed; returns the new record or nullptr for a duplicate.
    TablePerson* AddRecord(const TablePerson& person);
    // Removes the person with this id; false when none is listed. Pointers
    // to other records stay valid.
    bool Remove(uint32_t id);

    // The last listed person with this user name (GBK); nullptr when none.
    TablePerson* FindLastByUserName(std::string_view userName) const;
    // The first listed person with this id; nullptr when none.
    TablePerson* FindFirstById(uint32_t id) const;
    // The first listed person at this seat with this status; with
    // `matchDesk` the desk must match too. Watchers carry the seat of the
    // player they watch, so the status tells them apart.
    TablePerson* FindAtPosition(int16_t deskno, int16_t seatno, int16_t status,
                                bool matchDesk) const;

    std::size_t size() const { return m_persons.size(); }
    bool empty() const { return m_persons.empty(); }
    const TablePerson& operator[](std::size_t i) const { return *m_persons[i]; }
    TablePerson& operator[](std::size_t i) { return *m_persons[i]; }
    void clear() { m_persons.clear(); }

private:
    std::vector<std::unique_ptr<TablePerson>> m_persons;
};

// The table's record of a person handed over by the hall: every field the
// two records share, texts cut to the smaller field and terminated, and any
// status but watching taken as playing.
TablePerson tablePersonFromLobby(const PERSON& per);

} // namespace billiards
