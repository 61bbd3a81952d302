#pragma once
// The local player's pointer: aiming, the spin selector, the power bar and
// the charged release, placing the cue ball by hand, the start button and
// the pointer picture over the table. The keyboard (CDeskKeys) acts through
// the same steps, so that both send the same events for the same shot.

#include "desk/control/DeskState.h"

class QMouseEvent;

namespace platform {
class CWindowTimers;
}

namespace desk::control {

class CDeskShot;
class CDeskView;
class CEventSinks;

class CDeskInput {
public:
    static constexpr int kChargeTimer = 100;

    CDeskInput(DeskState& desk, CDeskView& view, CDeskShot& shot, CEventSinks& sinks,
               platform::CWindowTimers& timers);

    // The control's widget events.
    void MouseMoveEvent(QMouseEvent* event);
    void MousePressEvent(QMouseEvent* event);
    void MouseReleaseEvent(QMouseEvent* event);
    // The left button released, whether over the desk or as the host says.
    void Release();
    void OnChargeTick();

    // ---- the steps the keyboard shares with the pointer ----
    // Whether the local player may act now (not watching, no shot running).
    bool TakesMouse() const;
    // The pointer angle the cue points along: the pointer's or the keys'
    // last, or the cue's own after another desk turned it.
    double AimAngle() const;
    // Turns the cue to a pointer angle as a pointer move would (the same
    // arc, the same Turn_* past 30°), the aim line running on along it; the
    // object ball it meets first is marked.
    void AimAlong(double angle);
    // The release of a charged shot, with the power as it is set.
    void StrikeAsSet();
    // Ball in hand: the ball to a pixel where a click would place it (as the
    // pointer moves it, with Moving every 20 pixels); false, and nothing
    // moved, for a pixel where it may not go.
    bool CarryBallInHand(int px, int py);
    // Ball in hand: the click that places the ball at a legal pixel.
    bool PlaceBallInHand(int px, int py);
    // The start button.
    void AgreeToStart();
    bool IsLegalPlacement(int px, int py) const;

private:
    void OnMouseMove(int px, int py);
    void OnLeftButtonDown(int px, int py);
    void OnLeftButtonUp();
    // Turn_* when the aim moved on by more than 30° since the last report;
    // false when the desk went away meanwhile.
    bool ReportTurn(double angle);
    // Ball in hand: moves the cue ball after the pointer within the legal
    // area; false when the desk went away or a shot started meanwhile.
    bool FollowPointerByHand(int px, int py);
    int PointerPictureAt(int px, int py) const;
    void UpdatePointerPicture(int px, int py);

    DeskState& m_desk;
    CDeskView& m_view;
    CDeskShot& m_shot;
    CEventSinks& m_sinks;
    platform::CWindowTimers& m_timers;

    bool m_bCharging = false;
    bool m_bOverSelector = false;
    double m_lastReportedAngle = 0;
    double m_aimAngle = 0; // the last pointer angle aimed along, for m_nAimArc
    int32_t m_nAimArc = 0;
    PixelPoint m_lastReportedPoint;
    int m_nPointerPicture = -1;
};

} // namespace desk::control
