#pragma once
// One epoll set for many sockets of a thread, on the Qt event loop as a
// single descriptor. Qt's own sockets put every descriptor into every poll
// of the event loop, so thousands of connections in one process would pay
// for all of them on every wake-up; here a wake-up costs the sockets that
// have news. Qt keeps running the timers and every other descriptor.
//
// The set is level-triggered: a handler that leaves bytes unread (a cap on
// what one connection may take per wake-up) is called again at the next
// wake-up without keeping its own list of sockets with more to read.
//
// Events are looked up by handler id, so an event for a handler gone earlier
// in the same batch finds nothing.

#include "platform/epoll/IEpollHandler.h"

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class CEpollLoop final : public QObject {
public:
    static CEpollLoop& ForThread();
    ~CEpollLoop() override;
    CEpollLoop(const CEpollLoop&) = delete;
    CEpollLoop& operator=(const CEpollLoop&) = delete;

    // False when the system gave no epoll set: nothing can be watched.
    bool Valid() const { return m_epoll >= 0; }

    // A handler for its lifetime; its id.
    uint32_t Register(IEpollHandler* handler);
    void Unregister(uint32_t id);
    // Watches `fd` for `events` (EPOLLIN, EPOLLOUT …) on behalf of handler
    // `id`; its events come with `gen`.
    bool Add(uint32_t id, uint32_t gen, int fd, uint32_t events);
    void Modify(uint32_t id, uint32_t gen, int fd, uint32_t events);
    void Remove(int fd);
    // OnEpollLater runs once the current turn of the loop is done.
    void Later(uint32_t id);

    // Sockets being watched (Add without Remove).
    int Watched() const { return m_nWatched; }

private:
    CEpollLoop();
    void Drain();
    void RunLater();

    int m_epoll = -1;
    int m_nWatched = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    uint32_t m_nNextId = 1;
    std::unordered_map<uint32_t, IEpollHandler*> m_handlers;
    std::vector<uint32_t> m_later;
    bool m_bLaterPosted = false;
};

} // namespace platform
