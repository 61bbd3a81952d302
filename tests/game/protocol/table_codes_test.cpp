#include "game/protocol/TableCodes.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

// How the client takes each connection state of 3002: waiting at the seat
// (its player watchdog runs), taken in (its login is complete), in a running
// game (it may send game messages). Unknown numbers are none of these.
TEST(TableCodes, PersonStatesAsTheClientTakesThem) {
    const struct {
        int16_t state;
        bool waiting, takenIn, inGame;
    } cases[] = {
        {0, false, false, false},
        {PersonState::InGame, false, true, true},
        {PersonState::Back, false, false, true},
        {PersonState::Watching, false, true, false},
        {PersonState::AtSeat, true, false, false},
        {PersonState::Watcher, false, true, false},
        {PersonState::AtSeatToo, true, false, false},
        {7, false, false, false},
        {-1, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWaitingAtSeat(c.state), c.waiting) << c.state;
        EXPECT_EQ(IsTakenIn(c.state), c.takenIn) << c.state;
        EXPECT_EQ(IsInGame(c.state), c.inGame) << c.state;
    }
}

TEST(TableCodes, OnlyTheTwoEndFlagsEndTheGame) {
    const struct {
        int16_t flag;
        bool ends;
    } cases[] = {{EndFlag::None, false},
                 {EndFlag::NetworkFault, true},
                 {EndFlag::NetworkFaultToo, true},
                 {3, false},
                 {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(EndsGame(c.flag), c.ends) << c.flag;
}

} // namespace
} // namespace protocol
