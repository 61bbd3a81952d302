#pragma once
// The epoll set of the thread's CEpollSock connections, on the Qt event loop
// as one descriptor. Events are looked up by connection and socket
// generation, so an event for a socket closed earlier in the same batch
// finds nothing.

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace load {

class CEpollSock;

class CEpollLoop final : public QObject {
public:
    static CEpollLoop& ForThread();
    ~CEpollLoop() override;

    // A connection for its lifetime; its id.
    uint32_t Register(CEpollSock* sock);
    void Unregister(uint32_t id);
    // Its socket of generation `gen`, for reading (and writing when `write`):
    // events of an older socket of the same connection are not passed on.
    bool Add(uint32_t id, uint32_t gen, int fd, bool write);
    void Modify(uint32_t id, uint32_t gen, int fd, bool write);
    void Remove(int fd);
    // Flushes and deliveries run once the current turn of the loop is done.
    void Later(uint32_t id);

private:
    CEpollLoop();
    void Drain();
    void RunLater();

    int m_epoll = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    uint32_t m_nNextId = 1;
    std::unordered_map<uint32_t, CEpollSock*> m_socks;
    std::vector<uint32_t> m_later;
    bool m_bLaterPosted = false;
};

} // namespace load
