#include "tests/support/faults/SocketCloser.h"

#include <QCoreApplication>
#include <QTimer>
#include <sys/socket.h>
#include <vector>

namespace faults {

namespace {

class CSocketCloser;
std::vector<std::unique_ptr<CSocketCloser>> g_closers;

class CSocketCloser final : public QObject {
public:
    explicit CSocketCloser(std::unique_ptr<QTcpSocket> socket) : m_socket(std::move(socket)) {}

    void Start(int timeoutMs) {
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            Finish();
            return;
        }
        QTcpSocket* s = m_socket.get();
        connect(s, &QTcpSocket::readyRead, this, [this] { Drain(); });
        connect(s, &QTcpSocket::bytesWritten, this, [this] { ShutWhenFlushed(); });
        connect(s, &QTcpSocket::disconnected, this, [this] { Finish(); });
        connect(s, &QAbstractSocket::errorOccurred, this, [this] { Finish(); });
        QTimer::singleShot(timeoutMs, this, [this] { Finish(); });
        Drain();
        if (!m_bDone)
            ShutWhenFlushed();
    }

private:
    // Reads and drops what the client still sends. An unbuffered socket
    // tells of the end of the stream only to a read, without a signal.
    void Drain() {
        m_socket->readAll();
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            Finish();
    }

    void ShutWhenFlushed() {
        if (m_bShut || m_socket->bytesToWrite() > 0)
            return;
        m_bShut = true;
        // The end of the stream follows the last byte handed to the system.
        ::shutdown(static_cast<int>(m_socket->socketDescriptor()), SHUT_WR);
    }

    void Finish() {
        if (m_bDone)
            return;
        m_bDone = true;
        QObject::disconnect(m_socket.get(), nullptr, this, nullptr);
        if (m_socket->state() != QAbstractSocket::UnconnectedState) {
            m_socket->readAll();
            m_socket->abort();
        }
        // Not from inside the socket's own signal.
        QTimer::singleShot(0, qApp, [this] {
            std::erase_if(g_closers, [this](const auto& c) { return c.get() == this; });
        });
    }

    std::unique_ptr<QTcpSocket> m_socket;
    bool m_bShut = false;
    bool m_bDone = false;
};

} // namespace

void CloseGracefully(std::unique_ptr<QTcpSocket> socket, int timeoutMs) {
    QObject::disconnect(socket.get(), nullptr, nullptr, nullptr);
    g_closers.push_back(std::make_unique<CSocketCloser>(std::move(socket)));
    g_closers.back()->Start(timeoutMs);
}

} // namespace faults
