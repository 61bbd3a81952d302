// The local player's mouse: aiming, the spin selector, the power bar and the
// charged release, placing the cue ball by hand and the start button.
#include "desk/control/CDeskInput.h"

#include "desk/control/CDeskShot.h"
#include "desk/control/CDeskView.h"
#include "desk/control/CEventSinks.h"
#include "desk/model/Units.h"
#include "desk/records/DeskStatus.h"
#include "platform/timers/CWindowTimers.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace desk::control {

namespace {

// With ball in hand, Moving is sent only after the ball has moved more than this many pixels on
// either axis since the last report.
constexpr int kMovingReportPixels = 20;

// Pointer positions are whole pixels, as the window system reports them.
int pixel(double v) {
    // floor rather than truncation keeps negative positions right: -0.5 becomes -1, not 0.
    return static_cast<int>(std::floor(v));
}

} // namespace

CDeskInput::CDeskInput(DeskState& desk, CDeskView& view, CDeskShot& shot, CEventSinks& sinks,
                       platform::CWindowTimers& timers)
    : m_desk(desk), m_view(view), m_shot(shot), m_sinks(sinks), m_timers(timers) {}

bool CDeskInput::TakesMouse() const {
    // The turn check is left to each caller; this covers the engine, watching, a running shot and
    // NoInput.
    return m_desk.m_engine && !m_desk.m_bWatching && !m_desk.m_bShotRunning &&
           m_desk.m_nStatus != DeskStatus::NoInput;
}

void CDeskInput::MouseMoveEvent(QMouseEvent* event) {
    // The pointer picture is refreshed on every move, even while input is not taken.
    const int px = pixel(event->position().x());
    const int py = pixel(event->position().y());
    UpdatePointerPicture(px, py);
    OnMouseMove(px, py);
}

void CDeskInput::MousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLeftButtonDown(pixel(event->position().x()), pixel(event->position().y()));
}

void CDeskInput::MouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLeftButtonUp();
}

void CDeskInput::OnMouseMove(int px, int py) {
    if (!TakesMouse() || m_desk.m_turnClock.TurnLoc() != 0)
        return;
    const bool placing = m_desk.m_nStatus == DeskStatus::BallInHand;
    if (!IsAiming(m_desk.m_nStatus) && !placing)
        return;
    // Refreshed on every move, so Release sees whether the pointer is over the selector at release
    // time.
    m_bOverSelector = m_desk.m_regions.OnSpinSelector(px, py);
    // The cue keeps its aim, and a ball in hand its place, while the pointer
    // visits the controls.
    if (m_bOverSelector || m_desk.m_regions.InPanel(py))
        return;

    const CViewGeometry& view = m_desk.m_engine->View();
    const WorldPoint pointer = view.ScreenToWorld(px, py);

    // The aiming aid: the object ball under the pointer and where it would go.
    const BallCentres centres = m_desk.ObjectBallCentres();
    // A negative index means no object ball under the pointer; the arrow then keeps its previous
    // ball, tip and visibility.
    m_desk.m_nTargetBall = targetBallAt(centres, pointer);
    if (m_desk.m_nTargetBall >= 0) {
        const WorldPoint ball = centres[static_cast<std::size_t>(m_desk.m_nTargetBall)];
        m_desk.m_arrow.ball = ball;
        m_desk.m_arrow.tip = arrowTip(ball, pointer);
        m_desk.m_arrow.shown = arrowShownFor(ball, pointer);
    }

    // The cue turns towards the pointer.
    const Vec3 cue = m_desk.CueBallPosition();
    const ScreenPoint cueOnScreen = view.WorldToScreen(cue.x, cue.y);
    // The angle is measured on screen from the cue ball's screen position. m_aimAngle and
    // m_nAimArc are saved together so AimAngle can later tell whether the arc was changed
    // elsewhere.
    const double phi = pointerAngle(px - cueOnScreen.x, py - cueOnScreen.y);
    m_desk.m_nCueArc = cueArcFor(phi);
    m_aimAngle = phi;
    m_nAimArc = m_desk.m_nCueArc;
    m_view.ReplaceCue();
    m_desk.m_aimLine.from = {cue.x, cue.y};
    m_desk.m_aimLine.to = pointer;
    m_desk.m_aimLine.shown =
        m_desk.m_cue.shown &&
        aimLineReachesPointer({cue.x, cue.y}, m_desk.m_cue.angle, m_desk.m_power.pullBack, pointer);

    // False means the desk went away during the event, so nothing more is touched.
    if (!ReportTurn(phi))
        return;

    // With ball in hand the cue ball follows the pointer first; a false from FollowPointerByHand
    // skips the render.
    if (placing && !FollowPointerByHand(px, py))
        return;
    m_view.Render();
}

