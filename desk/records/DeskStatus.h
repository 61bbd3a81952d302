#pragma once
// The desk status: which input a desk takes and what it shows. The host sets
// it on the control, and the table server's verdicts carry it to every client
// of a table, so the desk, the referee, the server and the bot read the same
// numbers.

#include <cstdint>

namespace desk {

namespace DeskStatus {
inline constexpr int16_t NoInput = -1;      // set by the host while it waits for the server
inline constexpr int16_t BeforeGame = 0;    // the start button is shown
inline constexpr int16_t BreakAiming = 1;   // aiming the break
inline constexpr int16_t BreakInFlight = 2; // the break shot runs
inline constexpr int16_t Aiming = 3;        // aiming in play
inline constexpr int16_t InFlight = 4;      // a shot in play runs
inline constexpr int16_t BallInHand = 5;    // placing the cue ball
} // namespace DeskStatus

// The player to move aims the cue: at the break or in play.
constexpr bool IsAiming(int16_t status) {
    return status == DeskStatus::BreakAiming || status == DeskStatus::Aiming;
}

} // namespace desk
