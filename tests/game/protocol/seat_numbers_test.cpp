// The seat numbers and their conversions: hall seats to server seats and
// back, the locs of the local view, and the seat fields of the messages.
#include "game/protocol/SeatNumbers.h"

#include <gtest/gtest.h>

#include <vector>

namespace protocol {
namespace {

// A seat field names seat 0 or 1; anything else (0xFFFF for the groups of an
// open table, or a seat this table does not have) is no seat, and no seat
// goes out as 0xFFFF.
TEST(SeatNumbers, TwoSeatFields) {
    const struct {
        uint16_t wire;
        int seat;
    } fromWire[] = {{0, 0}, {1, 1}, {2, -1}, {0x7FFF, -1}, {kNoSeatWire, -1}};
    for (const auto& c : fromWire)
        EXPECT_EQ(SeatFromWire(c.wire), c.seat) << c.wire;

    const struct {
        int seat;
        uint16_t wire;
    } toWire[] = {{0, 0}, {1, 1}, {-1, kNoSeatWire}, {2, kNoSeatWire}, {65535, kNoSeatWire}};
    for (const auto& c : toWire)
        EXPECT_EQ(SeatToWire(c.seat), c.wire) << c.seat;
}

// The client's seat fields carry the hall seat unchanged, and no seat both
// ways as 0xFFFF.
TEST(SeatNumbers, HallSeatFields) {
    const struct {
        int16_t seat;
        uint16_t wire;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {-1, kNoSeatWire}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seat);
        EXPECT_EQ(WireOf(Seat(c.seat)), WireSeat(c.wire));
        EXPECT_EQ(SeatOf(WireSeat(c.wire)), Seat(c.seat));
    }
    EXPECT_TRUE(SeatOf(WireSeat::None()).IsNone());
    EXPECT_EQ(WireOf(Seat::None()).value, kNoSeatWire);
}

// Two hall desks 2n and 2n + 1 form server desk n; the second desk's seats
// follow the first's. A desk or seat below 0 has no server desk or seat.
TEST(SeatNumbers, ServerDesksAndSeats) {
    const struct {
        bool dbl;
        int16_t desk, seat;
        int16_t serverDesk, serverSeat, localSeat;
    } cases[] = {
        {false, 5, 1, 5, 1, 1}, {true, 4, 1, 2, 1, 1},     {true, 5, 1, 2, 3, 1},
        {true, 5, 3, 2, 5, 1},  {true, -1, 1, -1, -1, -1}, {true, 5, -1, -1, -1, -1},
        {false, 5, 3, 5, 3, 3}, {true, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dbl << " " << c.desk << " " << c.seat);
        const DeskLayout layout{2, c.dbl};
        EXPECT_EQ(ServerDeskOf(layout, c.desk, Seat(c.seat)), c.serverDesk);
        EXPECT_EQ(ServerSeatOf(layout, c.desk, Seat(c.seat)), ServerSeat(c.serverSeat));
        // The server seat read back: the seat's own number as the server sends it.
        EXPECT_EQ(LocalSeatOf(layout, c.desk, ServerSeat(c.seat)), Seat(c.localSeat));
    }
    // Server seat and back again is the hall seat.
    const DeskLayout dbl{2, true};
    for (int16_t desk : {int16_t(4), int16_t(5)})
        for (int16_t seat : {int16_t(0), int16_t(1)})
            EXPECT_EQ(LocalSeatOf(dbl, desk, ServerSeatOf(dbl, desk, Seat(seat))), Seat(seat));
}

// The own seat is loc 0; another seat's loc counts the occupied seats from
// the own seat on; the loc-th seat with a player is found the other way.
TEST(SeatNumbers, LocsOfSeats) {
    const struct {
        const char* name;
        int count;
        int16_t mine;
        std::vector<Seat> occupied; // any state: watchers count for the loc
        std::vector<Seat> players;
        int16_t seat, loc;          // LocOfSeat(seat) == loc
        int16_t findLoc, foundSeat; // SeatOfLoc(findLoc) == foundSeat
    } cases[] = {
        {"two seats, both taken", 2, 0, {Seat(0), Seat(1)}, {Seat(0), Seat(1)}, 1, 1, 1, 1},
        {"from seat 1", 2, 1, {Seat(0), Seat(1)}, {Seat(0), Seat(1)}, 0, 1, 1, 0},
        {"own seat", 2, 1, {Seat(0), Seat(1)}, {Seat(0), Seat(1)}, 1, 0, 0, 1},
        {"nobody at the other seat", 2, 0, {Seat(0)}, {Seat(0)}, 1, 0, 1, -1},
        {"a watcher of the other seat", 2, 1, {Seat(0), Seat(1)}, {Seat(1)}, 0, 1, 1, -1},
        {"four seats, one gap",
         4,
         1,
         {Seat(1), Seat(3), Seat(0)},
         {Seat(1), Seat(3), Seat(0)},
         0,
         2,
         2,
         0},
        {"four seats, the first after the gap",
         4,
         1,
         {Seat(1), Seat(3)},
         {Seat(1), Seat(3)},
         3,
         1,
         1,
         3},
        {"one seat", 1, 0, {Seat(0)}, {Seat(0)}, 1, 0, 0, 0},
        {"no seats", 0, 0, {Seat(0)}, {Seat(0)}, 1, 0, 0, -1},
        {"loc past the table", 2, 0, {Seat(0), Seat(1)}, {Seat(0), Seat(1)}, 1, 1, 2, -1},
        {"loc below 0", 2, 0, {Seat(0), Seat(1)}, {Seat(0), Seat(1)}, 1, 1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocOfSeat(Seat(c.mine), Seat(c.seat), c.count, c.occupied), Loc(c.loc));
        EXPECT_EQ(SeatOfLoc(Loc(c.findLoc), Seat(c.mine), c.count, c.players), Seat(c.foundSeat));
        EXPECT_EQ(IsLocOnTable(Loc(c.findLoc), c.count), c.findLoc >= 0 && c.findLoc < c.count);
    }
}

// The types keep their none apart from every real number, and default to it.
TEST(SeatNumbers, NoneIsTheDefault) {
    EXPECT_TRUE(Seat().IsNone());
    EXPECT_TRUE(Loc().IsNone());
    EXPECT_TRUE(ServerSeat().IsNone());
    EXPECT_TRUE(WireSeat().IsNone());
    EXPECT_FALSE(Seat(0).IsNone());
    EXPECT_EQ(Loc::None().value, -1);
    EXPECT_EQ(WireSeat::None().value, 0xFFFF);
    EXPECT_LT(Seat(0), Seat(1));
}

} // namespace
} // namespace protocol
