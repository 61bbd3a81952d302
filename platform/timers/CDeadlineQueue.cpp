/*
 * Keeps each entry in a slot of m_slots, orders the slots in a binary min-heap of slot numbers,
 * and finds an entry's slot from (target, id) through m_index. Each entry records its own heap
 * position, which Place keeps current, so Cancel and re-Arm reach it directly and Fix moves it in
 * O(log n). Slots freed by RemoveAt are reused through m_freeSlots. On a driven queue the Qt
 * timer's handler runs RunDue and then Schedule; a queue built without one relies on its owner to
 * call RunDue.
 */
#include "platform/timers/CDeadlineQueue.h"

#include <algorithm>
#include <chrono>

namespace platform {

int64_t CDeadlineQueue::MonotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CDeadlineQueue& CDeadlineQueue::ForThread() {
    // Each thread gets its own queue, built on its first call from that thread, so the QTimer is
    // created on that thread and runs on its event loop.
    thread_local CDeadlineQueue queue(MonotonicMs, true);
    return queue;
}

CDeadlineQueue::CDeadlineQueue(Clock clock) : CDeadlineQueue(std::move(clock), false) {}

CDeadlineQueue::CDeadlineQueue(Clock clock, bool driven) : m_clock(std::move(clock)) {
    if (!driven)
        return;
    m_timer = std::make_unique<QTimer>();
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        // Cleared first so that any Arm made from inside RunDue, and the Schedule after it, no
        // longer count on a timer that has already fired.
        m_bTimerArmed = false;
        RunDue();
        Schedule();
    });
}

CDeadlineQueue::~CDeadlineQueue() = default;

bool CDeadlineQueue::Before(uint32_t a, uint32_t b) const {
    const Entry& x = m_slots[a];
    const Entry& y = m_slots[b];
    // The order counter is unique to each arming, so two entries never compare equal and equal
    // deadlines fire in the order they were armed.
    return x.deadline != y.deadline ? x.deadline < y.deadline : x.order < y.order;
}

void CDeadlineQueue::Place(uint32_t pos, uint32_t slot) {
    m_heap[pos] = slot;
    m_slots[slot].heapPos = pos;
}

void CDeadlineQueue::SiftUp(uint32_t pos) {
    // The entry is held aside while earlier parents move down into the gap, and it is placed once
    // at the end; Place keeps every moved entry's heapPos correct.
    const uint32_t slot = m_heap[pos];
    while (pos > 0) {
        const uint32_t parent = (pos - 1) / 2;
        if (!Before(slot, m_heap[parent]))
            break;
        Place(pos, m_heap[parent]);
        pos = parent;
    }
    Place(pos, slot);
}

void CDeadlineQueue::SiftDown(uint32_t pos) {
    const uint32_t slot = m_heap[pos];
    const auto n = static_cast<uint32_t>(m_heap.size());
    for (;;) {
        uint32_t child = 2 * pos + 1;
        if (child >= n)
            break;
        // Picks the earlier of the two children, so the entry moving up into `pos` is never later
        // than its sibling.
        if (child + 1 < n && Before(m_heap[child + 1], m_heap[child]))
            ++child;
        if (!Before(m_heap[child], slot))
            break;
        Place(pos, m_heap[child]);
        pos = child;
    }
    Place(pos, slot);
}

void CDeadlineQueue::Fix(uint32_t pos) {
    // A re-armed entry or one moved into a gap may belong either higher or lower, so the direction
    // is chosen by comparing it with its parent.
    if (pos > 0 && Before(m_heap[pos], m_heap[(pos - 1) / 2]))
        SiftUp(pos);
    else
        SiftDown(pos);
}

