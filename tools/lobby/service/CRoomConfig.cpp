/*
 * Builds the room list used when the config names none.
 */
#include "tools/lobby/service/CRoomConfig.h"

namespace lobby {

std::vector<CRoomConfig> DefaultRooms() {
    return {{1, QStringLiteral("新手球房"), 30}, {2, QStringLiteral("高手球房"), 30}};
}

} // namespace lobby
