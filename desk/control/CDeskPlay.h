#pragma once
// The course of play as the host reports it: a new game, the racks, the
// turn handed to a player, the other desk's cue, strike and placements by
// hand, the turns given up, the verdicts on shots and the score list at a
// game's end, each with the prompt it brings.

#include "desk/control/DeskState.h"

#include <span>

namespace platform {
class CWindowTimers;
}

namespace desk::control {

class CDeskShot;
class CDeskTurns;
class CDeskView;
class CEventSinks;

class CDeskPlay {
public:
    CDeskPlay(DeskState& desk, CDeskView& view, CDeskTurns& turns, CDeskShot& shot,
              CEventSinks& sinks, platform::CWindowTimers& timers);

    void StartGame();
    void PlaceRack(int loc, SphereRecordSpan info, bool recover);
    void StartChoice(int16_t loc);
    void SetMyColor(int16_t color);
    void ShowScoreList(int16_t winloc, int count, std::span<const CScoreListItem> items);

    // The other desk's actions.
    void TurnCue(int16_t loc, int32_t arc);
    void ReplayStrike(int32_t arc, int32_t speed, int32_t z);
    void BallMoving(int32_t x, int32_t y);
    void BallMoved(int16_t loc, int32_t x, int32_t y);
    void GaveUp(int16_t loc_guo, int16_t loc_next, int16_t num);
    void TimedOut(int16_t loc_guo, int16_t loc_next, int16_t num);

    // The verdict on a shot: the balls as the server has them and whose turn
    // comes with how many chances.
    void ApplyShotResult(int loc, int gan_num, SphereRecordSpan info, int iserror);
    void ApplyShotResultWithStatus(int loc, int gan_num, SphereRecordSpan info, int iserror,
                                   int16_t status);

private:
    DeskState& m_desk;
    CDeskView& m_view;
    CDeskTurns& m_turns;
    CDeskShot& m_shot;
    CEventSinks& m_sinks;
    platform::CWindowTimers& m_timers;
};

} // namespace desk::control
