/*
 * Tracks each owner's running timers in m_intervals and passes every start and stop to a backend
 * chosen on the first SetTimer. The backend is an installed CManualTimerDriver's State, shared by
 * all owners; the thread's QueueTimerBackend, also shared; or a QtTimerBackend of the owner's own.
 * The owner keeps that backend for the rest of its life, so installing a driver or calling
 * UseThreadQueue later has no effect on it. Every backend calls back into Fire, which drops
 * expiries of timers that are no longer in m_intervals.
 */
#include "platform/timers/CWindowTimers.h"

#include "platform/timers/CDeadlineQueue.h"

#include <QObject>
#include <QTimerEvent>
#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

namespace platform {

// Every call names the owner, so one backend can serve many owners; the Qt backend ignores that
// argument because it serves only the owner it was built for.
class ITimerBackend {
public:
    virtual ~ITimerBackend() = default;
    virtual void Start(CWindowTimers* timers, int id, int intervalMs) = 0;
    virtual void Stop(CWindowTimers* timers, int id) = 0;
    virtual void Detach(CWindowTimers* timers) = 0;
};

// ---- event-loop backend ---------------------------------------------------

namespace {

class QtTimerBackend final : public QObject, public ITimerBackend {
public:
    explicit QtTimerBackend(CWindowTimers* timers) : m_timers(timers) {}

    void Start(CWindowTimers*, int id, int intervalMs) override {
        // Stops the old Qt timer first, so re-arming replaces it instead of leaving a second timer
        // firing at the old interval.
        Stop(nullptr, id);
        m_qtIds[id] = startTimer(std::max(intervalMs, 0), Qt::PreciseTimer);
    }
    void Stop(CWindowTimers*, int id) override {
        if (auto it = m_qtIds.find(id); it != m_qtIds.end()) {
            killTimer(it->second);
            m_qtIds.erase(it);
        }
    }
    void Detach(CWindowTimers*) override {
        for (const auto& [id, qtId] : m_qtIds)
            killTimer(qtId);
        m_qtIds.clear();
        // Events still queued after this find no owner and are dropped.
        m_timers = nullptr;
    }

    bool InEvent() const { return m_bInEvent; }

protected:
    void timerEvent(QTimerEvent* event) override {
        for (const auto& [id, qtId] : m_qtIds) {
            if (qtId == event->timerId()) {
                if (m_timers) {
                    m_bInEvent = true;
                    m_timers->Fire(id);
                    m_bInEvent = false;
                }
                // Returns at once because Fire may destroy the owner, whose Detach then clears
                // m_qtIds under this loop.
                return;
            }
        }
    }

private:
    CWindowTimers* m_timers;
    std::map<int, int> m_qtIds; // our id → Qt's id
    bool m_bInEvent = false;
};

// ---- deadline-queue backend -------------------------------------------------

// The timers of every owner on a thread in the thread's one queue. An owner
// is an entry's target, so the queue needs no object per owner.
class QueueTimerBackend final : public ITimerBackend {
public:
    void Start(CWindowTimers* timers, int id, int intervalMs) override {
        // Always periodic, because a window timer keeps firing until it is killed.
        CDeadlineQueue::ForThread().Arm(*timers, id, intervalMs, true);
    }
    void Stop(CWindowTimers* timers, int id) override {
        CDeadlineQueue::ForThread().Cancel(*timers, id);
    }
    // The owner stops each of its timers before it detaches.
    void Detach(CWindowTimers*) override {}
};

thread_local bool t_bUseQueue = false;

std::shared_ptr<ITimerBackend> ThreadQueueBackend() {
    // One backend per thread, shared by all its owners; it holds no state, since the thread's
    // queue does the work.
    thread_local const auto backend = std::make_shared<QueueTimerBackend>();
    return backend;
}

} // namespace

// ---- virtual-clock backend --------------------------------------------------

struct CManualTimerDriver::State final : ITimerBackend {
    struct Entry {
        int64_t deadline;
        uint64_t order;
        int interval;
    };
    int64_t now = 0;
    uint64_t nextOrder = 0;
    std::map<std::pair<CWindowTimers*, int>, Entry> entries;

    void Start(CWindowTimers* timers, int id, int intervalMs) override {
        // Takes at least 1 ms, because a zero interval would leave the timer due at the same
        // virtual time and Advance would never stop firing it.
        const int interval = std::max(intervalMs, 1);
        entries[{timers, id}] = Entry{now + interval, nextOrder++, interval};
    }
    void Stop(CWindowTimers* timers, int id) override { entries.erase({timers, id}); }
    void Detach(CWindowTimers* timers) override {
        std::erase_if(entries, [timers](const auto& e) { return e.first.first == timers; });
    }

