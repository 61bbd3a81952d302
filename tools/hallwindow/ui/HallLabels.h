#pragma once
// The hall window's texts filled in: what a table, a seat, a person's
// figures, a room, an invitation and a chat line read as, on the screen and
// to a screen reader alike. Other people's text goes in as it came; the
// widgets show it as plain text.

#include "game/lobbyproto/Records.h"
#include "tools/hallwindow/core/CLobbyState.h"

#include <QString>

namespace hallwindow {

// "3 号桌"
QString tableLabel(int table);
// "1 号座位" for seat 0.
QString seatLabel(int seat);
// "3 号桌 1 号座位 空", "3 号桌 2 号座位 小明 等级 4"; `person` null with
// `taken`: someone the room did not name.
QString seatName(int table, int seat, const lobbyproto::Person* person, bool taken);
// What the middle of a table offers: "3 号桌 旁观 2 人旁观 私人桌"; without
// anyone seated or with watchers refused, no "旁观".
QString tableMiddleName(const lobbyproto::TableInfo& table);
// "等级 4 积分 1200 胜 10 负 3"
QString figuresText(const lobbyproto::Person& person);
QString roomLine(const lobbyproto::RoomInfo& room);
QString invitationText(const Invitation& invitation);
QString chatLineText(const ChatLine& line);
// "你正在 3 号桌" or "你正在旁观 3 号桌".
QString atTableText(const lobbyproto::SeatInfo& seat);

// A tool tip that shows `text` as typed: a tool tip that looks like markup
// would otherwise be read as markup.
QString plainToolTip(const QString& text);

// The first `max` characters of `text`, counted as the lobby counts them
// (code points), never splitting a surrogate pair.
QString capCharacters(const QString& text, int max);
// A chat line as the lobby takes it: control characters (a pasted tab or
// line break) become spaces, the ends are trimmed, at most kChatMax
// characters. Empty when nothing is left to say.
QString chatToSend(const QString& typed);

} // namespace hallwindow
