// What the desk shows: the aim aids, the cue, the banner and the pocket
// lights, the scene of a frame and the frame itself.
#include "desk/control/CDeskView.h"

#include "desk/model/Units.h"
#include "platform/timers/CWindowTimers.h"

#include <algorithm>

namespace desk::control {

// Two seats' worth of aim aids hang on this: only seat 0, the local player's seat as the turn
// clock counts it elsewhere, gets the aim line and arrow, so any other loc hides both.
CDeskView::CDeskView(DeskState& desk, platform::CWindowTimers& timers)
    : m_desk(desk), m_timers(timers) {}

// ---- shown state -------------------------------------------------------------------

void CDeskView::ShowAimAidsFor(int loc) {
    m_desk.m_aimLine.shown = loc == 0;
    m_desk.m_arrow.shown = loc == 0;
}

void CDeskView::HideAimAids() {
    m_desk.m_aimLine.shown = false;
    m_desk.m_arrow.shown = false;
}

void CDeskView::ReplaceCue() {
    m_desk.m_cue.shown = true;
    // The cue goes back to the cue ball where it now stands, with its angle converted from the
    // interface arc kept in m_nCueArc.
    m_desk.m_cue.ballPoint = m_desk.CueBallPosition();
    m_desk.m_cue.angle = fromInterface(m_desk.m_nCueArc);
}

void CDeskView::ResetSpin() {
    // The tip offset and the spin mark are reset together so the mark drawn matches the zero
    // offset the next strike sends.
    m_desk.m_nTip = 0;
    m_desk.m_spinMark = m_desk.m_regions.CentredSpinMark();
}

void CDeskView::SetBanner(std::string text) {
    m_desk.m_banner.shown = true;
    m_desk.m_banner.text = std::move(text);
    // The banner stays up until kBannerTimer fires (kBannerMs, 5000 ms) and OnTimer hides it.
    m_timers.SetTimer(kBannerTimer, kBannerMs);
}

SceneAimGuide CDeskView::AimGuideFor(const BallSnapshot& balls) const {
    const BallView& cueBall = balls[kCueBall];
    // The guide needs every one of these: guide switched on, an engine, not watching, no shot
    // running, an aiming status, the local seat's turn, the cue ball shown and in play, and the
    // cue shown; otherwise the default guide is returned.
    if (!m_desk.m_bAimGuide || !m_desk.m_engine || m_desk.m_bWatching || m_desk.m_bShotRunning ||
        !IsAiming(m_desk.m_nStatus) || m_desk.m_turnClock.TurnLoc() != 0 ||
        !m_desk.m_bCueBallShown || !cueBall.inPlay || !m_desk.m_cue.shown)
        return {};
    GuideTable table;
    table.cueBall = {cueBall.position.x, cueBall.position.y};
    // Only the object balls are copied into the table; one counts as on the table only when it is
    // in play and its status is kOnTable.
    for (int i = 0; i < kObjectBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        table.balls[k] = {balls[k].position.x, balls[k].position.y};
        table.onTable[k] = balls[k].inPlay && balls[k].status == kOnTable;
    }
    return {true, solveAimGuide(table, m_desk.m_cue.angle, m_desk.m_engine->Layout())};
}

void CDeskView::StartPocketLight(int pocket) {
    // A pocket outside the lights' array is ignored rather than indexing past it.
    if (pocket < 0 || pocket >= static_cast<int>(m_desk.m_pocketLights.size()))
        return;
    m_desk.m_pocketLights[static_cast<std::size_t>(pocket)] = {true, 0};
    // Each pocket has its own timer id, kPocketLightTimer + pocket, so lights in different pockets
    // run independently; pocket 3 uses id 213.
    m_timers.SetTimer(kPocketLightTimer + pocket, kPocketLightMs);
}

DeskScene CDeskView::CurrentScene() const {
    DeskScene s;
    s.width = m_desk.m_nWidth;
    s.height = m_desk.m_nHeight;
    s.status = m_desk.m_nStatus;
    s.watching = m_desk.m_bWatching;
    s.solo = m_desk.m_bSolo;
    s.shotRunning = m_desk.m_bShotRunning;
    s.turnLoc = m_desk.m_turnClock.TurnLoc();
    s.clockSeconds = m_desk.m_turnClock.Seconds();
    s.myGroup = m_desk.m_nMyGroup;
    s.subtype = m_desk.m_nSubtype;
    s.deskStyle = m_desk.m_nDeskStyle;

    // The balls are read once, so the scene's balls, the statuses for the target check and the aim
    // guide all see the same positions.
    const BallSnapshot balls = m_desk.CurrentBalls();
    BallStatuses statuses{};
    for (int i = 0; i < kBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const BallView& v = balls[k];
        SceneBall& b = s.balls[k];
        // The cue ball can be in play yet hidden while m_bCueBallShown is false.
        b.shown = v.inPlay && (i != kCueBall || m_desk.m_bCueBallShown);
        b.position = v.position;
        b.rotation = v.rotation;
        b.status = v.status;
        b.placedByHand = i == kCueBall && m_desk.m_bCueBallByHand;
        statuses[k] = v.status;
    }

    s.cue = m_desk.m_cue;
    // The same clamp as in Strike keeps the drawn pull-back between kBallRadius and kFullPullBack.
    s.cue.pullBack = std::clamp(m_desk.m_power.pullBack, kBallRadius, kFullPullBack);
    // Once the cue is hidden after a strike, the stroke animation supplies the cue for as long as
    // it yields one at the current time.
    if (!m_desk.m_cue.shown)
        if (const std::optional<SceneCue> stroke = m_desk.m_stroke.At(m_desk.m_clock->NowMs()))
            s.cue = *stroke;
    s.aimLine = m_desk.m_aimLine;
    s.arrow = m_desk.m_arrow;
    s.aimGuide = AimGuideFor(balls);
    if (s.aimGuide.shown) {
        // The aim line runs from the cue ball to the ghost ball.
        s.aimLine.shown = true;
        s.aimLine.from = {balls[kCueBall].position.x, balls[kCueBall].position.y};
        s.aimLine.to = s.aimGuide.guide.ghost;
    }
    s.targetBall = m_desk.m_nTargetBall;
    // A target of -1 means none, and it is never reported as legal.
    s.targetLegal = m_desk.m_nTargetBall >= 0 &&
                    isLegalTarget(m_desk.m_nTargetBall, m_desk.m_nMyGroup, statuses);
    s.power = m_desk.m_power.power;
    s.spinMark = m_desk.m_spinMark;
    for (int loc = 0; loc < 2; ++loc) {
        const CPlayerEntry& e = m_desk.m_players.Entry(loc);
        s.players[static_cast<std::size_t>(loc)] = {e.m_sName, e.m_nScore, e.m_nChances,
                                                    e.m_nReady != 0};
    }
    s.banner = m_desk.m_banner;
    s.scoreList = m_desk.m_scoreList;
    s.pocketLights = m_desk.m_pocketLights;
    s.background = m_desk.m_background;
    s.keyHelp = m_desk.m_keyHelp;
    s.shotChoices = m_desk.m_shotChoices;
    s.highContrast = m_desk.m_bHighContrast;
    s.keyFocus = m_desk.m_bKeyFocus;
    return s;
}

// A frame asked for by the shot worker is complete when this returns: the
// worker's blocking send waits for it, which is all it needs to know.
void CDeskView::Render() {
    // Without a renderer nothing is drawn and the aim line's start is not updated either.
    if (!m_desk.m_renderer)
        return;
    // The aim line starts at the cue ball in every frame, and is on whenever
    // the local player may aim.
    const BallView cueBall = m_desk.CurrentBalls()[kCueBall];
    if (m_desk.m_bCueBallShown && cueBall.inPlay) {
        m_desk.m_aimLine.from = {cueBall.position.x, cueBall.position.y};
        if (!m_desk.m_bWatching && m_desk.m_turnClock.TurnLoc() == 0 && IsAiming(m_desk.m_nStatus))
            m_desk.m_aimLine.shown = true;
    }
    m_desk.m_renderer->Render(CurrentScene());
}

void CDeskView::OnTimer(int id) {
    if (id == kBannerTimer) {
        // The banner timer is one-shot in effect: it is killed on its first tick.
        m_timers.KillTimer(kBannerTimer);
        m_desk.m_banner.shown = false;
    } else if (id >= kPocketLightTimer &&
               id < kPocketLightTimer + static_cast<int>(m_desk.m_pocketLights.size())) {
        ScenePocketLight& light =
            m_desk.m_pocketLights[static_cast<std::size_t>(id - kPocketLightTimer)];
        // The light advances one frame per 80 ms tick; after kPocketLightFrames (5) ticks, about
        // 400 ms, its timer is killed and the light reset to its default.
        if (++light.frame >= kPocketLightFrames) {
            m_timers.KillTimer(id);
            light = {};
        }
    }
}

} // namespace desk::control
