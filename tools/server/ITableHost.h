#pragma once
// What a table needs of the server that holds it: randomness for racks and
// keys, the simulation engine its replays run on, the accounts, the totals
// it counts into, and word that it has ended.

#include <cstdint>

namespace desk {
class CShotEngine;
}

namespace server {

class CAccounts;
struct CServerStats;

class ITableHost {
public:
    virtual ~ITableHost() = default;
    virtual uint32_t Random() = 0;
    virtual desk::CShotEngine& Engine() = 0;
    virtual CAccounts& Accounts() = 0;
    virtual CServerStats& Counters() = 0;
    // The table has ended; it goes once its connections are gone.
    virtual void TableEnded() = 0;
};

} // namespace server
