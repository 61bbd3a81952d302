#pragma once
// The codes of one table: the stages of its games and the ids of its timers.
// The person states and game-end reasons it sends are the protocol's
// (game/protocol/TableCodes.h).
//
// A table starts Waiting for its two players. Once both are there it runs a
// series of games until somebody leaves; then it has Ended and the server
// drops it once its connections are gone. Stages of one game:
//
//   Agreeing → Break → BreakFlight → Aim ⇄ Flight, BallInHand → … → Agreeing

#include "desk/records/DeskStatus.h"

#include <cstdint>

namespace server {

struct CTableCodes {
    // The stages of a running game are the desk status every client shows
    // in them, so that a stage and the status sent with it cannot part.
    enum class Stage : int16_t {
        Waiting = -2,
        Agreeing = desk::DeskStatus::BeforeGame,
        Break = desk::DeskStatus::BreakAiming,
        BreakFlight = desk::DeskStatus::BreakInFlight,
        Aim = desk::DeskStatus::Aiming,
        Flight = desk::DeskStatus::InFlight,
        BallInHand = desk::DeskStatus::BallInHand,
        Ended = 100,
    };
    static constexpr const char* StageName(Stage stage) {
        switch (stage) {
        case Stage::Waiting:
            return "waiting";
        case Stage::Agreeing:
            return "agreeing";
        case Stage::Break:
            return "break";
        case Stage::BreakFlight:
            return "break in flight";
        case Stage::Aim:
            return "aiming";
        case Stage::Flight:
            return "shot in flight";
        case Stage::BallInHand:
            return "ball in hand";
        case Stage::Ended:
            return "ended";
        }
        return "?";
    }

    enum TimerId : int {
        kStartupTimer = 1,
        kGraceTimer = 2, // + seat
        kTurnTimer = 4,
        kFlightTimer = 5,
        kExitAnswerTimer = 6,
        kPlayTimeTimer = 7, // + seat
    };
};

} // namespace server
