#pragma once
// Both ends of one TCP connection on 127.0.0.1, made without an event loop:
// the server's end as a bare descriptor (for CLinkSocket to adopt) and a
// non-blocking client end the test reads and writes itself.

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace server::testing {

class CTcpPair {
public:
    CTcpPair() {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 &&
            ::listen(listener, 1) == 0 &&
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size) == 0) {
            m_client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(m_client, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0)
                m_server = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            ::fcntl(m_client, F_SETFL, ::fcntl(m_client, F_GETFL) | O_NONBLOCK);
        }
        ::close(listener);
    }
    ~CTcpPair() {
        CloseClient();
        if (m_server >= 0)
            ::close(m_server);
    }
    CTcpPair(const CTcpPair&) = delete;
    CTcpPair& operator=(const CTcpPair&) = delete;

    bool Ok() const { return m_client >= 0 && m_server >= 0; }
    int Client() const { return m_client; }
    int Server() const { return m_server; }
    // The server's end, for a CLinkSocket to take over.
    int TakeServer() { return std::exchange(m_server, -1); }

    // Small system buffers, so that a few hundred kilobytes fill them.
    void ShrinkBuffers() {
        const int size = 16 * 1024;
        ::setsockopt(m_client, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        if (m_server >= 0)
            ::setsockopt(m_server, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    }

    // What the client can send now; the count sent.
    std::size_t Send(const std::vector<uint8_t>& bytes) {
        const ssize_t n = ::send(m_client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    // Reads what has come into `into`: false once the stream ended (`error`
    // 0 for a clean end, the error otherwise).
    bool Read(std::vector<uint8_t>& into, int& error) {
        for (;;) {
            uint8_t buffer[16384];
            const ssize_t n = ::recv(m_client, buffer, sizeof buffer, 0);
            if (n > 0) {
                into.insert(into.end(), buffer, buffer + n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return true;
            error = n == 0 ? 0 : errno;
            return false;
        }
    }
    // Bytes waiting, unread, at the server's end.
    int ServerPending() const {
        int n = 0;
        ::ioctl(m_server, FIONREAD, &n);
        return n;
    }
    void CloseClient() {
        if (m_client >= 0)
            ::close(m_client);
        m_client = -1;
    }

private:
    int m_client = -1;
    int m_server = -1;
};

// A recognisable run of bytes: a byte out of place or lost shows.
inline std::vector<uint8_t> Pattern(std::size_t count, unsigned seed = 0) {
    std::vector<uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((i * 131 + seed + i / 251) & 0xFF);
    return bytes;
}

} // namespace server::testing
