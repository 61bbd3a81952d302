#pragma once
// The answer to `enter` in messages a hall takes in: one message holds at
// most 16 KB, and a room's state lists every person in it and every table,
// which in a full room is many times that. The room's message keeps what
// fits (tables first, then persons); the tables left out follow as `table`
// events and the persons as `presence` events, each with where he is: what
// a hall applies to its room as to any change, so that it ends up holding
// the whole room.

#include "game/lobbyproto/PlayerMessages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace lobby {

struct CRoomAnswer {
    lobbyproto::RoomState room;
    std::vector<lobbyproto::TableChanged> tables; // sent after the room, before the persons
    std::vector<lobbyproto::Presence> persons;
};

using WhereOf = std::function<std::optional<lobbyproto::Where>(uint32_t person)>;

// `room` split so that its message, with `seq`, encodes within `maxBytes`.
CRoomAnswer FitRoom(lobbyproto::RoomState room, std::optional<int64_t> seq, const WhereOf& whereOf,
                    int maxBytes);

} // namespace lobby
