#include "platform/timers/CDeadlineQueue.h"
#include "platform/timers/CWindowTimers.h"
#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

using platform::CDeadlineQueue;
using platform::IDeadlineTarget;

namespace {

struct Fired {
    int64_t at;
    int target;
    int id;
    bool operator==(const Fired&) const = default;
};

// A queue on a clock the test moves.
struct ManualQueue {
    int64_t now = 0;
    CDeadlineQueue queue{[this] { return now; }};
    std::vector<Fired> fired;

    // Runs every pass due at each millisecond up to `to`, as the timer would.
    void AdvanceTo(int64_t to) {
        while (now < to) {
            ++now;
            while (queue.RunDue() > 0) {
            }
        }
    }
};

struct Target : IDeadlineTarget {
    ManualQueue& q;
    int name;
    std::function<void(int)> onDeadline;
    Target(ManualQueue& queue, int n) : q(queue), name(n) {}
    void OnDeadline(int id) override {
        q.fired.push_back({q.now, name, id});
        if (onDeadline)
            onDeadline(id);
    }
};

TEST(DeadlineQueue, FiresInDeadlineOrderThenArmingOrder) {
    ManualQueue q;
    Target a(q, 1), b(q, 2);
    q.queue.Arm(a, 7, 30, false);
    q.queue.Arm(b, 7, 10, false); // same id, other target: its own entry
    q.queue.Arm(b, 8, 30, false); // same deadline as (a, 7), armed later
    q.queue.Arm(a, 9, 20, false);
    q.AdvanceTo(100);
    EXPECT_EQ(q.fired, (std::vector<Fired>{{10, 2, 7}, {20, 1, 9}, {30, 1, 7}, {30, 2, 8}}));
    EXPECT_EQ(q.queue.Size(), 0u);
}

TEST(DeadlineQueue, ReArmMovesTheDeadlineEitherWay) {
    ManualQueue q;
    Target a(q, 1);
    q.queue.Arm(a, 1, 100, false);
    q.queue.Arm(a, 2, 50, false);
    q.AdvanceTo(40);
    q.queue.Arm(a, 1, 5, false);   // earlier: 45
    q.queue.Arm(a, 2, 100, false); // later: 140, a watchdog fed in time
    EXPECT_EQ(q.queue.Size(), 2u);
    q.AdvanceTo(200);
    EXPECT_EQ(q.fired, (std::vector<Fired>{{45, 1, 1}, {140, 1, 2}}));
}

TEST(DeadlineQueue, RepeatingEntryKeepsItsPeriodAndCatchesUpOnce) {
    ManualQueue q;
    Target a(q, 1);
    q.queue.Arm(a, 1, 30, true);
    q.AdvanceTo(95);
    // A pass that comes late (the loop was busy) fires once, then runs on
    // from then, as a Qt timer does: no burst of missed periods.
    q.now = 200;
    q.queue.RunDue();
    q.AdvanceTo(235);
    EXPECT_EQ(q.fired,
              (std::vector<Fired>{{30, 1, 1}, {60, 1, 1}, {90, 1, 1}, {200, 1, 1}, {230, 1, 1}}));
    EXPECT_TRUE(q.queue.Armed(a, 1));
}

TEST(DeadlineQueue, CancelledEntriesNeverFire) {
    ManualQueue q;
    Target a(q, 1);
    for (int id = 0; id < 8; ++id)
        q.queue.Arm(a, id, 10 * (id + 1), id % 2 == 0);
    for (int id = 0; id < 8; id += 3)
        q.queue.Cancel(a, id);
    q.queue.Cancel(a, 99); // never armed: nothing happens
    EXPECT_FALSE(q.queue.Armed(a, 3));
    EXPECT_TRUE(q.queue.Armed(a, 4));
    q.AdvanceTo(80);
    std::vector<int> ids;
    for (const Fired& f : q.fired)
        ids.push_back(f.id);
    // 2 repeats every 30 ms; at 60 it was re-armed after 5 was armed.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5, 2, 7}));
}

TEST(DeadlineQueue, TargetsMayChangeTheQueueWhileEntriesFire) {
    ManualQueue q;
    Target a(q, 1), b(q, 2);
    auto c = std::make_unique<Target>(q, 3);
    a.onDeadline = [&](int) {
        q.queue.Cancel(b, 1);  // due in this same pass: must not fire
        q.queue.Cancel(*c, 1); // c goes away from inside the pass
        c.reset();
        q.queue.Arm(a, 2, 0, true); // zero delay: waits for the next pass
    };
    q.queue.Arm(a, 1, 10, false);
    q.queue.Arm(b, 1, 10, false);
    q.queue.Arm(*c, 1, 10, false);
    q.now = 10;
    EXPECT_EQ(q.queue.RunDue(), 1);
    EXPECT_EQ(q.fired, (std::vector<Fired>{{10, 1, 1}}));
    EXPECT_EQ(q.queue.RunDue(), 1); // the zero-delay entry, once per pass
    EXPECT_EQ(q.queue.RunDue(), 1);
    q.queue.Cancel(a, 2);
    EXPECT_EQ(q.queue.RunDue(), 0);
    EXPECT_EQ(q.queue.Size(), 0u);
}

// Many arms, re-arms and cancels in random order against a plain model:
// the heap's positions must stay right after every kind of move.
TEST(DeadlineQueue, AgreesWithAPlainModelUnderRandomUse) {
    ManualQueue q;
    std::vector<std::unique_ptr<Target>> targets;
    for (int t = 0; t < 4; ++t)
        targets.push_back(std::make_unique<Target>(q, t));
    // (target, id) → (deadline, order) of the entries armed once.
    std::map<std::pair<int, int>, std::pair<int64_t, int>> model;
    std::vector<Fired> expected;
    int order = 0;
    std::mt19937 random(12345);
    for (int step = 0; step < 5000; ++step) {
        const int t = int(random() % 4);
        const int id = int(random() % 16);
        switch (random() % 4) {
        case 0:
        case 1: {
            const int delay = int(random() % 40);
            q.queue.Arm(*targets[std::size_t(t)], id, delay, false);
            model[{t, id}] = {q.now + delay, order++};
            break;
        }
        case 2:
            q.queue.Cancel(*targets[std::size_t(t)], id);
            model.erase({t, id});
            break;
        default: {
            const int64_t to = q.now + int64_t(random() % 10);
            std::vector<std::tuple<int64_t, int, int, int>> due;
            for (auto it = model.begin(); it != model.end();) {
                // An entry armed with no delay fires at the next pass.
                if (std::max(it->second.first, q.now + 1) <= to) {
                    due.emplace_back(it->second.first, it->second.second, it->first.first,
                                     it->first.second);
                    it = model.erase(it);
                } else {
                    ++it;
                }
            }
            std::sort(due.begin(), due.end());
            for (const auto& [deadline, o, target, entry] : due)
                expected.push_back({std::max(deadline, q.now + 1), target, entry});
            q.AdvanceTo(to);
            break;
        }
        }
        ASSERT_EQ(q.queue.Size(), model.size()) << "step " << step;
    }
    EXPECT_EQ(q.fired, expected);
}

// UseThreadQueue puts window timers on the thread's queue: they run on the
// event loop through its one Qt timer, re-armed and killed as before.
TEST(DeadlineQueue, WindowTimersRunOnTheThreadQueue) {
    struct Owner : platform::ITimerOwner {
        std::vector<std::pair<int, int64_t>> fired;
        platform::CWindowTimers* timers = nullptr;
        void OnTimer(int id) override {
            fired.emplace_back(id, platform::CWindowTimers::NowMs());
            if (id == 2)
                timers->KillTimer(2);
        }
    } owner;
    platform::CWindowTimers::UseThreadQueue();
    CDeadlineQueue& queue = CDeadlineQueue::ForThread();
    auto timers = std::make_unique<platform::CWindowTimers>(owner);
    owner.timers = timers.get();
    const int64_t start = platform::CWindowTimers::NowMs();
    timers->SetTimer(1, 60000); // never due here: killed with its owner
    timers->SetTimer(2, 20);
    timers->SetTimer(3, 5);
    EXPECT_EQ(queue.Size(), 3u);
    ASSERT_TRUE(test_support::waitUntil([&] { return owner.fired.size() >= 3; }));
    // 3 repeats every 5 ms; 2 fires once at 20 ms and kills itself.
    int twos = 0;
    for (const auto& [id, at] : owner.fired) {
        EXPECT_NE(id, 1);
        if (id == 2) {
            ++twos;
            EXPECT_GE(at - start, 20);
        }
    }
    ASSERT_TRUE(test_support::waitUntil([&] {
        return std::count_if(owner.fired.begin(), owner.fired.end(),
                             [](const auto& f) { return f.first == 2; }) == 1 &&
               owner.fired.size() >= 6;
    }));
    timers.reset();
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_LE(twos, 1);
}

} // namespace
