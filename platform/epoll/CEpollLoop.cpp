/*
 * Wraps one epoll descriptor per thread in a QSocketNotifier, so Qt's loop watches a single fd and
 * Drain dispatches the ready ones. Each watched fd carries its handler id and a generation packed
 * into the event data. Later queues handler ids and posts one RunLater for them.
 */
#include "platform/epoll/CEpollLoop.h"

#include <array>
#include <sys/epoll.h>
#include <unistd.h>

namespace platform {

namespace {
// Events taken per wake-up; more stay ready (level-triggered) for the next
// one, after the timers and the other descriptors had their turn.
constexpr int kBatch = 256;

epoll_event eventFor(uint32_t id, uint32_t gen, uint32_t events) {
    epoll_event ev{};
    ev.events = events;
    // The id goes in the high 32 bits and the generation in the low 32: id 3 with gen 7 gives
    // 0x0000000300000007.
    ev.data.u64 = (static_cast<uint64_t>(id) << 32) | gen;
    return ev;
}
} // namespace

CEpollLoop& CEpollLoop::ForThread() {
    thread_local CEpollLoop loop;
    return loop;
}

CEpollLoop::CEpollLoop() : m_epoll(epoll_create1(EPOLL_CLOEXEC)) {
    if (m_epoll >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_epoll, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
    }
}

CEpollLoop::~CEpollLoop() {
    // The notifier goes before the descriptor is closed, so Qt never watches a closed fd.
    m_notifier.reset();
    if (m_epoll >= 0)
        ::close(m_epoll);
}

uint32_t CEpollLoop::Register(IEpollHandler* handler) {
    const uint32_t id = m_nNextId++;
    m_handlers.emplace(id, handler);
    return id;
}

void CEpollLoop::Unregister(uint32_t id) {
    m_handlers.erase(id);
}

bool CEpollLoop::Add(uint32_t id, uint32_t gen, int fd, uint32_t events) {
    epoll_event ev = eventFor(id, gen, events);
    if (m_epoll < 0 || epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev) != 0)
        return false;
    ++m_nWatched;
    return true;
}

void CEpollLoop::Modify(uint32_t id, uint32_t gen, int fd, uint32_t events) {
    epoll_event ev = eventFor(id, gen, events);
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &ev);
}

void CEpollLoop::Remove(int fd) {
    if (m_epoll >= 0 && epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr) == 0)
        --m_nWatched;
}

void CEpollLoop::Later(uint32_t id) {
    m_later.push_back(id);
    // One queued call serves every Later made before it runs; an id added twice is called twice.
    if (m_bLaterPosted)
        return;
    m_bLaterPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { RunLater(); }, Qt::QueuedConnection);
}

void CEpollLoop::RunLater() {
    // The flag is cleared and the list swapped first, so a handler that calls Later now gets a new
    // queued pass instead of growing the list being walked.
    m_bLaterPosted = false;
    std::vector<uint32_t> ids;
    ids.swap(m_later);
    for (const uint32_t id : ids)
        if (const auto it = m_handlers.find(id); it != m_handlers.end())
            it->second->OnEpollLater();
}

void CEpollLoop::Drain() {
    std::array<epoll_event, kBatch> events{};
    // Timeout 0: the notifier already reported the set ready, so this must not block.
    const int n = epoll_wait(m_epoll, events.data(), kBatch, 0);
    for (int i = 0; i < n; ++i) {
        const epoll_event& e = events[static_cast<std::size_t>(i)];
        const auto it = m_handlers.find(static_cast<uint32_t>(e.data.u64 >> 32));
        if (it != m_handlers.end())
            it->second->OnEpollEvents(static_cast<uint32_t>(e.data.u64), e.events);
    }
}

} // namespace platform
