#include "desk/records/DeskStatus.h"

#include <gtest/gtest.h>

namespace desk {
namespace {

// The cue is aimed only in the two aiming statuses: not while the host waits,
// before the game, while a shot runs or while the cue ball is placed, and not
// for a number no status has.
TEST(DeskStatus, AimingIsTheBreakOrAShotInPlay) {
    const struct {
        int16_t status;
        bool aiming;
    } cases[] = {
        {DeskStatus::NoInput, false},
        {DeskStatus::BeforeGame, false},
        {DeskStatus::BreakAiming, true},
        {DeskStatus::BreakInFlight, false},
        {DeskStatus::Aiming, true},
        {DeskStatus::InFlight, false},
        {DeskStatus::BallInHand, false},
        {6, false},
        {-2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAiming(c.status), c.aiming) << c.status;
}

} // namespace
} // namespace desk
