/*
 * Steps a struck shot to its end in one of two pacings, passing each step's report and then its
 * events to the host, and closes every run with a frame followed by shot-ended.
 */
#include "desk/physics/ShotRunner.h"

#include <chrono>
#include <thread>

namespace desk {

int64_t CSystemClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CSystemClock::SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void runWorkerLoop(CShotEngine& engine, IShotHost& host, IShotClock& clock) {
    const int64_t start = clock.NowMs();
    for (;;) {
        const int64_t stepStart = clock.NowMs();
        const StepReport& report = engine.Step(LoopKind::Worker);
        host.OnStepDone(report);
        for (const ShotEvent& e : report.events)
            host.OnShotEvent(e);
        const bool finished = report.finished;
        // Example: at step 10 and 180 ms since the start, 180 ≤ 200 and a frame is drawn; at 230
        // ms it is skipped.
        if (clock.NowMs() - start <= report.step * kFrameBudgetMs)
            host.OnFrameRequest();
        if (clock.NowMs() - stepStart < kQuickStepMs)
            clock.SleepMs(kPauseMs);
        if (finished)
            break;
    }
    host.OnFrameRequest();
    host.OnShotEnded();
}

void runSynchronousLoop(CShotEngine& engine, IShotHost& host, IShotClock& clock) {
    const int64_t start = clock.NowMs();
    for (int done = 0;; ++done) {
        // Checked before the step: with two steps done and 70 ms spent, 60 ≥ 70 fails and this
        // step goes undrawn.
        if ((done + 1) * kFrameBudgetMs >= clock.NowMs() - start)
            host.OnFrameRequest();
        const StepReport& report = engine.Step(LoopKind::Synchronous);
        host.OnStepDone(report);
        for (const ShotEvent& e : report.events)
            host.OnShotEvent(e);
        if (report.finished)
            break;
    }
    host.OnFrameRequest();
    host.OnShotEnded();
}

} // namespace desk
