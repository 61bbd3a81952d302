#pragma once
// The table a lobby gave, turned into what the hall hands the program: the
// same options and PERSON records a generated table is made of, so that one
// call list serves both.

#include "game/lobbyproto/Records.h"
#include "lobby/TablePerson.h"
#include "tools/hall/CHallOptions.h"
#include "tools/hall/HallRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hall {

struct CLobbyTable {
    lobbyproto::SeatInfo seat;              // the lobby's answer to the sit, watch or open
    lobbyproto::Person me;                  // the own person as the sign-in gave him
    std::vector<std::uint32_t> seats{0, 0}; // who sits at the table as the lobby last said; 0: free
};

// A lobby person as an account: names (GBK) and figures. Games started are
// the wins, losses, draws and escapes together, escapes are the forced
// exits, so that the program's credit figure comes out of them; the lobby
// keeps no connection figures, so the disconnect rate shows none.
TablePerson lobbyAccount(const lobbyproto::Person& person);

// Sets the table fields of `o` (server, own id, desk, seat, watch style,
// room) and the persons from `table`: the own person first, then the
// players at their seats, then the watchers (whose watched seat the lobby
// does not say), at most kMaxPersons. Refuses a table the program cannot
// be handed: a desk beyond its desk number, a host longer than its field.
bool TakeLobbyTable(const CLobbyTable& table, CHallOptions& o, std::vector<CPersonRecord>& persons,
                    std::string& error);

} // namespace hall
