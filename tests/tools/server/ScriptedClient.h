#pragma once
// A raw client for the server tests: it logs in and sends whatever a test
// scripts, and checks everything the server sends the way the real client
// does (CServerFrames).

#include "CServerFrames.h"

#include <QTcpSocket>

namespace server::testing {

class ScriptedClient : public CServerFrames {
public:
    explicit ScriptedClient(quint16 port) {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            const QByteArray bytes = m_socket.readAll();
            Feed({reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
        });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(5000);
    }

    bool Connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // The server closed the connection (or never accepted it).
    bool WaitClosed(int ms = 5000) {
        return waitUntil([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; },
                         ms);
    }

    void SendRaw(const std::vector<uint8_t>& bytes) override {
        m_socket.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        m_socket.flush();
    }

private:
    QTcpSocket m_socket;
};

} // namespace server::testing
