#pragma once
// A table as one desk sees it, followed from the server's messages alone:
// the position, whose turn it is and what the desk may do, the chances, the
// groups, the scores and whether the desk waits to be brought back. Every
// shot it is shown is stepped with the desk's core from the position it
// holds, so that a run shows whether all desks agree with the verdict to the
// bit. The owner sends; this only follows.

#include "desk/physics/CShotEngine.h"
#include "desk/records/DeskStatus.h"
#include "game/protocol/BilliardsMessages.h"
#include "game/referee/CEightBallReferee.h"
#include "game/referee/ShotReplay.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tableview {

// What the table looks like from one desk.
struct CTableView {
    int mySeat = 0; // the watched seat for a watcher
    bool watcher = false;
    int16_t deskStatus = desk::DeskStatus::BeforeGame;
    int turnSeat = referee::kNoSeat;
    int chances = 0;
    int myGroup = desk::kOpenTable;
    int solidsSeat = referee::kNoSeat;
    int stripesSeat = referee::kNoSeat;
    bool agreed[2] = {};
    int16_t scores[2] = {};
    bool gameStarted = false;
    bool handInProgress = false;
    bool interrupted = false;
    bool ended = false;
    referee::CTablePosition position;

    int GroupOfSeat(int seat) const { return referee::GroupOfSeat(seat, solidsSeat, stripesSeat); }
    bool MyTurn() const { return !watcher && turnSeat == mySeat; }
};

// One shot seen by this desk: its own simulation against the verdict.
struct CShotCheck {
    int shooter = referee::kNoSeat;
    bool own = false;
    bool identical = false;
    // Replayed from a recovery message, whose rebuilt table may step the
    // shot differently from the desks that saw it live: not compared.
    bool recovered = false;
    int steps = 0;
    int nextSeat = referee::kNoSeat; // who plays next by the verdict (kNoSeat: nobody)
};

// What a message meant besides the view it left: what the owner may have to
// act on.
struct CTakeResult {
    // A billiards message while the desk waits for its recovery message:
    // it would be played onto a position the desk does not have.
    bool skipped = false;
    bool turnMayChange = false;   // whose turn it is, or what the desk may do
    bool rebuilt = false;         // a recovery message brought the desk back
    bool crossed = false;         // a position message crossed the own shot and was left aside
    bool ownShotReplayed = false; // the rebuilt shot in flight is the own: the owner reports it
    std::optional<CShotCheck> checked; // the verdict of a shot this desk stepped
};

class CTableMirror {
public:
    // The desk of the person `personId` at `seat`, or watching it.
    CTableMirror(uint32_t personId, int seat, bool watcher);

    CTakeResult Take(uint16_t type, std::span<const uint8_t> body);

    const CTableView& View() const { return m_view; }
    // The shot stepped and awaiting its verdict, if any.
    const desk::ShotOutcome* Pending() const { return m_pending ? &m_pending->outcome : nullptr; }

    // The own desk strikes now from the table it holds: the outcome its
    // report carries. The server's echo of the strike is not stepped again.
    const desk::ShotOutcome& Strike(const desk::Strike& strike, bool isBreak);
    // The own desk placed the cue ball: no input until the server's echo.
    void Placed() { m_view.deskStatus = desk::DeskStatus::NoInput; }
    // The own desk agreed to start the game.
    void Agreed();
    // The table is over for this desk.
    void End() { m_view.ended = true; }

private:
    void TakeTable(uint16_t type, std::span<const uint8_t> body);
    void TakeBilliards(uint16_t type, std::span<const uint8_t> body, CTakeResult& result);
    void OnStrikeEcho(uint16_t seat, int16_t status, const desk::Strike& strike);
    void OnVerdict(const protocol::SphereArray& balls, int seat, int chances, int16_t status,
                   CTakeResult& result);
    void OnRecovery(const protocol::CRecoverHead& head, int16_t status, int chances,
                    std::optional<int> solids, std::optional<int> stripes,
                    const protocol::CRecoverShot* shot, CTakeResult& result);
    void Simulate(int shooter, const desk::Strike& strike, bool recovered);
    void SetGroups(int solids, int stripes);

    uint32_t m_nPersonId;
    CTableView m_view;
    desk::CShotEngine m_engine;

    // The shot in flight: simulated when it was struck.
    struct PendingShot {
        int shooter = referee::kNoSeat;
        bool own = false;
        bool recovered = false;
        desk::ShotOutcome outcome;
    };
    std::optional<PendingShot> m_pending;
    bool m_bOwnStrike = false; // our own strike's echo is still to come
};

} // namespace tableview
