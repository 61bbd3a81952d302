// The control's widget: construction, the site's settings and the window
// system's events, each handed to the job it belongs to.
#include "desk/control/CDeskWidget.h"

#include "desk/control/CDeskAccessible.h"

#include <QKeyEvent>

namespace desk::control {

// Members are built in their declaration order in the header, and each job takes references to
// those declared before it, so reordering those declarations would hand out references to unbuilt
// members; m_sinks takes this widget as the object whose destruction Fire watches for.
CDeskWidget::CDeskWidget(Services services, QWidget* parent)
    : QWidget(parent), m_timers(static_cast<platform::ITimerOwner&>(*this)), m_sinks(*this),
      m_view(m_desk, m_timers), m_turns(m_desk, m_timers, m_sinks, *this),
      m_shot(m_desk, m_view, m_turns, m_sinks), m_input(m_desk, m_view, m_shot, m_sinks, m_timers),
      m_keys(m_desk, m_view, m_input), m_play(m_desk, m_view, m_turns, m_shot, m_sinks, m_timers),
      m_narrator(m_desk, m_turns) {
    m_desk.m_rendererFactory = std::move(services.renderers);
    m_desk.m_sounds = std::move(services.sounds);
    m_desk.m_clock = std::move(services.clock);
    setObjectName(QString::fromLatin1(kDeskWindowName));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // A missing clock falls back to the system clock, as in SetShotClock, so the jobs can call
    // NowMs without a null check.
    if (!m_desk.m_clock)
        m_desk.m_clock = std::make_shared<CSystemClock>();
    // The spin mark starts centred on the selector as the regions place it.
    m_desk.m_spinMark = m_desk.m_regions.CentredSpinMark();
    installDeskAccessibility();
    // Whenever the narrator has something new, it is announced through this widget's
    // accessibility.
    m_narrator.SetListener([this] { announceOnDesk(*this); });
}

// The worker goes first: its handlers reach into everything below.
CDeskWidget::~CDeskWidget() {
    m_desk.m_worker.Stop();
    // Timers go after the worker so no tick reaches a job during teardown.
    m_timers.KillAll();
}

// ---- site ------------------------------------------------------------------

void CDeskWidget::SetRendererFactory(DeskRendererFactory factory) {
    m_desk.m_rendererFactory = std::move(factory);
}

void CDeskWidget::SetSoundEffects(std::shared_ptr<sound::ISoundEffects> sounds) {
    m_desk.m_sounds = std::move(sounds);
}

void CDeskWidget::SetShotClock(std::shared_ptr<IShotClock> clock) {
    // A null clock is replaced by the system clock, so none is ever stored here.
    m_desk.m_clock = clock ? std::move(clock) : std::make_shared<CSystemClock>();
}

void CDeskWidget::ShowPrompt(std::string text) {
    m_view.SetBanner(std::move(text));
    // Each setting draws a frame at once so the change shows without waiting for a paint event.
    m_view.Render();
}

void CDeskWidget::SetSolo(bool solo) {
    m_desk.m_bSolo = solo;
    m_view.Render();
}

void CDeskWidget::SetAimingGuide(bool shown) {
    m_desk.m_bAimGuide = shown;
    m_view.Render();
}

void CDeskWidget::SetHighContrast(bool on) {
    m_desk.m_bHighContrast = on;
    m_view.Render();
}

DeskScene CDeskWidget::CurrentScene() const {
    return m_view.CurrentScene();
}

// ---- window system events ------------------------------------------------------

void CDeskWidget::mouseMoveEvent(QMouseEvent* event) {
    m_input.MouseMoveEvent(event);
}

void CDeskWidget::mousePressEvent(QMouseEvent* event) {
    m_input.MousePressEvent(event);
}

void CDeskWidget::mouseReleaseEvent(QMouseEvent* event) {
    m_input.MouseReleaseEvent(event);
}

void CDeskWidget::keyPressEvent(QKeyEvent* event) {
    // Keys the desk does not take go on to QWidget's own handling.
    if (!m_keys.KeyPress(event->key(), event->modifiers(), event->isAutoRepeat()))
        QWidget::keyPressEvent(event);
}

void CDeskWidget::focusInEvent(QFocusEvent* event) {
    // The focus flag is part of the scene, so the frame is redrawn to show it.
    m_desk.m_bKeyFocus = true;
    m_view.Render();
    QWidget::focusInEvent(event);
}

void CDeskWidget::focusOutEvent(QFocusEvent* event) {
    m_desk.m_bKeyFocus = false;
    m_view.Render();
    QWidget::focusOutEvent(event);
}

void CDeskWidget::paintEvent(QPaintEvent*) {
    m_view.Render();
}

// The charge timer goes to input, the turn clock to the turns, and every other id to the view; one
// frame is drawn after any tick.
void CDeskWidget::OnTimer(int id) {
    if (id == CDeskInput::kChargeTimer) {
        m_input.OnChargeTick();
    } else if (id == CTurnClock::kTimerId) {
        // A false return means a sink destroyed the control during the time-out's event, so
        // nothing here may be touched, not even to render.
        if (!m_turns.OnTurnClockTick())
            return;
    } else {
        m_view.OnTimer(id);
    }
    m_view.Render();
}

} // namespace desk::control
