// A shot on the desk: the strike, the worker's hand-overs, the end of the
// shot with its report, and the synchronous run of CrashLoop.
#include "desk/control/CDeskShot.h"

#include "desk/control/CDeskTurns.h"
#include "desk/control/CDeskView.h"
#include "desk/control/CEventSinks.h"
#include "desk/control/PacedClock.h"

#include <algorithm>

namespace desk::control {

namespace {

sound::Effect effectOf(Sound sound) {
    switch (sound) {
    case Sound::StrongShot:
        return sound::Effect::Strike;
    case Sound::CueContact:
        return sound::Effect::CueContact;
    case Sound::CuePocketed:
        return sound::Effect::CueBallDown;
    case Sound::BallPocketed:
        return sound::Effect::BallDown;
    }
    return sound::Effect::CueContact;
}

} // namespace

CDeskShot::CDeskShot(DeskState& desk, CDeskView& view, CDeskTurns& turns, CEventSinks& sinks)
    : m_desk(desk), m_view(view), m_turns(turns), m_sinks(sinks) {}

void CDeskShot::Strike(int32_t arc, int32_t speed, ShotOrigin origin) {
    CancelShot();
    m_shotOrigin = origin;
    m_turns.StopTurn();
    m_desk.m_nTargetBall = -1;
    SceneCue struck = m_desk.m_cue;
    struck.pullBack = std::clamp(m_desk.m_power.pullBack, kBallRadius, kFullPullBack);
    m_desk.m_stroke.Start(struck, m_desk.m_clock->NowMs());
    m_desk.m_cue.shown = false;
    m_desk.m_aimLine.shown = false;
    m_desk.m_bCueBallByHand = false;
    if (m_desk.m_engine->Strike({arc, speed, m_desk.m_nTip}))
        m_desk.PlaySound(sound::Effect::Strike);
    // The cue comes back to the ball: no pull-back is left over.
    m_desk.m_power = PowerState{};
    m_desk.m_bShotRunning = true;

    CShotWorker::Handlers handlers;
    handlers.event = [this](const ShotEvent& e) { OnShotEvent(e); };
    handlers.frame = [this] { m_view.Render(); };
    handlers.ended = [this] { OnShotEnded(); };
    m_desk.m_worker.Start(*m_desk.m_engine, PacedClock(m_desk.m_clock, m_desk.m_nPace),
                          std::move(handlers));
}

// The authoritative state replaces a shot still being stepped: the worker is
// stopped and the engine brought to rest, without the end-of-shot events.
void CDeskShot::CancelShot() {
    if (!m_desk.m_bShotRunning)
        return;
    m_desk.m_worker.Stop();
    m_desk.m_stroke.Stop();
    m_desk.m_bShotRunning = false;
    m_desk.m_engine->FinishShot();
    if (m_desk.m_pendingGroup) {
        m_desk.m_engine->SetMyGroup(*m_desk.m_pendingGroup);
        m_desk.m_pendingGroup.reset();
    }
}

void CDeskShot::OnShotEvent(const ShotEvent& event) {
    switch (event.kind) {
    case ShotEvent::Kind::DetectRequest:
        m_sinks.Fire([](_IDeskEvents& s) { s.SendDetect(); });
        break;
    case ShotEvent::Kind::PlaySound:
        m_desk.PlaySound(effectOf(static_cast<Sound>(event.value)));
        break;
    case ShotEvent::Kind::PocketLight:
        m_view.StartPocketLight(event.value);
        break;
    case ShotEvent::Kind::CueBallGone:
        m_desk.m_cue.shown = false;
        break;
    }
}

void CDeskShot::OnShotEnded() {
    m_desk.m_stroke.Stop();
    m_desk.m_bShotRunning = false;
    m_desk.m_engine->FinishShot();
    if (m_desk.m_pendingGroup) {
        m_desk.m_engine->SetMyGroup(*m_desk.m_pendingGroup);
        m_desk.m_pendingGroup.reset();
    }
    m_desk.m_cue.shown = false;
    // The in-flight status says what kind of shot ran, not who struck it:
    // the host sets it on every desk before replaying the shot there, and
    // the verdict may come long after the replay ends.
    const bool own = !m_desk.m_bWatching && m_shotOrigin == ShotOrigin::Here;
    if (own && m_desk.m_nStatus == DeskStatus::BreakInFlight)
        ReportResult(true);
    else if (own && m_desk.m_nStatus == DeskStatus::InFlight)
        ReportResult(false);
    else
        m_sinks.Fire([](_IDeskEvents& s) { s.EndCrash(); });
}

// The records handed out live in the control and stay valid during the event.
void CDeskShot::ReportResult(bool breakShot) {
    m_outRecords = m_desk.m_engine->Records();
    m_outJudge = m_desk.m_engine->Judge();
    const SphereRecordSpan info(m_outRecords);
    const JudgeRecord& judge = m_outJudge;
    if (breakShot)
        m_sinks.Fire([&](_IDeskEvents& s) { s.EndOnStart(kSphereRecordCount, info, judge); });
    else
        m_sinks.Fire([&](_IDeskEvents& s) { s.EndOnPlay(kSphereRecordCount, info, judge); });
}

namespace {

// The synchronous run calls the control directly: it is on the UI thread.
class CInlineHost final : public IShotHost {
public:
    CInlineHost(std::function<void(const ShotEvent&)> event, std::function<void()> frame,
                std::function<void()> ended)
        : m_event(std::move(event)), m_frame(std::move(frame)), m_ended(std::move(ended)) {}
    void OnShotEvent(const ShotEvent& e) override { m_event(e); }
    void OnFrameRequest() override { m_frame(); }
    void OnShotEnded() override { m_ended(); }

private:
    std::function<void(const ShotEvent&)> m_event;
    std::function<void()> m_frame;
    std::function<void()> m_ended;
};

} // namespace

void CDeskShot::RunToEnd() {
    if (!m_desk.m_engine || !m_desk.m_bShotRunning)
        return;
    // The rest of the shot runs here; the worker gives it up at its next step.
    m_desk.m_worker.Stop();
    CInlineHost host([this](const ShotEvent& e) { OnShotEvent(e); }, [this] { m_view.Render(); },
                     [this] { OnShotEnded(); });
    runSynchronousLoop(*m_desk.m_engine, host, *m_desk.m_clock);

    if (!m_sinks.Fire([](_IDeskEvents& s) { s.EndCrash(); }) || m_desk.m_bWatching)
        return;
    if (m_desk.m_turnClock.TurnLoc() == 0) {
        m_outRecords = m_desk.m_engine->Records();
        m_outJudge = m_desk.m_engine->Judge();
        const SphereRecordSpan info(m_outRecords);
        const JudgeRecord& judge = m_outJudge;
        m_sinks.Fire([&](_IDeskEvents& s) { s.EndOnStart(kSphereRecordCount, info, judge); });
    } else {
        m_sinks.Fire([](_IDeskEvents& s) { s.EndOnStartNoSendJg(); });
    }
}

} // namespace desk::control
