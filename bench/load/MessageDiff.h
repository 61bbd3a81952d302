#pragma once
// What a load client received where the pilot's stream says otherwise, in
// one line: for the first few of a run, so that a disagreement can be told
// from its bytes (which field, how far off) and not only counted.

#include <QString>
#include <cstdint>
#include <span>

namespace load {

struct CMismatchPlace {
    int desk = 0;
    int role = 0;
    int game = 0;  // the table's game, from 0
    int index = 0; // the message in the role's stream, the rack being 0
};

// "desk 12 role 0 game 3 message 41 type 618: 1096 bytes as expected, 3
// differ from offset 200: want … got …", with the verdict's trailing fields
// decoded when the type is a verdict.
QString DescribeMismatch(const CMismatchPlace& place, uint16_t wantType,
                         std::span<const uint8_t> want, uint16_t gotType,
                         std::span<const uint8_t> got);

// A verdict that differs from the pilot's only in its status, which says
// "no input until the table is rebuilt": the server sends it when a
// connection came back to the running game (a newcomer, as the server
// sees him), and every desk then rebuilds the table. Not a replay that
// differs.
bool IsRebuildVerdict(uint16_t type, std::span<const uint8_t> want, std::span<const uint8_t> got);

} // namespace load
