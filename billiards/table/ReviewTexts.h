#pragma once
// The texts of a reviewed game, in GBK: the list of a hand's steps on the
// review board and the notice of a record that cannot be shown.

#include "game/gamerecord/GameRecord.h"

#include <string>
#include <vector>

namespace billiards::review {

// 第 %d 局, with the hand counted from 1.
std::string HandTitle(std::size_t hand);
// One row per event of the hand: a shot with its number, the shooter's
// nickname, fair or foul and the balls it pocketed; a placement, a time-out
// or a rebuilt table with whose turn it was.
std::vector<std::string> StepRows(const gamerecord::GameRecord& record, std::size_t hand);
// 无法打开录像: <file> (<reason>): the path as the program was given it, as
// plain text; the reason is the reader's (ASCII).
std::string CannotOpen(const std::string& file, const std::string& reason);
// The nickname (GBK) of the player at `seat`; 座位 n when the record has none.
std::string PlayerName(const gamerecord::GameRecord& record, int seat);

} // namespace billiards::review
