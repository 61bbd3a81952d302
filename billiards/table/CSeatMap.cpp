/*
 * Forwards each seat question to the protocol seat functions with the layout's seat count, the own
 * desk and seat, and the stored lists. Locs are counted over occupied seats, but a loc is resolved
 * to a seat over player seats only. Because of this, the two directions need not invert each other
 * when an occupied seat holds no player.
 */
#include "billiards/table/CSeatMap.h"

#include <utility>

namespace billiards {

using namespace protocol;

CSeatMap::CSeatMap(const DeskLayout& layout, int16_t desk, Seat mine, std::vector<Seat> occupied,
                   std::vector<Seat> players)
    : m_layout(layout), m_nDesk(desk), m_mine(mine), m_occupied(std::move(occupied)),
      m_players(std::move(players)) {}

Loc CSeatMap::GetLocFromSeatNo(Seat seat) const {
    return LocOfSeat(m_mine, seat, m_layout.seatCount, m_occupied);
}

Seat CSeatMap::GetSeatNoFromLoc(Loc loc) const {
    return SeatOfLoc(loc, m_mine, m_layout.seatCount, m_players);
}

bool CSeatMap::IsLocOnTable(Loc loc) const {
    return protocol::IsLocOnTable(loc, m_layout.seatCount);
}

int16_t CSeatMap::ServerDeskOf(int16_t desk, Seat seat) const {
    return protocol::ServerDeskOf(m_layout, desk, seat);
}

ServerSeat CSeatMap::ServerSeatOf(int16_t desk, Seat seat) const {
    return protocol::ServerSeatOf(m_layout, desk, seat);
}

Seat CSeatMap::LocalSeatOf(int16_t desk, ServerSeat seat) const {
    return protocol::LocalSeatOf(m_layout, desk, seat);
}

} // namespace billiards