// The other desks follow the cue in steps of more than 30°.
bool CDeskInput::ReportTurn(double phi) {
    // Outside aiming, or after a turn no larger than kReportedTurn, nothing is sent and true lets
    // the caller go on.
    if (!IsAiming(m_desk.m_nStatus) || std::fabs(phi - m_lastReportedAngle) <= kReportedTurn)
        return true;
    // Updated before firing, so the next report is measured from this angle whatever the handler
    // does.
    m_lastReportedAngle = phi;
    const int32_t arc = cueArcFor(phi);
    return m_desk.m_nStatus == DeskStatus::BreakAiming
               ? m_sinks.Fire([arc](_IDeskEvents& s) { s.TurnOnStart(arc); })
               : m_sinks.Fire([arc](_IDeskEvents& s) { s.TurnOnPlay(arc); });
}

double CDeskInput::AimAngle() const {
    // While the arc is still the one set here, the exact angle is returned rather than one rebuilt
    // from the rounded arc; otherwise the arc is converted back.
    if (m_desk.m_nCueArc == m_nAimArc)
        return m_aimAngle;
    return pointerAngleOfWorld(fromInterface(m_desk.m_nCueArc));
}

void CDeskInput::AimAlong(double phi) {
    m_desk.m_nCueArc = cueArcFor(phi);
    m_aimAngle = phi;
    m_nAimArc = m_desk.m_nCueArc;
    m_view.ReplaceCue();
    const Vec3 cue = m_desk.CueBallPosition();
    // World angles run opposite to pointer angles, hence the sign change.
    const double world = -phi;
    // The line runs on across the table, where the pointer would have been.
    constexpr double kAcrossTable = 200.0;
    m_desk.m_aimLine.from = {cue.x, cue.y};
    m_desk.m_aimLine.to = {cue.x + std::cos(world) * kAcrossTable,
                           cue.y + std::sin(world) * kAcrossTable};
    m_desk.m_aimLine.shown = m_desk.m_cue.shown;
    // The target is the first ball along the world direction; the arrow is hidden, as there is no
    // pointer to draw it from.
    m_desk.m_nTargetBall = firstBallAlong(m_desk.CurrentBalls(), world);
    m_desk.m_arrow.shown = false;
    if (!ReportTurn(phi))
        return;
    m_view.Render();
}

