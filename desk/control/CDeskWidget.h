#pragma once
// The desk control as a widget: it holds what the desk knows and the jobs
// that run it, takes the window system's pointer, paint and timer events
// and answers the site's settings (IDeskSite). CDesk adds the interface the
// host drives the desk through.
//
// Everything runs on the UI thread except the stepping of a shot, which a
// CShotWorker does on its own thread while the UI thread stays responsive.

#include "desk/control/CDeskInput.h"
#include "desk/control/CDeskKeys.h"
#include "desk/control/CDeskNarrator.h"
#include "desk/control/CDeskPlay.h"
#include "desk/control/CDeskShot.h"
#include "desk/control/CDeskTurns.h"
#include "desk/control/CDeskView.h"
#include "desk/control/CEventSinks.h"
#include "desk/control/DeskState.h"
#include "desk/control/IDeskSite.h"
#include "platform/timers/CWindowTimers.h"

#include <QWidget>
#include <memory>
#include <string>

namespace desk::control {

class CDeskWidget : public QWidget, public IDeskSite, private platform::ITimerOwner {
    Q_OBJECT
    Q_INTERFACES(desk::control::IDeskSite)

public:
    struct Services {
        DeskRendererFactory renderers;
        std::shared_ptr<sound::ISoundEffects> sounds;
        std::shared_ptr<IShotClock> clock;
    };

    ~CDeskWidget() override;

    // ---- IDeskSite -------------------------------------------------------
    void SetRendererFactory(DeskRendererFactory factory) override;
    void SetSoundEffects(std::shared_ptr<sound::ISoundEffects> sounds) override;
    void SetShotClock(std::shared_ptr<IShotClock> clock) override;
    void SetTimedTurns(bool timed) override { m_turns.SetTimed(timed); }
    void SetSolo(bool solo) override;
    void ShowPrompt(std::string text) override;
    void SetAimingGuide(bool shown) override;
    void SetHighContrast(bool on) override;
    DeskScene CurrentScene() const override;
    bool IsShotRunning() const override { return m_desk.m_bShotRunning; }
    std::vector<ShotChoice> ShotChoices() const override { return m_keys.ShotChoices(); }

    // The commentary and state a screen reader reads (CDeskAccessible).
    const CDeskNarrator& Narrator() const { return m_narrator; }

protected:
    CDeskWidget(Services services, QWidget* parent);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    DeskState m_desk;
    platform::CWindowTimers m_timers;
    CEventSinks m_sinks;
    CDeskView m_view;
    CDeskTurns m_turns;
    CDeskShot m_shot;
    CDeskInput m_input;
    CDeskKeys m_keys;
    CDeskPlay m_play;
    CDeskNarrator m_narrator;

private:
    void OnTimer(int id) override;
};

} // namespace desk::control
