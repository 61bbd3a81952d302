#pragma once
// The rooms of the lobby, as configured: each a number of tables.

#include <QString>
#include <vector>

namespace lobby {

struct CRoomConfig {
    int id = 0;
    QString name;
    int tables = 0;
    bool operator==(const CRoomConfig&) const = default;
};

// Two rooms of thirty tables, when the config names none.
std::vector<CRoomConfig> DefaultRooms();

} // namespace lobby
