#pragma once
// What a table needs of the server that holds it: randomness for racks and
// keys, the replays of its shots, the accounts, the totals it counts into,
// word that it has ended and of every game it finished.

#include "game/referee/CRackJudge.h"

#include <cstdint>
#include <functional>

namespace server {

class CAccounts;
struct CServerStats;

// A finished game as the table's host hears of it: per seat, the person,
// how the game ended for him and its change of his score.
struct CFinishedGame {
    enum class Outcome { Win, Loss, Draw, Escape };
    uint16_t desk = 0;
    uint32_t persons[2] = {};
    Outcome outcomes[2] = {Outcome::Draw, Outcome::Draw};
    int32_t scores[2] = {};
};

class ITableHost {
public:
    virtual ~ITableHost() = default;
    virtual uint32_t Random() = 0;
    // Replays a shot wherever the host judges: `done` gets the result on
    // the table's thread, within the call or later, never after
    // CancelReplay() of the ticket returned.
    using ReplayDone = std::function<void(referee::JudgedReport)>;
    virtual uint64_t Replay(referee::ReplayJob job, ReplayDone done) = 0;
    virtual void CancelReplay(uint64_t ticket) = 0;
    virtual CAccounts& Accounts() = 0;
    virtual CServerStats& Counters() = 0;
    // The table at `desk` has ended; it goes once its connections are gone.
    virtual void TableEnded(uint16_t desk) = 0;
    // A game of the table is over; a host that reports no results ignores it.
    virtual void GameFinished(const CFinishedGame&) {}
};

} // namespace server