    // The entry due first, or entries.end().
    auto Earliest() {
        // A linear scan over every entry, acceptable only for the small numbers of timers in
        // tests.
        return std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return std::tie(a.second.deadline, a.second.order) <
                   std::tie(b.second.deadline, b.second.order);
        });
    }

    // Fires the earliest timer if it falls due by `limit`.
    bool FireOne(int64_t limit) {
        auto it = Earliest();
        if (it == entries.end() || it->second.deadline > limit)
            return false;
        auto [timers, id] = it->first;
        // The clock jumps to the deadline before firing so NowMs inside OnTimer reads the firing
        // time. The next deadline is set before Fire, which may erase this entry or re-arm it.
        // With a 100 ms timer at 0, Advance(250) fires it at 100 and 200 and then leaves the clock
        // at 250.
        now = it->second.deadline;
        it->second.deadline += it->second.interval;
        it->second.order = nextOrder++;
        timers->Fire(id); // may set, kill or destroy any timer
        return true;
    }
};

namespace {
CManualTimerDriver* g_driver = nullptr;
}

CManualTimerDriver::CManualTimerDriver() : m_state(std::make_shared<State>()) {
    // Process-wide and last one wins; the destructor clears it only while this driver is still the
    // current one.
    g_driver = this;
}

CManualTimerDriver::~CManualTimerDriver() {
    if (g_driver == this)
        g_driver = nullptr;
}

CManualTimerDriver* CManualTimerDriver::Current() {
    return g_driver;
}

void CManualTimerDriver::Advance(int64_t ms) {
    // A negative step is taken as zero, so the clock never runs backwards.
    const int64_t target = m_state->now + std::max<int64_t>(ms, 0);
    while (m_state->FireOne(target)) {
    }
    m_state->now = target;
}

bool CManualTimerDriver::FireNext() {
    return m_state->FireOne(std::numeric_limits<int64_t>::max());
}

int64_t CManualTimerDriver::Now() const {
    return m_state->now;
}

int CManualTimerDriver::ActiveCount() const {
    return int(m_state->entries.size());
}

// ---- the timers of one owner -----------------------------------------------

CWindowTimers::CWindowTimers(ITimerOwner& owner) : m_owner(owner) {}

CWindowTimers::~CWindowTimers() {
    // Every timer is stopped through the backend before Detach; for the Qt backend, Detach also
    // stops its events from reaching this destroyed owner.
    KillAll();
    if (m_backend)
        m_backend->Detach(this);
}

void CWindowTimers::SetTimer(int id, int intervalMs) {
    if (!m_backend) {
        if (auto* driver = CManualTimerDriver::Current())
            m_backend = std::shared_ptr<ITimerBackend>(driver->m_state, driver->m_state.get());
        else if (t_bUseQueue)
            m_backend = ThreadQueueBackend();
        else
            m_backend =
                std::shared_ptr<ITimerBackend>(new QtTimerBackend(this), [](ITimerBackend* b) {
                    // The owner may be destroyed inside its own OnTimer, while Qt
                    // is still delivering the backend's event: let the loop delete it.
                    auto* qt = static_cast<QtTimerBackend*>(b);
                    if (qt->InEvent())
                        qt->deleteLater();
                    else
                        delete qt;
                });
    }
    // Recorded before the backend starts, so IsActive and Interval already report the new timer if
    // it fires at once.
    m_intervals[id] = intervalMs;
    m_backend->Start(this, id, intervalMs);
}

void CWindowTimers::KillTimer(int id) {
    m_intervals.erase(id);
    if (m_backend)
        m_backend->Stop(this, id);
}

void CWindowTimers::KillAll() {
    // Steps past the element before KillTimer erases it from the map.
    for (auto it = m_intervals.begin(); it != m_intervals.end();)
        KillTimer((it++)->first);
}

bool CWindowTimers::IsActive(int id) const {
    return m_intervals.count(id) != 0;
}

int CWindowTimers::Interval(int id) const {
    const auto it = m_intervals.find(id);
    return it == m_intervals.end() ? -1 : it->second;
}

void CWindowTimers::UseThreadQueue() {
    t_bUseQueue = true;
}

int64_t CWindowTimers::NowMs() {
    if (const auto* driver = CManualTimerDriver::Current())
        return driver->Now();
    return CDeadlineQueue::MonotonicMs();
}

void CWindowTimers::Fire(int id) {
    // An expiry that arrives after KillTimer, such as a Qt event already queued or a timer killed
    // by an earlier OnTimer in the same pass, reaches no owner.
    if (IsActive(id))
        m_owner.OnTimer(id);
}

} // namespace platform
