#pragma once
// Many timers behind one: deadlines in an indexed min-heap, a single Qt
// timer armed for the earliest. Qt keeps its timers in one sorted list, so
// with tens of thousands of them (a watchdog and a keep-alive per
// connection) every start or stop walks that list; here arming, re-arming
// and cancelling cost O(log n) and touch the Qt timer only when the earliest
// deadline moves earlier.
//
// An entry is (target, id). It fires once, or repeatedly every interval; a
// late repeating entry fires once and then runs on from the time it fired,
// as a Qt timer does. Due entries fire in deadline order, equal deadlines in
// the order they were armed. A target may arm, cancel or destroy anything
// from inside OnDeadline; an entry armed while due ones fire runs at the
// next pass, never in the same one.

#include "platform/timers/IDeadlineTarget.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class CDeadlineQueue final {
public:
    using Clock = std::function<int64_t()>;

    // The thread's queue, on the monotonic clock and the thread's event loop.
    static CDeadlineQueue& ForThread();
    // The monotonic clock in milliseconds.
    static int64_t MonotonicMs();

    // A queue on `clock` that nothing drives: its owner calls RunDue. For
    // tests, which move the clock themselves.
    explicit CDeadlineQueue(Clock clock);
    ~CDeadlineQueue();
    CDeadlineQueue(const CDeadlineQueue&) = delete;
    CDeadlineQueue& operator=(const CDeadlineQueue&) = delete;

    // Arms (or re-arms) entry `id` of `target` to fire `delayMs` from now,
    // then every `delayMs` when `repeat`.
    void Arm(IDeadlineTarget& target, int id, int delayMs, bool repeat);
    void Cancel(IDeadlineTarget& target, int id);
    bool Armed(const IDeadlineTarget& target, int id) const;
    std::size_t Size() const { return m_heap.size(); }
    // Milliseconds on the queue's clock.
    int64_t Now() const { return m_clock(); }

    // Fires every entry due by now; returns how many fired.
    int RunDue();

private:
    struct Entry {
        int64_t deadline = 0;
        uint64_t order = 0;
        IDeadlineTarget* target = nullptr;
        int id = 0;
        int intervalMs = 0;
        bool repeat = false;
        uint32_t heapPos = 0;
    };
    struct Key {
        const IDeadlineTarget* target;
        int id;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.target) ^ (std::size_t(uint32_t(k.id)) * 0x9E3779B1u);
        }
    };

    CDeadlineQueue(Clock clock, bool driven);
    bool Before(uint32_t a, uint32_t b) const;
    void Place(uint32_t pos, uint32_t slot);
    void SiftUp(uint32_t pos);
    void SiftDown(uint32_t pos);
    // Moves the entry at heap position `pos` to where its deadline belongs.
    void Fix(uint32_t pos);
    void RemoveAt(uint32_t pos);
    // Arms the Qt timer when the earliest deadline is before what it waits for.
    void Schedule();

    Clock m_clock;
    std::vector<Entry> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::vector<uint32_t> m_heap; // slots, earliest first
    std::unordered_map<Key, uint32_t, KeyHash> m_index;
    uint64_t m_nNextOrder = 0;
    std::unique_ptr<QTimer> m_timer; // only on a driven queue
    int64_t m_nTimerFor = 0;         // the deadline the Qt timer waits for
    bool m_bTimerArmed = false;
};

} // namespace platform
