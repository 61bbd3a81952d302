#pragma once
// The codes inside the table messages that both ends read: a person's state
// and the end flag (3002), how a start-up was broken off (3003), why a game
// ended (3026). The client's connection, the table server and the bot share
// them, so this header needs nothing but the standard library.

// The seat fields' codes live with every other seat conversion.
#include "game/protocol/SeatNumbers.h"

#include <cstdint>

namespace protocol {

// A person's state: the connection state of message 3002; AtSeat and Watcher
// are also the status of a person record in the person lists.
namespace PersonState {
inline constexpr int16_t InGame = 1; // a player of the game that runs: he may send game messages
inline constexpr int16_t Back = 2;   // a player back in a running game; a recovery message follows
inline constexpr int16_t Watching = 3;  // a watcher taken into the table
inline constexpr int16_t AtSeat = 4;    // a player at his seat while the other player is missing
inline constexpr int16_t Watcher = 5;   // a watcher; as a connection state, taken like Watching
inline constexpr int16_t AtSeatToo = 6; // taken like AtSeat
} // namespace PersonState

// The own player waits at his seat for the other player: the client watches
// that wait with a timer of its own.
constexpr bool IsWaitingAtSeat(int16_t state) {
    return state == PersonState::AtSeat || state == PersonState::AtSeatToo;
}

// The person has been taken in, as a player of the game that starts or as a
// watcher: the client's login is complete.
constexpr bool IsTakenIn(int16_t state) {
    return state == PersonState::InGame || state == PersonState::Watching ||
           state == PersonState::Watcher;
}

// The own player is in a running game: the client sends game messages.
constexpr bool IsInGame(int16_t state) {
    return state == PersonState::InGame || state == PersonState::Back;
}

// The end flag of message 3002: either ending value ends the game as a
// network failure, whoever the message is about.
namespace EndFlag {
inline constexpr int16_t None = 0;
inline constexpr int16_t NetworkFault = 1;
inline constexpr int16_t NetworkFaultToo = 2;
} // namespace EndFlag

constexpr bool EndsGame(int16_t endFlag) {
    return endFlag == EndFlag::NetworkFault || endFlag == EndFlag::NetworkFaultToo;
}

// The mode of message 3003.
namespace AbortMode {
inline constexpr int16_t StartupFailed = 0; // the table ends before its first game
inline constexpr int16_t Started = 1;       // both players are there; nothing more
inline constexpr int16_t Interrupted = 2;   // the own player's game waits for a recovery message
} // namespace AbortMode

// The kind of message 3003 with mode StartupFailed: who broke the start-up off.
namespace AbortKind {
inline constexpr int16_t PlayerLeft = -1;  // the named player left before the first game
inline constexpr int16_t NotConnected = 0; // (and any other kind) a player did not come in time
} // namespace AbortKind

// The reason of message 3026 from the server.
namespace GameEndReason {
inline constexpr int16_t Normal = 0;  // a player left between games
inline constexpr int16_t Forced = 1;  // a player left in the middle of a game
inline constexpr int16_t Dropped = 2; // a player's connection broke and he did not come back
inline constexpr int16_t Agreed = 3;  // a player left with the others' consent
inline constexpr int16_t TooPoor = 4;
inline constexpr int16_t LevelTooLow = 5;
inline constexpr int16_t ByAdministrator = 6;
inline constexpr int16_t Other = 7;
inline constexpr int16_t AllMatchGamesPlayed = 8;
inline constexpr int16_t ByReferee = 9;
inline constexpr int16_t OutsideMatchTime = 10;
inline constexpr int16_t RoundGamesPlayed = 11;
} // namespace GameEndReason

} // namespace protocol
