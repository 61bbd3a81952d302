#pragma once
// A client on a plain socket, for what Qt's sockets hide: it may stop
// reading (what the server sends then waits in the system), and it tells a
// clean end of the stream from a reset and sees the connection's TCP state.

#include "CServerFrames.h"

#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::testing {

class CRawSocketClient : public CServerFrames {
public:
    explicit CRawSocketClient(quint16 port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_bConnected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { ReadSome(); });
    }
    ~CRawSocketClient() override { CloseNow(); }
    CRawSocketClient(const CRawSocketClient&) = delete;
    CRawSocketClient& operator=(const CRawSocketClient&) = delete;

    bool Connected() const { return m_bConnected; }

    void SendRaw(const std::vector<uint8_t>& bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
    }

    // From now on what the server sends stays unread in the system.
    void HoldReads() { m_notifier->setEnabled(false); }

    // The connection's state as the system sees it (TCP_ESTABLISHED,
    // TCP_CLOSE_WAIT once the server shut its sending half, TCP_CLOSE after
    // a reset …).
    int TcpState() const {
        tcp_info info{};
        socklen_t size = sizeof info;
        ::getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &info, &size);
        return info.tcpi_state;
    }
    // The error a reset left on the socket, 0 when none.
    int PendingError() const {
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size);
        return error;
    }

    // Reads everything up to the end of the stream: 0 for a clean end, the
    // error otherwise, −1 when it did not come within `ms`.
    int ReadToEnd(int ms) {
        HoldReads();
        int result = -1;
        waitUntil(
            [&] {
                for (;;) {
                    uint8_t buffer[4096];
                    const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (n > 0) {
                        Feed({buffer, static_cast<std::size_t>(n)});
                        continue;
                    }
                    if (n == 0)
                        result = 0;
                    else if (errno != EAGAIN && errno != EWOULDBLOCK)
                        result = errno;
                    return result >= 0;
                }
            },
            ms);
        return result;
    }

    void CloseNow() {
        if (m_fd < 0)
            return;
        m_notifier.reset();
        ::close(m_fd);
        m_fd = -1;
    }

private:
    void ReadSome() {
        uint8_t buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            Feed({buffer, static_cast<std::size_t>(n)});
        else if (n == 0)
            m_notifier->setEnabled(false);
    }

    int m_fd;
    bool m_bConnected = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace server::testing
