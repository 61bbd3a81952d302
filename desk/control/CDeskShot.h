#pragma once
// A shot on the desk, from the strike to its end: the worker that steps it,
// the shot's events on the UI thread, the report of its result and the
// synchronous run of CrashLoop.

#include "desk/control/DeskState.h"

namespace desk::control {

class CDeskTurns;
class CDeskView;
class CEventSinks;

class CDeskShot {
public:
    // Who struck the shot this desk runs: only the local player's own strike
    // is reported with its result; a shot replayed for another desk is not
    // this program's to report.
    enum class ShotOrigin { Here, Replayed };

    CDeskShot(DeskState& desk, CDeskView& view, CDeskTurns& turns, CEventSinks& sinks);

    void Strike(int32_t arc, int32_t speed, ShotOrigin origin);
    void CancelShot();
    // CrashLoop: the rest of the running shot on the UI thread.
    void RunToEnd();

private:
    void OnShotEvent(const ShotEvent& event);
    void OnShotEnded();
    void ReportResult(bool breakShot);

    DeskState& m_desk;
    CDeskView& m_view;
    CDeskTurns& m_turns;
    CEventSinks& m_sinks;
    ShotOrigin m_shotOrigin = ShotOrigin::Replayed;
    // Records handed out with End_On* live here during the event.
    SphereRecords m_outRecords{};
    JudgeRecord m_outJudge{};
};

} // namespace desk::control
