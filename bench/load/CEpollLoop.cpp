/*
 * One epoll descriptor per thread collects the readiness of every registered CEpollSock, and a
 * single QSocketNotifier watches it, so Qt wakes once and Drain passes each event to its
 * connection. A connection registers for an id, then adds, modifies or removes its current socket
 * under that id and a generation packed into the event data. Later queues ids whose Deliver and
 * Flush run from one queued call.
 */
#include "bench/load/CEpollLoop.h"

#include "bench/load/CEpollSock.h"

#include <array>
#include <sys/epoll.h>
#include <unistd.h>

namespace load {

namespace {
// Drain reads at most this many events; the rest stay ready and wake the notifier again, since no
// EPOLLET is set.
constexpr int kBatch = 256;
}

CEpollLoop& CEpollLoop::ForThread() {
    thread_local CEpollLoop loop;
    return loop;
}

// If epoll_create1 fails, m_epoll stays negative, no notifier is made and Add returns false.
CEpollLoop::CEpollLoop() : m_epoll(epoll_create1(EPOLL_CLOEXEC)) {
    if (m_epoll >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_epoll, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
    }
}

CEpollLoop::~CEpollLoop() {
    m_notifier.reset();
    if (m_epoll >= 0)
        ::close(m_epoll);
}

uint32_t CEpollLoop::Register(CEpollSock* sock) {
    // Ids start at 1 and only grow, so an id is never reused.
    const uint32_t id = m_nNextId++;
    m_socks.emplace(id, sock);
    return id;
}

void CEpollLoop::Unregister(uint32_t id) {
    m_socks.erase(id);
}

namespace {
epoll_event eventFor(uint32_t id, uint32_t gen, bool write) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | (write ? EPOLLOUT : 0u);
    // The id goes in the high 32 bits and the generation in the low bits: id 5 and gen 2 give
    // 0x0000000500000002.
    ev.data.u64 = (static_cast<uint64_t>(id) << 32) | gen;
    return ev;
}
} // namespace

bool CEpollLoop::Add(uint32_t id, uint32_t gen, int fd, bool write) {
    epoll_event ev = eventFor(id, gen, write);
    return m_epoll >= 0 && epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev) == 0;
}

void CEpollLoop::Modify(uint32_t id, uint32_t gen, int fd, bool write) {
    epoll_event ev = eventFor(id, gen, write);
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &ev);
}

void CEpollLoop::Remove(int fd) {
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
}

void CEpollLoop::Later(uint32_t id) {
    m_later.push_back(id);
    if (m_bLaterPosted)
        return;
    m_bLaterPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { RunLater(); }, Qt::QueuedConnection);
}

void CEpollLoop::RunLater() {
    // The flag and list are reset first so that Later calls made during Deliver go to a new list
    // and a new posted call. The second lookup catches a connection that Deliver unregistered.
    m_bLaterPosted = false;
    std::vector<uint32_t> ids;
    ids.swap(m_later);
    for (const uint32_t id : ids) {
        if (const auto it = m_socks.find(id); it != m_socks.end())
            it->second->Deliver();
        if (const auto it = m_socks.find(id); it != m_socks.end())
            it->second->Flush();
    }
}

void CEpollLoop::Drain() {
    std::array<epoll_event, kBatch> events{};
    // A timeout of 0 means the call never blocks the Qt thread.
    const int n = epoll_wait(m_epoll, events.data(), kBatch, 0);
    for (int i = 0; i < n; ++i) {
        const epoll_event& e = events[static_cast<std::size_t>(i)];
        const auto it = m_socks.find(static_cast<uint32_t>(e.data.u64 >> 32));
        // Events from an older generation of the socket are dropped.
        if (it != m_socks.end() && it->second->m_nGen == static_cast<uint32_t>(e.data.u64))
            it->second->OnEvents(e.events);
    }
}

} // namespace load
