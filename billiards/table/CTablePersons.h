#pragma once
// The persons at the table: the own person, the players and watchers by
// seat, the referees, and the table messages that bring them, take them
// away or tell of them (the person list, arrivals, departures, going
// offline, the play-time notices).

#include "billiards/app/CTableSettings.h"
#include "game/protocol/PersonMessages.h"
#include "game/protocol/SeatNumbers.h"
#include "game/protocol/TableMessages.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace billiards {

class CQevPokePlayTableImp;
class ITableUi;

class CTablePersons {
public:
    CTablePersons(CQevPokePlayTableImp& table, CTableSettings& settings, ITableUi& ui)
        : m_table(table), m_settings(settings), m_ui(ui) {}
    CTablePersons(const CTablePersons&) = delete;
    CTablePersons& operator=(const CTablePersons&) = delete;

    // A person's names as the texts show them.
    static std::string_view Nick(const TablePerson& p);
    static std::string_view User(const TablePerson& p);

    TablePerson* Me() const { return m_settings.m_Me; }
    bool IsMe(uint32_t personId) const;
    TablePerson* PersonById(uint32_t id) const;
    TablePerson* PlayerAtSeat(protocol::Seat seat, int16_t state) const;
    // The desk is compared only with two desks per table outside review.
    TablePerson* PersonAt(int16_t desk, protocol::Seat seat, int16_t state) const;
    std::vector<const TablePerson*> Pointers() const;
    // The seats of every person, whatever his state, and the seats with a
    // player in them: what the seat map walks.
    std::vector<protocol::Seat> OccupiedSeats() const;
    std::vector<protocol::Seat> PlayerSeats() const;

    // The number of head icons loaded; every person received gets his head
    // picture number modulo it, so that it names a loaded icon.
    void SetHeadIconCount(int count) { m_nHeadIconCount = std::max(count, 0); }
    int HeadIconCount() const { return m_nHeadIconCount; }

    // ---- table messages -----------------------------------------------------
    void OnPersonLeave(uint32_t personId);
    void PersonOffline(uint32_t personId);
    void OnPersonList(const protocol::CPerson_List_Server& m);
    void OnWatcherArrive(const protocol::CWatcher_Arrive_Server& m);
    void OnRefereeList(const protocol::CReferee_List_Server& m);
    void OnRefereeArrive(const protocol::CReferee_Arrive_Server& m);
    void OnRefereeLeave(uint32_t refereeId);
    void OnPlayTime(const protocol::CPlay_Time_Server& m);

private:
    TablePerson* Upsert(const TablePerson& p);
    std::string WatcherText(const TablePerson& p, const char* kind) const;

    CQevPokePlayTableImp& m_table;
    CTableSettings& m_settings;
    ITableUi& m_ui;
    int m_nHeadIconCount = 0;
};

} // namespace billiards
