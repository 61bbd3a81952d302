#pragma once
// What the person list tells about a person: its column titles, and the
// lines of the person information menu with their command ids (credit and
// disconnect rate worked out from the record's counters).

#include "lobby/TablePerson.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace billiards::persons {

// The commands the list offers; choosing either does nothing here.
inline constexpr int kFriendCommand = 50001;
inline constexpr int kDislikeCommand = 50002;
// The menu's items.
inline constexpr int kMagicItem = 50001;
inline constexpr int kStatusItem = 51003;
inline constexpr int kPlaceItem = 51503;
inline constexpr int kScoreItem = 52003;
inline constexpr int kCreditItem = 53003;
inline constexpr int kSchoolItem = 54003;
inline constexpr int kIdentityItem = 55003;

// The eight column titles (GBK), column index = position.
const std::array<std::string, 8>& ColumnTitles();

// (started games − forced exits) × 100 / started games; 0 without a game.
int64_t Credit(const TablePerson& person);
// breaks × 100 / connections; 0 without a connection.
int64_t DisconnectRate(const TablePerson& person);

struct MenuLine {
    int id;
    std::string text; // GBK; empty for a status without a line
    bool operator==(const MenuLine&) const = default;
};

// The person information menu in order: magic action, status, place, score,
// credit, school and level, identity.
std::vector<MenuLine> InfoMenu(const TablePerson& person);

} // namespace billiards::persons
