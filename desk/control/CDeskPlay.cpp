// The course of play as the host reports it: new games and racks, turns
// handed over, the other desk's cue and placements, the verdicts on shots
// and the score list at a game's end.
#include "desk/control/CDeskPlay.h"

#include "desk/control/CDeskInput.h"
#include "desk/control/CDeskShot.h"
#include "desk/control/CDeskTurns.h"
#include "desk/control/CDeskView.h"
#include "desk/control/CEventSinks.h"
#include "desk/control/Prompts.h"
#include "desk/model/SphereRecords.h"
#include "desk/model/Units.h"
#include "platform/timers/CWindowTimers.h"

#include <algorithm>
#include <cstring>

namespace desk::control {

namespace {

// The host hands the rows in its own order (one per seat) and the local
// side by name: the row that carries loc 0's name, when only one does.
int ownRow(const SceneScoreList& list, std::string_view own) {
    if (own.empty())
        return -1;
    int found = -1;
    for (int n = 0; n < list.rowCount; ++n) {
        const char* name = list.rows[static_cast<std::size_t>(n)].m_szNickname;
        if (own != std::string_view(name, strnlen(name, sizeof(CScoreListItem::m_szNickname))))
            continue;
        if (found >= 0)
            return -1;
        found = n;
    }
    return found;
}

} // namespace

CDeskPlay::CDeskPlay(DeskState& desk, CDeskView& view, CDeskTurns& turns, CDeskShot& shot,
                     CEventSinks& sinks, platform::CWindowTimers& timers)
    : m_desk(desk), m_view(view), m_turns(turns), m_shot(shot), m_sinks(sinks), m_timers(timers) {}

// ---- game and rack ----------------------------------------------------------------

void CDeskPlay::StartGame() {
    m_shot.CancelShot();
    m_desk.m_nStatus = DeskStatus::BeforeGame;
    if (m_desk.m_engine)
        m_desk.m_engine->RemoveAllFromPlay();
    m_desk.m_bCueBallShown = false;
    m_desk.m_cue.shown = false;
    m_desk.m_nMyGroup = kOpenTable;
    m_desk.m_pendingGroup.reset();
    if (m_desk.m_engine)
        m_desk.m_engine->SetMyGroup(kOpenTable);
    m_desk.m_players.ClearReady();
    m_view.Render();
}

void CDeskPlay::PlaceRack(int loc, SphereRecordSpan info, bool recover) {
    const auto records = firstSphereRecords(info);
    if (!m_desk.m_engine || !records)
        return;
    m_shot.CancelShot();
    // Every ball takes the start orientation and the world is built anew,
    // so every body starts enabled.
    m_desk.m_engine->PlaceRack(*records);
    if (!recover)
        m_desk.m_players.GiveTurnChances(loc, 1);
    m_view.ShowAimAidsFor(loc);
    m_view.SetBanner(m_desk.m_nStatus == DeskStatus::BallInHand
                         ? prompts::placeCueBall(m_desk.NameOf(loc))
                         : prompts::playShot(m_desk.NameOf(loc)));
    m_desk.m_bCueBallShown = (*records)[kCueBall].m_nStatus != kPocketedThisShot;
    m_desk.m_bCueBallByHand = false;
    m_view.ResetSpin();
    m_view.ReplaceCue();
    m_view.Render();
    // The score list of the last game goes with the frame after this one.
    m_desk.m_scoreList.shown = false;
}

void CDeskPlay::StartChoice(int16_t loc) {
    if (m_desk.m_nStatus == DeskStatus::BallInHand) {
        m_desk.m_cue.shown = false;
        m_view.HideAimAids();
        m_desk.m_bCueBallShown = false;
    } else {
        m_view.ShowAimAidsFor(loc);
        m_view.ReplaceCue();
    }
    m_turns.StartTurn(loc);
    m_view.Render();
}

void CDeskPlay::SetMyColor(int16_t color) {
    m_desk.m_nMyGroup = normalGroup(color);
    // The shot being stepped keeps the group it was struck with.
    if (m_desk.m_bShotRunning)
        m_desk.m_pendingGroup = m_desk.m_nMyGroup;
    else if (m_desk.m_engine)
        m_desk.m_engine->SetMyGroup(m_desk.m_nMyGroup);
    m_view.SetBanner(prompts::myGroup(color));
    m_view.Render();
}

void CDeskPlay::ShowScoreList(int16_t winloc, int count, std::span<const CScoreListItem> items) {
    const std::size_t rows =
        std::min<std::size_t>({static_cast<std::size_t>(std::max(count, 0)),
                               items.data() ? items.size() : 0, m_desk.m_scoreList.rows.size()});
    m_desk.m_scoreList = {};
    for (std::size_t i = 0; i < rows; ++i) {
        CScoreListItem row = items[i];
        row.m_szNickname[sizeof(row.m_szNickname) - 1] = '\0';
        m_desk.m_scoreList.rows[i] = row;
    }
    m_desk.m_scoreList.rowCount = static_cast<int>(rows);
    m_desk.m_scoreList.shown = true;
    m_desk.m_scoreList.ownRow = ownRow(m_desk.m_scoreList, m_desk.NameOf(0));
    // A watcher's loc 0 is the seat he watches, not himself.
    if (winloc == 0 && !m_desk.m_bWatching)
        m_desk.m_scoreList.verdict = prompts::youWon();
    else if (CPlayers::IsLoc(winloc) && !m_desk.NameOf(winloc).empty())
        m_desk.m_scoreList.verdict = prompts::playerWon(m_desk.NameOf(winloc));
    if (CPlayers::IsLoc(winloc))
        m_desk.m_players.SetScore(winloc, m_desk.m_players.Entry(winloc).m_nScore + 1);
    m_desk.PlaySound(sound::Effect::GameOver);
    if (m_desk.m_engine) {
        m_shot.CancelShot();
        m_desk.m_engine->GatherAtCentre();
        m_desk.m_bCueBallShown = true;
        m_desk.m_bCueBallByHand = false;
    }
    m_view.Render();
}

// ---- the other desk's actions ----------------------------------------------------------

void CDeskPlay::TurnCue(int16_t loc, int32_t arc) {
    if (!m_desk.m_engine)
        return;
    m_desk.m_nCueArc = arc;
    m_view.ReplaceCue();
    m_view.Render();
    m_view.ShowAimAidsFor(loc);
}

void CDeskPlay::ReplayStrike(int32_t arc, int32_t speed, int32_t z) {
    if (!m_sinks.Fire([](_IDeskEvents& s) { s.StartCrash(); }))
        return;
    m_turns.StopTurn();
    m_view.Render();
    if (!m_desk.m_engine)
        return;
    m_desk.m_nCueArc = arc;
    m_desk.m_power.power = speed;
    m_desk.m_nTip = z;
    m_shot.Strike(arc, speed, CDeskShot::ShotOrigin::Replayed);
}

void CDeskPlay::BallMoving(int32_t x, int32_t y) {
    if (!m_desk.m_engine)
        return;
    m_shot.CancelShot();
    m_desk.m_engine->PlaceCueBall(fromInterface(x), fromInterface(y), false);
    m_desk.m_bCueBallShown = true;
    m_desk.m_bCueBallByHand = true;
    m_desk.m_cue.shown = false;
    m_view.HideAimAids();
    m_view.Render();
}

void CDeskPlay::BallMoved(int16_t loc, int32_t x, int32_t y) {
    if (!m_desk.m_engine)
        return;
    m_shot.CancelShot();
    m_turns.StopTurn();
    m_desk.m_engine->PlaceCueBall(fromInterface(x), fromInterface(y), true);
    m_desk.m_bCueBallShown = true;
    m_desk.m_bCueBallByHand = true;
    m_view.ReplaceCue();
    if (loc == 0)
        m_view.ShowAimAidsFor(0);
    const int chances = CPlayers::IsLoc(loc) ? m_desk.m_players.Entry(loc).m_nChances : 0;
    m_view.SetBanner(m_desk.PlayPrompt(loc, chances));
    m_turns.StartTurn(loc);
    m_view.Render();
}

void CDeskPlay::GaveUp(int16_t loc_guo, int16_t loc_next, int16_t num) {
    // The charging flag stays until the next release, as the button is still down.
    m_timers.KillTimer(CDeskInput::kChargeTimer);
    // The cue comes back to the ball: no pull-back is left over.
    m_desk.m_power = PowerState{};
    m_desk.m_players.GiveTurnChances(loc_next, num);
    m_turns.StartTurn(loc_next);
    m_view.SetBanner(prompts::gaveUp(m_desk.NameOf(loc_guo), m_desk.NameOf(loc_next), num));
    m_view.ShowAimAidsFor(loc_next);
    m_desk.PlaySound(sound::Effect::GiveUp);
    m_view.Render();
}

void CDeskPlay::TimedOut(int16_t loc_guo, int16_t loc_next, int16_t num) {
    m_desk.m_players.GiveTurnChances(loc_next, num);
    m_turns.StartTurn(loc_next);
    m_view.SetBanner(prompts::timedOut(m_desk.NameOf(loc_guo), m_desk.NameOf(loc_next), num));
    m_desk.PlaySound(sound::Effect::GiveUp);
    m_view.Render();
}

// ---- verdicts ----------------------------------------------------------------------------

void CDeskPlay::ApplyShotResultWithStatus(int loc, int gan_num, SphereRecordSpan info, int iserror,
                                          int16_t status) {
    if (!m_desk.m_engine || !firstSphereRecords(info))
        return;
    m_desk.m_nStatus = status;
    ApplyShotResult(loc, gan_num, info, iserror);
}

void CDeskPlay::ApplyShotResult(int loc, int gan_num, SphereRecordSpan info, int iserror) {
    const auto records = firstSphereRecords(info);
    if (!m_desk.m_engine || !records)
        return;
    m_shot.CancelShot();
    m_desk.m_engine->PlaceFromRecords(*records);
    if (m_desk.m_nStatus == DeskStatus::NoInput) {
        // The shot that ends the rack hands the turn to nobody: no cue, no
        // clock and no prompt to play on.
        m_desk.m_bCueBallShown = (*records)[kCueBall].m_nStatus != kPocketedThisShot;
        m_desk.m_bCueBallByHand = false;
        m_desk.m_cue.shown = false;
        m_view.HideAimAids();
        m_view.ResetSpin();
        m_turns.StopTurn();
        m_desk.m_players.GiveTurnChances(loc, 0);
        m_desk.m_power = PowerState{};
        m_desk.m_banner.shown = false;
        m_timers.KillTimer(CDeskView::kBannerTimer);
        m_view.Render();
        return;
    }
    const bool cueBallDown = (*records)[kCueBall].m_nStatus == kPocketedThisShot;
    const bool placing = m_desk.m_nStatus == DeskStatus::BallInHand;
    m_desk.m_bCueBallShown = !cueBallDown;
    m_desk.m_bCueBallByHand = false;
    if (loc != 0) {
        if (placing)
            m_desk.m_cue.shown = false;
        else
            m_view.ReplaceCue();
        m_view.HideAimAids();
    } else if (!placing && !cueBallDown) {
        m_view.ReplaceCue();
        m_view.ShowAimAidsFor(0);
    } else {
        m_desk.m_cue.shown = false;
        m_view.HideAimAids();
    }
    m_view.ResetSpin();
    m_turns.StartTurn(loc);
    m_desk.m_players.GiveTurnChances(loc, gan_num);
    // The cue comes back to the ball: no pull-back is left over.
    m_desk.m_power = PowerState{};
    if (placing)
        m_view.SetBanner(prompts::placeCueBall(m_desk.NameOf(loc)));
    else if (iserror != 0)
        m_view.SetBanner(
            prompts::foulThenPlay(m_desk.NameOf(1 - loc), m_desk.NameOf(loc), gan_num));
    else
        m_view.SetBanner(m_desk.PlayPrompt(loc, gan_num));
    m_view.Render();
}

} // namespace desk::control