void CDeskInput::OnLeftButtonDown(int px, int py) {
    if (!TakesMouse())
        return;
    // The selector is checked before the status, so spin can be set in any status that takes the
    // mouse, including before the game.
    if (m_desk.m_regions.OnSpinSelector(px, py)) {
        // Only the height matters; the mark goes where the click was, the
        // ring counting as the selector's nearest edge.
        const PixelPoint at = m_desk.m_regions.IntoSpinSelector(px, py);
        m_desk.m_nTip = m_desk.m_regions.TipOffsetAt(at.y);
        m_desk.m_spinMark = CInputRegions::SpinMarkAt(at.x, at.y);
        m_view.Render();
        // Set so the release that follows does not strike.
        m_bOverSelector = true;
        return;
    }
    m_bOverSelector = false;

    switch (m_desk.m_nStatus) {
    case DeskStatus::BeforeGame:
        if (m_desk.m_regions.StartButton().Contains(px, py))
            AgreeToStart();
        break;
    case DeskStatus::BallInHand:
        PlaceBallInHand(px, py);
        break;
    case DeskStatus::BreakAiming:
    case DeskStatus::Aiming:
        if (m_desk.m_turnClock.TurnLoc() != 0)
            break;
        if (m_desk.m_regions.OnPowerBar(px, py)) {
            // A click on the bar sets the power from the row within the bar's height; no charging
            // starts.
            powerBarClick(m_desk.m_power, m_desk.m_regions.PowerBarRow(py),
                          m_desk.m_regions.PowerBarHeight());
            m_view.Render();
        } else if (!m_desk.m_regions.InPanel(py)) {
            // A press elsewhere on the table starts charging; each kChargeTimer tick builds power
            // until the release strikes.
            m_bCharging = true;
            m_timers.SetTimer(kChargeTimer, kChargeTimerMs);
        }
        break;
    default:
        break;
    }
}

void CDeskInput::AgreeToStart() {
    if (m_sinks.Fire([](_IDeskEvents& s) { s.AgreeStart(); }))
        m_view.Render();
}

bool CDeskInput::PlaceBallInHand(int px, int py) {
    if (!IsLegalPlacement(px, py))
        return false;
    const WorldPoint p = m_desk.m_engine->View().ScreenToWorld(px, py);
    const int32_t x = toInterface(p.x);
    const int32_t y = toInterface(p.y);
    // No more input until the host has the placement confirmed.
    m_desk.m_nStatus = DeskStatus::NoInput;
    // The status is already NoInput, so the placement stands whatever the handler does; the result
    // of Fire is not checked.
    m_sinks.Fire([x, y](_IDeskEvents& s) { s.Moved(x, y, 0); });
    return true;
}

bool CDeskInput::CarryBallInHand(int px, int py) {
    // A legal pixel already lies inside the placement area, so the clamping in FollowPointerByHand
    // changes nothing here.
    if (m_desk.m_nStatus != DeskStatus::BallInHand || !IsLegalPlacement(px, py))
        return false;
    if (FollowPointerByHand(px, py))
        m_view.Render();
    return true;
}

void CDeskInput::OnLeftButtonUp() {
    Release();
}

void CDeskInput::Release() {
    // Strikes only for a charge started on the table: a press on the selector sets
    // m_bOverSelector, and without m_bCharging nothing was charged.
    if (!m_desk.m_engine || m_desk.m_bWatching || m_desk.m_bShotRunning || m_bOverSelector ||
        m_desk.m_turnClock.TurnLoc() != 0)
        return;
    if (!IsAiming(m_desk.m_nStatus) || !m_bCharging)
        return;
    StrikeAsSet();
}

void CDeskInput::StrikeAsSet() {
    if (!m_desk.m_engine || m_desk.m_bWatching || m_desk.m_bShotRunning ||
        m_desk.m_turnClock.TurnLoc() != 0 || !IsAiming(m_desk.m_nStatus))
        return;
    const bool breakShot = m_desk.m_nStatus == DeskStatus::BreakAiming;
    // releasePower settles the final power from the charged value before it is read for the events
    // and the strike.
    m_desk.m_power.power = releasePower(m_desk.m_power.power);
    const int32_t arc = m_desk.m_nCueArc;
    const int32_t speed = m_desk.m_power.power;
    const int32_t z = m_desk.m_nTip;

    // StartCrash goes first, then BeginOnStart for a break or BeginOnPlay otherwise; a false from
    // either returns with status, charging and timer untouched.
    if (!m_sinks.Fire([](_IDeskEvents& s) { s.StartCrash(); }))
        return;
    const bool alive =
        breakShot ? m_sinks.Fire([&](_IDeskEvents& s) { s.BeginOnStart(arc, speed, 0, 0, z); })
                  : m_sinks.Fire([&](_IDeskEvents& s) { s.BeginOnPlay(arc, speed, 0, 0, z); });
    if (!alive)
        return;

    // Only after both events went through is the charge ended, the status moved to its in-flight
    // value and the shot started locally.
    m_timers.KillTimer(kChargeTimer);
    m_desk.m_nStatus = breakShot ? DeskStatus::BreakInFlight : DeskStatus::InFlight;
    m_bCharging = false;
    m_shot.Strike(arc, speed, CDeskShot::ShotOrigin::Here);
}

