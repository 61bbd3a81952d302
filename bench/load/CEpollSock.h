#pragma once
// The socket component on a non-blocking socket of one epoll set shared by
// every connection of the thread: Qt's own sockets put each descriptor into
// every poll of the event loop, so ten thousand connections in one process
// would pay for all of them on every wake-up. The epoll set is one
// descriptor on the event loop; only the sockets with news are looked at.
//
// It keeps the component's rules: bytes are delivered in exactly the counts
// asked for, never from inside ReceiveBytes; a connection that fails while
// connecting says so with OnConnect(0); one dropped later is left to the
// receiver's watchdog. Writes of one turn of the event loop go out together,
// as the Qt socket's buffer sends them. No proxy; no silence timer (the
// connection's own watchdogs cover silence).

#include "platform/epoll/CEpollLoop.h"
#include "platform/qevsock/CReceiveQueue.h"
#include "platform/qevsock/IQevSock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace load {

class CEpollSock final : public platform::IQevSock, private platform::IEpollHandler {
public:
    CEpollSock();
    ~CEpollSock() override;
    CEpollSock(const CEpollSock&) = delete;
    CEpollSock& operator=(const CEpollSock&) = delete;

    void Close() override;
    bool Connect(const std::string& address, long port) override;
    short SendData(const uint8_t* data, long count, short flag) override;
    void SetProxy(short, const std::string&, long) override {}
    void SetProxyWithAuth(short, const std::string&, long, const std::string&,
                          const std::string&) override {}
    bool ReceiveBytes(long count) override;
    void SetTimeoutValue(long) override {}
    void Advise(platform::IQevSockEvents* sink) override;
    void Unadvise(platform::IQevSockEvents* sink) override;

private:
    void OnEpollEvents(uint32_t gen, uint32_t events) override;
    // Deliveries, then writes of this turn of the event loop.
    void OnEpollLater() override;
    void Flush();
    void Deliver();
    void Drop();
    void FireConnect(short result);
    void WantWrite(bool on);

    platform::CEpollLoop& m_loop;
    uint32_t m_nId = 0;  // this connection in the loop
    uint32_t m_nGen = 0; // its current socket; a new one for every connect
    int m_fd = -1;
    bool m_bConnectFailed = false; // reported from the loop, not from Connect
    bool m_bConnecting = false;
    bool m_bWantWrite = false;
    bool m_bDelivering = false;
    platform::CReceiveQueue m_queue;
    std::vector<uint8_t> m_out;
    std::vector<platform::IQevSockEvents*> m_sinks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace load
