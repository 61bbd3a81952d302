#pragma once
// The sizes every side of the lobby checks: one place, so that the lobby, the
// table servers and the halls refuse the same things.

#include <cstdint>

namespace lobbyproto {

inline constexpr int kMaxMessageBytes = 16384; // one text frame
inline constexpr int kRefusalsBeforeClose = 5; // refused messages on one connection
inline constexpr int kUserMin = 3, kUserMax = 20;
inline constexpr int kNickMin = 1, kNickMax = 16;
inline constexpr int kNickGbkBytes = 33; // the person record's field less its terminator
inline constexpr int kPasswordMinBytes = 8, kPasswordMaxBytes = 128;
inline constexpr int kTablePasswordMax = 32;
inline constexpr int kChatMax = 200;
inline constexpr int kInviteMax = 16;
inline constexpr int kPersonListMax = 1000;
// Watchers at one table: the answer to a seat names every person at the
// table, and it must stay one message a hall takes in, whoever they are.
inline constexpr int kTableWatchersMax = 60;
inline constexpr int kTableListMax = 500;
inline constexpr int kRoomListMax = 99;
inline constexpr int kHostMax = 255;
inline constexpr int kServerNameMax = 64;
inline constexpr int kResultIdMax = 64;
inline constexpr int kHeadMax = 999;
inline constexpr int kLevelMax = 99;
inline constexpr int kTableMax = 999;
inline constexpr int kRoomMax = 99;
inline constexpr int kBotLevelMin = 1, kBotLevelMax = 5;
inline constexpr int kTokenBytes = 32;      // nonces and grant ids: 64 hex digits
inline constexpr int kDeskListMax = 1000;   // desks in use named by one registration
inline constexpr int kDeskPersonsMax = 300; // persons named at one desk (the seats first)

} // namespace lobbyproto
