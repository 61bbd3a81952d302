#pragma once
// The local player's pointer: aiming, the spin selector, the power bar and
// the charged release, placing the cue ball by hand, the start button and
// the pointer picture over the table.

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

private:
    bool TakesMouse() const;
    void OnMouseMove(int px, int py);
    void OnLeftButtonDown(int px, int py);
    void OnLeftButtonUp();
    bool IsLegalPlacement(int px, int py) const;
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
    PixelPoint m_lastReportedPoint;
    int m_nPointerPicture = -1;
};

} // namespace desk::control