void CDeskInput::OnChargeTick() {
    // A tick after charging ended kills the timer instead of adding power.
    if (!m_bCharging) {
        m_timers.KillTimer(kChargeTimer);
        return;
    }
    chargeTick(m_desk.m_power);
}

bool CDeskInput::FollowPointerByHand(int px, int py) {
    // The ball stops at the edge of the area the rules allow, and where it
    // would lie on another ball it waits where it was.
    const PixelRect& area = m_desk.m_regions.PlacementArea();
    // Example: with the area spanning x 100 to 300, a pointer at x 350 puts the ball at x 300.
    const int x = std::clamp(px, area.left, area.right);
    const int y = std::clamp(py, area.top, area.bottom);
    const WorldPoint at = m_desk.m_engine->View().ScreenToWorld(x, y);
    if (!clearOfBalls(m_desk.ObjectBallCentres(), at))
        return true;
    // The last reported pixel changes only after a successful send.
    if (std::abs(x - m_lastReportedPoint.x) > kMovingReportPixels ||
        std::abs(y - m_lastReportedPoint.y) > kMovingReportPixels) {
        const int32_t ix = toInterface(at.x);
        const int32_t iy = toInterface(at.y);
        if (!m_sinks.Fire([ix, iy](_IDeskEvents& s) { s.Moving(ix, iy, 0); }))
            return false;
        m_lastReportedPoint = {x, y};
    }
    // Rechecked after firing, since the handler may have removed the engine or started a shot.
    if (!m_desk.m_engine || m_desk.m_bShotRunning)
        return false;
    m_desk.m_engine->PlaceCueBall(at.x, at.y, true);
    // These flags tell CDeskKeys whether to show the ball first or step it.
    m_desk.m_bCueBallShown = true;
    m_desk.m_bCueBallByHand = true;
    m_view.ReplaceCue();
    return true;
}

bool CDeskInput::IsLegalPlacement(int px, int py) const {
    // Legal means an engine, TurnLoc() of 0, a pixel inside the placement area and a world point
    // clear of every object ball.
    if (!m_desk.m_engine || m_desk.m_turnClock.TurnLoc() != 0 ||
        !m_desk.m_regions.PlacementArea().Contains(px, py))
        return false;
    return clearOfBalls(m_desk.ObjectBallCentres(), m_desk.m_engine->View().ScreenToWorld(px, py));
}

int CDeskInput::PointerPictureAt(int px, int py) const {
    // 0 whenever there is no engine, the player watches or a shot runs; otherwise 1 for a legal
    // placement or the table outside selector and panel in any status but BeforeGame, 2 for an
    // illegal placement.
    if (!m_desk.m_engine || m_desk.m_bWatching || m_desk.m_bShotRunning)
        return 0;
    if (m_desk.m_nStatus == DeskStatus::BallInHand)
        return IsLegalPlacement(px, py) ? 1 : 2;
    if (m_desk.m_nStatus != DeskStatus::BeforeGame && !m_desk.m_regions.OnSpinSelector(px, py) &&
        !m_desk.m_regions.InPanel(py))
        return 1;
    return 0;
}

void CDeskInput::UpdatePointerPicture(int px, int py) {
    const int picture = PointerPictureAt(px, py);
    // Sent only on change; m_nPointerPicture starts at -1, so the first result is always sent when
    // a renderer exists.
    if (picture == m_nPointerPicture || !m_desk.m_renderer)
        return;
    m_nPointerPicture = picture;
    m_desk.m_renderer->SetPointerPicture(picture);
}

} // namespace desk::control
