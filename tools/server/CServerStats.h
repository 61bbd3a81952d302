#pragma once
// The server's running totals, counted by the tables and the connections
// and logged when the server shuts down.

#include <cstdint>

namespace server {

struct CServerStats {
    uint64_t connections = 0;
    uint64_t games = 0;
    uint64_t shotsJudged = 0;
    uint64_t reportDifferences = 0; // reports whose balls or values differ from the replay
    uint64_t reportsReplaced = 0;   // impossible reports judged from the replay instead
    uint64_t linksDropped = 0;      // connections closed for a protocol fault
};

} // namespace server
