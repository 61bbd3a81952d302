#pragma once
// How the table's chat turns the player's lines into chat messages and the
// received ones back into lines: the speaker label, the cuts to what one line
// carries, the message type, and the format a received line is shown with.

#include "game/protocol/ChatLine.h"
#include "lobby/ChatTextFormat.h"
#include "lobby/TablePerson.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace billiards::chat {

// "nick(user)说" for a player; a watcher names the player he watches when
// that player is known ("nick(user[旁观<player>])说"), else "nick(user[旁观])说".
std::string SpeakerLabel(const TablePerson& me, const TablePerson* watchedPlayer);

// "label：typed": the typed text is cut first, then the whole line, each to
// what one chat line carries (whole GBK characters).
std::string ComposeText(std::string_view label, std::string_view typed);

// The chat message of one line: 3021 while a hand has been started (it
// counts as the connection's sign of life), else 3009.
protocol::CChat_Line ComposeLine(const TablePerson& me, uint16_t serverSeat,
                                 const CHAT_TEXT_FORMAT& format, std::string_view text,
                                 bool handStarted);

// Whether the message type is one of the chat lines.
bool IsChatLine(uint16_t type);

// The format a received line is shown with: its font, colour and styles, the
// sender's id first and zeros in the reserved bytes.
CHAT_TEXT_FORMAT ReceivedFormat(const protocol::CChat_Line& line);

} // namespace billiards::chat
