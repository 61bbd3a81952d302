#pragma once
// The codes of one table: the stages of its games, the person states and
// game-end reasons it sends, and the ids of its timers.
//
// A table starts Waiting for its two players. Once both are there it runs a
// series of games until somebody leaves; then it has Ended and the server
// drops it once its connections are gone. Stages of one game:
//
//   Agreeing → Break → BreakFlight → Aim ⇄ Flight, BallInHand → … → Agreeing

#include <cstdint>

namespace server {

struct CTableCodes {
    enum class Stage : uint8_t {
        Waiting,
        Agreeing,
        Break,
        BreakFlight,
        Aim,
        Flight,
        BallInHand,
        Ended,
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

    // Person states of message 3002.
    static constexpr int16_t kStateInGame = 1;
    static constexpr int16_t kStateBack = 2;
    static constexpr int16_t kStateWatcher = 3;
    static constexpr int16_t kStateWaiting = 4;

    // Game-end reasons of message 3026.
    static constexpr int16_t kReasonNormal = 0;
    static constexpr int16_t kReasonForced = 1;
    static constexpr int16_t kReasonDropped = 2;
    static constexpr int16_t kReasonAgreed = 3;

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
