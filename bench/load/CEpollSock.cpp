#include "bench/load/CEpollSock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace load {

namespace {
constexpr std::size_t kReadChunk = 16384;
// Source addresses 127.1.0.1 … 127.1.249.250 (the whole 127/8 is loopback).
constexpr uint32_t kSourceRows = 250;

// A connection to a loopback server comes from a loopback address of its
// own. From one address, the system searches its ephemeral ports for a free
// (source, destination) pair at every connect, a search that grows with the
// connections already made; with IP_BIND_ADDRESS_NO_PORT the bind leaves
// the port to the connect, which finds one at once at a fresh address.
void BindOwnLoopbackSource(int fd, const in_addr& to) {
    if ((ntohl(to.s_addr) >> 24) != 127)
        return;
    static uint32_t next = 0;
    const uint32_t k = next++ % (kSourceRows * kSourceRows);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr =
        htonl((127u << 24) | (1u << 16) | ((k / kSourceRows) << 8) | (1 + k % kSourceRows));
    const int on = 1;
    // Without either the connect still works, from the default address.
    if (::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on) == 0)
        ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from);
}
} // namespace

CEpollSock::CEpollSock()
    : m_loop(platform::CEpollLoop::ForThread()), m_nId(m_loop.Register(this)) {}

CEpollSock::~CEpollSock() {
    *m_alive = false;
    Drop();
    m_loop.Unregister(m_nId);
}

void CEpollSock::Drop() {
    if (m_fd >= 0) {
        m_loop.Remove(m_fd);
        ::close(m_fd);
    }
    m_fd = -1;
    ++m_nGen;
    m_bConnecting = false;
    m_bConnectFailed = false;
    m_bWantWrite = false;
    m_out.clear();
}

void CEpollSock::Close() {
    Drop();
    m_queue.Clear();
}

bool CEpollSock::Connect(const std::string& address, long port) {
    Close();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (port <= 0 || port > 65535)
        return false;
    // Numeric IPv4 only: the generator is told its server's address. Any
    // other fails as a refused connection would.
    const bool numeric = inet_pton(AF_INET, address.c_str(), &to.sin_addr) == 1;
    if (numeric)
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd >= 0)
        BindOwnLoopbackSource(m_fd, to.sin_addr);
    const bool started = numeric && m_fd >= 0 &&
                         (::connect(m_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 ||
                          errno == EINPROGRESS) &&
                         m_loop.Add(m_nId, m_nGen, m_fd, EPOLLIN | EPOLLRDHUP | EPOLLOUT);
    if (!started) {
        // Reported like a refused connection, and never from inside Connect.
        Drop();
        m_bConnectFailed = true;
        m_loop.Later(m_nId);
        return true;
    }
    m_bConnecting = true;
    return true;
}

void CEpollSock::FireConnect(short result) {
    const auto alive = m_alive;
    const auto sinks = m_sinks; // a sink may unadvise itself
    for (auto* sink : sinks) {
        sink->OnConnect(result);
        if (!*alive)
            return;
    }
}

void CEpollSock::WantWrite(bool on) {
    if (on == m_bWantWrite || m_fd < 0)
        return;
    m_bWantWrite = on;
    m_loop.Modify(m_nId, m_nGen, m_fd, EPOLLIN | EPOLLRDHUP | (on ? EPOLLOUT : 0u));
}

void CEpollSock::OnEpollLater() {
    const auto alive = m_alive;
    Deliver();
    if (*alive)
        Flush();
}

void CEpollSock::OnEpollEvents(uint32_t gen, uint32_t events) {
    if (gen != m_nGen)
        return;
    const auto alive = m_alive;
    if (m_bConnecting) {
        if (!(events & (EPOLLOUT | EPOLLERR | EPOLLHUP)))
            return;
        int error = 0;
        socklen_t len = sizeof error;
        getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len);
        if (error != 0 || (events & (EPOLLERR | EPOLLHUP))) {
            Drop();
            FireConnect(0);
            return;
        }
        m_bConnecting = false;
        m_bWantWrite = true;
        WantWrite(!m_out.empty());
        FireConnect(1);
        if (!*alive || m_fd < 0)
            return;
    }
    if (events & EPOLLOUT)
        Flush();
    if (m_fd >= 0 && (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) {
        uint8_t buf[kReadChunk];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) {
                m_queue.Append({buf, static_cast<std::size_t>(n)});
                if (static_cast<std::size_t>(n) < sizeof buf)
                    break;
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                break;
            // The end of the stream, or an error: the receiver's watchdog
            // notices, as it would with any socket.
            m_loop.Remove(m_fd);
            ::close(m_fd);
            m_fd = -1;
            ++m_nGen;
            break;
        }
        Deliver();
    }
}

short CEpollSock::SendData(const uint8_t* data, long count, short) {
    if (m_fd < 0 || m_bConnecting || !data || count <= 0)
        return 0;
    const bool first = m_out.empty();
    m_out.insert(m_out.end(), data, data + count);
    if (first)
        m_loop.Later(m_nId);
    return static_cast<short>(std::min<long>(count, 0x7FFF));
}

void CEpollSock::Flush() {
    while (m_fd >= 0 && !m_out.empty()) {
        const ssize_t n = ::send(m_fd, m_out.data(), m_out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            m_out.erase(m_out.begin(), m_out.begin() + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            break;
        m_out.clear(); // the connection is gone; the watchdog notices
        break;
    }
    WantWrite(m_fd >= 0 && !m_out.empty());
}

bool CEpollSock::ReceiveBytes(long count) {
    m_queue.Request(count);
    if (!m_bDelivering && m_queue.Ready())
        m_loop.Later(m_nId);
    return true;
}

void CEpollSock::Deliver() {
    if (m_bConnectFailed) {
        m_bConnectFailed = false;
        FireConnect(0);
        return;
    }
    if (m_bDelivering)
        return;
    const auto alive = m_alive;
    m_bDelivering = true;
    while (m_queue.Ready()) {
        const std::vector<uint8_t> bytes = m_queue.Take();
        const auto sinks = m_sinks;
        for (auto* sink : sinks) {
            sink->OnReceive(bytes.data(), static_cast<long>(bytes.size()));
            if (!*alive)
                return;
        }
    }
    m_bDelivering = false;
}

void CEpollSock::Advise(platform::IQevSockEvents* sink) {
    if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
        m_sinks.push_back(sink);
}

void CEpollSock::Unadvise(platform::IQevSockEvents* sink) {
    std::erase(m_sinks, sink);
}

} // namespace load
