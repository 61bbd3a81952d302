// The seat map of one table: the own seat and desk, the persons' seats and
// the hall's layout, with no table, screen or connection around it.
#include "billiards/table/CSeatMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace billiards {
namespace {

using protocol::DeskLayout;
using protocol::Loc;
using protocol::Seat;
using protocol::ServerSeat;

// A watcher counts for the locs but is nobody's seat to find; with two desks
// per table the own seat goes to the server after the first desk's seats.
TEST(SeatMap, TheOwnViewAndTheServersNumbers) {
    const struct {
        const char* name;
        DeskLayout layout;
        int16_t desk, mine;
        std::vector<Seat> occupied, players;
        int16_t locOfOther, seatOfLoc1;
        int16_t serverDesk, serverSeat;
    } cases[] = {
        {"two players", {2, false}, 7, 0, {Seat(0), Seat(1)}, {Seat(0), Seat(1)}, 1, 1, 7, 0},
        {"from seat 1", {2, false}, 7, 1, {Seat(1), Seat(0)}, {Seat(0), Seat(1)}, 1, 0, 7, 1},
        {"alone", {2, false}, 7, 0, {Seat(0)}, {Seat(0)}, 0, -1, 7, 0},
        {"a watcher of the other seat",
         {2, false},
         7,
         1,
         {Seat(1), Seat(0)},
         {Seat(1)},
         1,
         -1,
         7,
         1},
        {"first desk of a pair",
         {2, true},
         6,
         1,
         {Seat(0), Seat(1)},
         {Seat(0), Seat(1)},
         1,
         0,
         3,
         1},
        {"second desk of a pair",
         {2, true},
         7,
         1,
         {Seat(0), Seat(1)},
         {Seat(0), Seat(1)},
         1,
         0,
         3,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CSeatMap map(c.layout, c.desk, Seat(c.mine), c.occupied, c.players);
        const Seat other(int16_t(1 - c.mine));
        EXPECT_EQ(map.MySeat(), Seat(c.mine));
        EXPECT_EQ(map.GetLocFromSeatNo(Seat(c.mine)), Loc(0));
        EXPECT_EQ(map.GetLocFromSeatNo(other), Loc(c.locOfOther));
        EXPECT_EQ(map.GetSeatNoFromLoc(Loc(0)), Seat(c.mine));
        EXPECT_EQ(map.GetSeatNoFromLoc(Loc(1)), Seat(c.seatOfLoc1));
        EXPECT_EQ(map.MyServerDesk(), c.serverDesk);
        EXPECT_EQ(map.MyServerSeat(), ServerSeat(c.serverSeat));
        // What the server names comes back as the hall's seat.
        EXPECT_EQ(map.LocalSeatOf(c.desk, map.MyServerSeat()), Seat(c.mine));
    }
}

// A loc off the table finds no seat, and the map says so, so that its user
// can tell a loc without a player from one that never was a loc.
TEST(SeatMap, LocsOffTheTable) {
    const CSeatMap map({2, false}, 0, Seat(0), {Seat(0), Seat(1)}, {Seat(0), Seat(1)});
    for (int16_t loc : {int16_t(-1), int16_t(2), int16_t(300)}) {
        SCOPED_TRACE(loc);
        EXPECT_FALSE(map.IsLocOnTable(Loc(loc)));
        EXPECT_TRUE(map.GetSeatNoFromLoc(Loc(loc)).IsNone());
    }
    EXPECT_TRUE(map.IsLocOnTable(Loc(1)));
}

} // namespace
} // namespace billiards