void CDeadlineQueue::RemoveAt(uint32_t pos) {
    const uint32_t slot = m_heap[pos];
    Entry& e = m_slots[slot];
    // The index entry goes first, so Armed returns false from here on even if the entry is still
    // due in this pass.
    m_index.erase(Key{e.target, e.id});
    e.target = nullptr;
    m_freeSlots.push_back(slot);
    const uint32_t last = m_heap.back();
    m_heap.pop_back();
    // When the removed entry was the last one, nothing moves. Otherwise the last entry fills the
    // gap, and it may belong above or below it because it came from another branch of the heap.
    if (pos < m_heap.size()) {
        Place(pos, last);
        Fix(pos);
    }
}

void CDeadlineQueue::Arm(IDeadlineTarget& target, int id, int delayMs, bool repeat) {
    const int interval = std::max(delayMs, 0);
    // An entry that is already armed keeps its slot and only gets a new deadline, interval and
    // order. So re-arming at Now 1000 with a delay of 250 moves it to 1250, whatever its old
    // deadline was.
    const auto [it, added] = m_index.try_emplace(Key{&target, id}, 0u);
    if (added) {
        uint32_t slot;
        if (!m_freeSlots.empty()) {
            slot = m_freeSlots.back();
            m_freeSlots.pop_back();
        } else {
            slot = static_cast<uint32_t>(m_slots.size());
            m_slots.emplace_back();
        }
        it->second = slot;
        m_slots[slot].target = &target;
        m_slots[slot].id = id;
        m_heap.push_back(slot);
        m_slots[slot].heapPos = static_cast<uint32_t>(m_heap.size() - 1);
    }
    Entry& e = m_slots[it->second];
    e.deadline = Now() + interval;
    e.order = m_nNextOrder++;
    e.intervalMs = interval;
    e.repeat = repeat;
    Fix(e.heapPos);
    Schedule();
}

void CDeadlineQueue::Cancel(IDeadlineTarget& target, int id) {
    // The Qt timer is left as it is: if it fires for nothing, it re-arms.
    if (const auto it = m_index.find(Key{&target, id}); it != m_index.end())
        RemoveAt(m_slots[it->second].heapPos);
}

bool CDeadlineQueue::Armed(const IDeadlineTarget& target, int id) const {
    return m_index.count(Key{&target, id}) != 0;
}

int CDeadlineQueue::RunDue() {
    // The clock is read once per pass, so entries that fall due while callbacks run wait for the
    // next pass.
    const int64_t now = Now();
    // Entries armed from here on have a later order: they wait for the next
    // pass, so a zero-delay repeating entry cannot hold the loop.
    const uint64_t passOrder = m_nNextOrder;
    int fired = 0;
    while (!m_heap.empty()) {
        const uint32_t slot = m_heap.front();
        Entry& e = m_slots[slot];
        if (e.deadline > now || e.order >= passOrder)
            break;
        // Copied out because OnDeadline may arm entries, which can grow m_slots and leave `e`
        // pointing at freed memory, or may cancel this entry and hand its slot to another.
        IDeadlineTarget* target = e.target;
        const int id = e.id;
        if (e.repeat) {
            // Late by more than a period: once, then on from now.
            e.deadline = std::max(e.deadline + e.intervalMs, now + e.intervalMs);
            e.order = m_nNextOrder++;
            // The deadline only grows, so the entry can only move down from the top.
            SiftDown(0);
        } else {
            RemoveAt(0);
        }
        ++fired;
        target->OnDeadline(id); // may arm, cancel or destroy anything
    }
    return fired;
}

void CDeadlineQueue::Schedule() {
    if (!m_timer || m_heap.empty())
        return;
    const int64_t next = m_slots[m_heap.front()].deadline;
    if (m_bTimerArmed && m_nTimerFor <= next)
        return;
    // A deadline already past gives a zero wait. A deadline more than a day away makes the timer
    // fire early with nothing due; the Schedule after that RunDue arms it again. The cap also
    // keeps the wait within an int.
    const int64_t wait = std::clamp<int64_t>(next - Now(), 0, 24 * 3600 * 1000);
    m_nTimerFor = next;
    m_bTimerArmed = true;
    m_timer->start(static_cast<int>(wait));
}

} // namespace platform
