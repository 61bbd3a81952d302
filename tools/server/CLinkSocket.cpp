#include "tools/server/CLinkSocket.h"

#include "platform/epoll/CEpollLoop.h"
#include "platform/timers/CDeadlineQueue.h"

#include <QHostAddress>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>

namespace server {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;

// Sockets being closed, by serial: the link that owned one may be gone.
// Made on the first close, after the thread's epoll set and deadline queue,
// so that it goes first when the thread ends: what still lingers then leaves
// a live set and queue.
std::unordered_map<uint64_t, std::unique_ptr<CLinkSocket>>& Closers() {
    platform::CEpollLoop::ForThread();
    platform::CDeadlineQueue::ForThread();
    thread_local std::unordered_map<uint64_t, std::unique_ptr<CLinkSocket>> closers;
    return closers;
}
uint64_t g_nNextCloser = 1;

QString SystemError(int error) {
    return QStringLiteral("socket error: ") + QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

std::unique_ptr<CLinkSocket> CLinkSocket::Adopt(int fd) {
    if (fd < 0)
        return nullptr;
    platform::CEpollLoop& loop = platform::CEpollLoop::ForThread();
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 || !loop.Valid()) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<CLinkSocket> socket(new CLinkSocket(fd, loop));
    if (!socket->m_bWatched)
        return nullptr; // the destructor closes it
    return socket;
}

CLinkSocket::CLinkSocket(int fd, platform::CEpollLoop& loop)
    : m_fd(fd), m_loop(loop), m_nId(loop.Register(this)) {
    // Level-triggered (CEpollLoop): with a cap on what one wake-up reads,
    // what is left is reported again without a list of our own. Writing is
    // watched only while something is queued.
    m_bWatched = m_loop.Add(m_nId, 0, m_fd, EPOLLIN);
    m_nEvents = EPOLLIN;
}

CLinkSocket::~CLinkSocket() {
    if (m_bClosing)
        platform::CDeadlineQueue::ForThread().Cancel(*this, 0);
    m_loop.Unregister(m_nId);
    if (m_fd >= 0) {
        if (m_bWatched)
            m_loop.Remove(m_fd);
        ::close(m_fd);
    }
}

QString CLinkSocket::Peer() const {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (m_fd < 0 || ::getpeername(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return QStringLiteral("?");
    const QHostAddress host(reinterpret_cast<const sockaddr*>(&address));
    const uint16_t port = address.ss_family == AF_INET6
                              ? ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port)
                              : ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    return host.toString() + QLatin1Char(':') + QString::number(port);
}

void CLinkSocket::Watch() {
    if (!m_bWatched)
        return;
    // A broken connection would be reported (hang-up, error) at every
    // wake-up however it is watched: it leaves the set.
    if (m_bBroken) {
        m_loop.Remove(m_fd);
        m_bWatched = false;
        return;
    }
    // After the end of the stream the socket stays readable: watching that
    // would wake the loop for nothing, again and again. With no events asked
    // for it still tells of a reset.
    const uint32_t events =
        (m_bPeerEnded ? 0u : uint32_t(EPOLLIN)) | (Queued() > 0 ? uint32_t(EPOLLOUT) : 0u);
    if (events == m_nEvents)
        return;
    m_loop.Modify(m_nId, 0, m_fd, events);
    m_nEvents = events;
}

CLinkSocket::Sent CLinkSocket::Send(std::span<const uint8_t> bytes, QString& why) {
    if (m_bClosing || m_bBroken || m_fd < 0) {
        why = QStringLiteral("socket error: the connection is gone");
        return Sent::Failed;
    }
    if (Queued() + bytes.size() > kMaxQueued)
        return Sent::Overflow;
    std::size_t sent = 0;
    while (Queued() == 0 && !bytes.empty()) {
        const ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            sent = static_cast<std::size_t>(n);
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        why = SystemError(errno);
        m_bBroken = true;
        Watch();
        return Sent::Failed;
    }
    if (sent < bytes.size()) {
        // Most of the queue handed over: drop the sent part before growing.
        if (m_nOutStart > 0 && m_nOutStart >= m_out.size() / 2) {
            m_out.erase(m_out.begin(), m_out.begin() + static_cast<std::ptrdiff_t>(m_nOutStart));
            m_nOutStart = 0;
        }
        m_out.insert(m_out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(sent), bytes.end());
        Watch();
    }
    return Sent::Done;
}

bool CLinkSocket::Flush(QString& why) {
    while (Queued() > 0) {
        const ssize_t n =
            ::send(m_fd, m_out.data() + m_nOutStart, Queued(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_nOutStart += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        why = SystemError(n < 0 ? errno : EPIPE);
        return false;
    }
    // A client that fell behind once keeps no queue's memory once it caught up.
    std::vector<uint8_t>().swap(m_out);
    m_nOutStart = 0;
    return true;
}

void CLinkSocket::Ended(const QString& reason, bool broken) {
    m_bPeerEnded = true;
    m_bBroken = m_bBroken || broken;
    Watch();
    if (m_receiver)
        m_receiver->OnSocketEnded(reason);
}

void CLinkSocket::OnEpollEvents(uint32_t, uint32_t events) {
    if (m_bClosing) {
        OnClosingEvents(events);
        return;
    }
    if (events & EPOLLOUT) {
        QString why;
        if (!Flush(why)) {
            Ended(why, true);
            return;
        }
        Watch();
    }
    if (!m_bPeerEnded && (events & (EPOLLIN | EPOLLHUP | EPOLLERR)))
        ReadOpen();
}

void CLinkSocket::ReadOpen() {
    uint8_t buffer[kReadChunk];
    for (std::size_t total = 0; total < kReadPerWake && !m_bClosing;) {
        const ssize_t n = ::recv(m_fd, buffer, std::min(sizeof buffer, kReadPerWake - total), 0);
        if (n > 0) {
            total += static_cast<std::size_t>(n);
            if (m_receiver)
                m_receiver->OnSocketBytes({buffer, static_cast<std::size_t>(n)});
            // Less than asked for: the system holds no more now, and a
            // level-triggered set reports anything that comes later.
            if (static_cast<std::size_t>(n) < sizeof buffer)
                return;
            continue;
        }
        if (n == 0) {
            Ended(QStringLiteral("peer closed"), false);
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        // A reset is the peer going away, as a clean end is.
        Ended(errno == ECONNRESET ? QStringLiteral("peer closed") : SystemError(errno), true);
        return;
    }
}

void CLinkSocket::CloseGracefully(std::unique_ptr<CLinkSocket> socket, int timeoutMs) {
    if (!socket)
        return;
    const uint64_t serial = g_nNextCloser++;
    CLinkSocket& s = *socket;
    Closers().emplace(serial, std::move(socket));
    s.StartClosing(serial, timeoutMs);
}

int CLinkSocket::Closing() {
    return static_cast<int>(Closers().size());
}

void CLinkSocket::StartClosing(uint64_t serial, int timeoutMs) {
    m_bClosing = true;
    m_receiver = nullptr;
    m_nCloserSerial = serial;
    if (m_bBroken) {
        Finish();
        return;
    }
    // On the thread's queue: thousands of connections may close at once.
    platform::CDeadlineQueue::ForThread().Arm(*this, 0, timeoutMs, false);
    Advance();
}

void CLinkSocket::OnClosingEvents(uint32_t events) {
    if (m_bDone)
        return;
    if (!m_bPeerEnded && (events & (EPOLLIN | EPOLLHUP | EPOLLERR))) {
        // What the peer still sends is read and dropped.
        uint8_t buffer[kReadChunk];
        for (std::size_t total = 0; total < kReadPerWake;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                total += static_cast<std::size_t>(n);
                continue;
            }
            if (n == 0) {
                m_bPeerEnded = true;
                break;
            }
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            Finish();
            return;
        }
    } else if (events & (EPOLLHUP | EPOLLERR)) {
        Finish();
        return;
    }
    Advance();
}

void CLinkSocket::Advance() {
    if (m_bDone)
        return;
    QString why;
    if (!Flush(why)) {
        Finish();
        return;
    }
    if (Queued() == 0 && !m_bShut) {
        m_bShut = true;
        // The end of the stream follows the last byte handed to the system.
        ::shutdown(m_fd, SHUT_WR);
    }
    if (m_bShut && m_bPeerEnded) {
        Finish();
        return;
    }
    Watch();
}

void CLinkSocket::OnDeadline(int) {
    Finish();
}

void CLinkSocket::Finish() {
    if (m_bDone)
        return;
    m_bDone = true;
    if (m_bWatched) {
        m_loop.Remove(m_fd);
        m_bWatched = false;
    }
    // Unread data at the close would make the system send a reset.
    uint8_t buffer[kReadChunk];
    for (int i = 0; i < 16 && ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0; ++i) {
    }
    ::close(m_fd);
    m_fd = -1;
    // Not from inside the socket's own events.
    const uint64_t serial = m_nCloserSerial;
    QTimer::singleShot(0, [serial] { Closers().erase(serial); });
}

} // namespace server
