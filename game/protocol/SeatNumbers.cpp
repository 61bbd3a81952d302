/*
 * Converts seat numbers in two ways. Hall seats map to server desks and seats and back through a
 * DeskLayout. Hall seats map to locs and back by walking the seats after the own seat in a circle
 * of seatCount, counting only the seats in the given list. A negative desk or seat maps to none.
 */
#include "game/protocol/SeatNumbers.h"

#include <algorithm>

namespace protocol {

int16_t ServerDeskOf(const DeskLayout& layout, int16_t desk, Seat seat) {
    if (desk < 0 || seat.value < 0)
        return -1;
    // With double desks, hall desks 4 and 5 both give server desk 2.
    return layout.doubleDesk ? int16_t(desk / 2) : desk;
}

ServerSeat ServerSeatOf(const DeskLayout& layout, int16_t desk, Seat seat) {
    if (desk < 0 || seat.value < 0)
        return ServerSeat::None();
    // Example: with seatCount 2, desk 5 and seat 1 give server seat 3, and LocalSeatOf turns 3
    // back into 1.
    return ServerSeat(layout.doubleDesk && desk % 2 == 1 ? int16_t(seat.value + layout.seatCount)
                                                         : seat.value);
}

Seat LocalSeatOf(const DeskLayout& layout, int16_t desk, ServerSeat seat) {
    if (desk < 0 || seat.value < 0)
        return Seat::None();
    return Seat(layout.doubleDesk && seat.value >= layout.seatCount
                    ? int16_t(seat.value - layout.seatCount)
                    : seat.value);
}

Loc LocOfSeat(Seat mine, Seat seat, int seatCount, std::span<const Seat> occupied) {
    const int count = seatCount;
    if (seat == mine || count <= 0)
        return Loc(0);
    int16_t loc = 0;
    for (int step = 1; step < count; ++step) {
        // Adding count before the second modulo keeps the index non-negative. Example: mine 2,
        // count 4, occupied {0, 3} and seat 0 walk 3, then 0, and give loc 2.
        const int s = ((mine.value + step) % count + count) % count;
        if (std::find(occupied.begin(), occupied.end(), Seat(int16_t(s))) != occupied.end())
            ++loc;
        if (s == seat.value)
            break;
    }
    return Loc(loc);
}

bool IsLocOnTable(Loc loc, int seatCount) {
    return loc.value >= 0 && loc.value < seatCount;
}

Seat SeatOfLoc(Loc loc, Seat mine, int seatCount, std::span<const Seat> players) {
    const int count = seatCount;
    if (!IsLocOnTable(loc, count))
        return Seat::None();
    if (loc.value == 0)
        return mine;
    if (count < 2)
        return Seat::None();
    int found = 0;
    for (int step = 1; step < count; ++step) {
        const auto s = Seat(int16_t(((mine.value + step) % count + count) % count));
        // ++found runs only for seats in players: with mine 2, count 4 and players {0, 3}, loc 2
        // returns seat 0.
        if (std::find(players.begin(), players.end(), s) != players.end() && ++found == loc.value)
            return s;
    }
    return Seat::None();
}

} // namespace protocol
