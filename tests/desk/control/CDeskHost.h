#pragma once
// A host for the desk control as the program holds it: the control comes
// from the Bexlo plugin through the component registry, a recording sink
// hears its events, and the site's seams carry a recording renderer,
// recording sound effects and a virtual shot clock. Timers and message boxes
// are caught by the platform's test driver and hook, which the test creates
// before any host.

#include "desk/control/IDesk.h"
#include "desk/control/IDeskSite.h"
#include "desk/model/SphereRecords.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/timers/CWindowTimers.h"
#include "tests/support/desk/control/CRecordingDeskRenderer.h"
#include "tests/support/desk/sound/CRecordingSoundEffects.h"

#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace desk::test {

struct FiredEvent {
    std::string name;
    std::vector<int64_t> args;
    std::thread::id thread;
    SphereRecords records{}; // End_OnStart / End_OnPlay
    JudgeRecord judge{};
};

class CRecordingSink final : public _IDeskEvents {
public:
    std::vector<FiredEvent> events;
    // Runs after each event is recorded, e.g. to answer it as a host would.
    std::function<void(const FiredEvent&)> onEvent;

    std::vector<std::string> Names() const;
    int Count(const std::string& name) const;
    const FiredEvent* Last(const std::string& name) const;
    void clear() { events.clear(); }

    void AgreeStart() override;
    void TurnOnStart(int32_t arc) override;
    void TurnOnPlay(int32_t arc) override;
    void BeginOnStart(int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) override;
    void BeginOnPlay(int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) override;
    void EndOnStart(int num, SphereRecordSpan info, const JudgeRecord& jginfo) override;
    void EndOnPlay(int num, SphereRecordSpan info, const JudgeRecord& jginfo) override;
    void Guo() override;
    void GuoMoving() override;
    void Moving(int32_t x, int32_t y, int32_t z) override;
    void Moved(int32_t x, int32_t y, int32_t z) override;
    void EnableAdv(int16_t isenable) override;
    void EndCrash() override;
    void SendDetect() override;
    void StartCrash() override;
    void EndOnStartNoSendJg() override;
    void EndOnPlayNoSendJg() override;

private:
    void Add(std::string name, std::vector<int64_t> args = {});
    void Add(FiredEvent e);
};

// Shot time that moves only by the worker's own pauses: every step is ahead
// of the display, so every step is drawn, and nothing sleeps.
class CVirtualShotClock final : public IShotClock {
public:
    int64_t NowMs() override { return m_now; }
    void SleepMs(int ms) override { m_now += ms; }

private:
    std::atomic<int64_t> m_now{1000};
};

// Shot time that runs away: the worker is always behind, draws nothing and
// never pauses, so it steps freely while the UI thread does other things.
class CRunawayShotClock final : public IShotClock {
public:
    int64_t NowMs() override { return m_now += 1000; }
    void SleepMs(int ms) override { m_now += ms; }

private:
    std::atomic<int64_t> m_now{0};
};

// Virtual shot time whose worker stops in its `holdAt`-th pause until the
// test lets it go: while it is held the shot is certainly running, however
// fast the worker steps, and it is held on its own thread, outside any
// hand-over to the UI thread.
class CHeldShotClock final : public IShotClock {
public:
    explicit CHeldShotClock(int holdAt) : m_holdAt(holdAt) {}
    int64_t NowMs() override { return m_now; }
    void SleepMs(int ms) override {
        m_now += ms;
        std::unique_lock lock(m_mutex);
        if (++m_pauses != m_holdAt)
            return;
        m_held = true;
        m_released.wait(lock, [this] { return m_let; });
        m_held = false;
    }
    bool Held() const {
        const std::lock_guard lock(m_mutex);
        return m_held;
    }
    void Release() {
        {
            const std::lock_guard lock(m_mutex);
            m_let = true;
        }
        m_released.notify_all();
    }

private:
    const int m_holdAt;
    std::atomic<int64_t> m_now{1000};
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    int m_pauses = 0;
    bool m_held = false;
    bool m_let = false;
};

class CDeskHost {
public:
    // With `init`, SetResourceDir and InitTable(width × height) are called.
    explicit CDeskHost(int width = 800, int height = 600, bool init = true);
    ~CDeskHost();

    platform::CComponentRegistry registry;
    std::unique_ptr<QWidget> widget;
    IDesk* desk = nullptr;
    control::IDeskSite* site = nullptr;
    CRecordingSink sink;
    std::shared_ptr<control::CRecordingDeskRenderer::CRecord> frames;
    std::shared_ptr<sound::CRecordingSoundEffects> sounds;

    // Pointer input in window pixels.
    void Move(int x, int y);
    void Press(int x, int y);
    void Release(int x, int y);
    // A key pressed and let go over the desk, as the window system sends it.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1);

    // Runs the UI thread's event loop until no shot runs any more.
    void WaitForShot();
    control::DeskScene Scene() const { return site->CurrentScene(); }
    // The window pixel over a world point (truncated).
    QPoint PixelAt(double x, double y) const;
};

// Sixteen records: the object balls given in `on` at their points, every
// other object ball pocketed earlier and in its tray slot, the cue ball at (cx, cy).
struct BallAt {
    int index;
    double x;
    double y;
};
SphereRecords tableWith(double cx, double cy, std::initializer_list<BallAt> on = {},
                        int16_t cueStatus = kOnTable);

// A player desk of 800 × 600 with the players "Ann" (loc 0, score 3) and
// "Bob" (loc 1, score 5).
class DeskFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // A rack dealt to loc in the given status, as the host deals one.
    void Rack(int16_t loc, int16_t status, const SphereRecords& records);
    void Rack(int16_t loc, int16_t status = DeskStatus::BreakAiming);
    // The local player's turn after a foul: the cue ball in hand, the given
    // object balls on the table; the sink starts empty.
    void Placing(std::initializer_list<BallAt> on = {});
    control::DeskScene Scene() const { return host.Scene(); }

    platform::CManualTimerDriver timers;
    platform::CScopedMessageBoxHook boxes;
    CDeskHost host;
    IDesk& desk = *host.desk;
};

std::string gbk(const char* utf8);

} // namespace desk::test
