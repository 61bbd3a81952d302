#pragma once
// The seats of one table as the own person sees them: the hall's seats, the
// locs of the local view and the server's seats. The table makes one from
// its person list whenever it asks, so the map never holds seats of persons
// who have left since; it does no I/O and knows nothing of the screen.

#include "game/protocol/SeatNumbers.h"

#include <cstdint>
#include <vector>

namespace billiards {

class CSeatMap {
public:
    // `occupied`: the seat of every person at the table, whatever his state;
    // `players`: the seats with a player in them. `desk` and `mine` are the
    // own hall desk and seat (for a watcher, the watched seat).
    CSeatMap(const protocol::DeskLayout& layout, int16_t desk, protocol::Seat mine,
             std::vector<protocol::Seat> occupied, std::vector<protocol::Seat> players);

    const protocol::DeskLayout& Layout() const { return m_layout; }
    protocol::Seat MySeat() const { return m_mine; }

    // 0 for the own seat; else the number of occupied seats (any state)
    // walked after the own seat up to `seat`.
    protocol::Loc GetLocFromSeatNo(protocol::Seat seat) const;
    // The loc-th seat after the own seat with a player in it; None when
    // none, and for a loc that is not on the table (IsLocOnTable).
    protocol::Seat GetSeatNoFromLoc(protocol::Loc loc) const;
    bool IsLocOnTable(protocol::Loc loc) const;

    // Two hall desks 2n and 2n + 1 form one server desk n with twice the seats.
    int16_t ServerDeskOf(int16_t desk, protocol::Seat seat) const;
    protocol::ServerSeat ServerSeatOf(int16_t desk, protocol::Seat seat) const;
    protocol::Seat LocalSeatOf(int16_t desk, protocol::ServerSeat seat) const;
    // The own desk and seat as the server numbers them.
    int16_t MyServerDesk() const { return ServerDeskOf(m_nDesk, m_mine); }
    protocol::ServerSeat MyServerSeat() const { return ServerSeatOf(m_nDesk, m_mine); }

private:
    protocol::DeskLayout m_layout;
    int16_t m_nDesk;
    protocol::Seat m_mine;
    std::vector<protocol::Seat> m_occupied;
    std::vector<protocol::Seat> m_players;
};

} // namespace billiards
