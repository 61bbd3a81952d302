#pragma once
// A lobby for the table server's tests: a WebSocket server on 127.0.0.1
// that challenges every control connection with a fresh nonce and keeps
// what the table server sends, read back through the lobby's own message
// library. A test answers for the lobby and may drop the connection.

#include "game/lobbyproto/ControlAuth.h"
#include "game/lobbyproto/ControlMessages.h"
#include "game/lobbyproto/Envelope.h"
#include "tests/support/WaitUntil.h"

#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>
#include <deque>
#include <memory>
#include <optional>

namespace server::testing {

class CFakeLobby {
public:
    CFakeLobby() : m_server(QStringLiteral("fake lobby"), QWebSocketServer::NonSecureMode) {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] { Accept(); });
    }

    QUrl Url() const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/control").arg(m_server.serverPort()));
    }
    // The path the last connection asked for, the nonce it was challenged with.
    QString Path() const { return m_sPath; }
    QByteArray Nonce() const { return m_nonce; }
    int Connections() const { return m_nConnections; }
    bool Connected() const { return m_socket != nullptr; }

    template <class M> void Send(const M& message) { SendText(lobbyproto::Encode(message)); }
    void SendText(const QByteArray& text) {
        if (m_socket)
            m_socket->sendTextMessage(QString::fromUtf8(text));
    }
    void SendBinary(const QByteArray& bytes) {
        if (m_socket)
            m_socket->sendBinaryMessage(bytes);
    }

    // The next message of `M`'s type (earlier ones of other types are kept).
    template <class M> std::optional<M> Next(int ms = 5000) {
        std::optional<M> found;
        test_support::waitUntil(
            [&] {
                for (auto it = m_received.begin(); it != m_received.end(); ++it) {
                    if (it->type != QLatin1String(M::kType))
                        continue;
                    QString error;
                    found = lobbyproto::Decode<M>(*it, error);
                    m_received.erase(it);
                    return true;
                }
                return false;
            },
            ms);
        return found;
    }
    // Whether a message of `type` is already here (without waiting).
    bool Has(const char* type) const {
        for (const auto& e : m_received)
            if (e.type == QLatin1String(type))
                return true;
        return false;
    }
    void Clear() { m_received.clear(); }
    // Messages that were not valid envelopes.
    int Garbled() const { return m_nGarbled; }

    // The connection ends from the lobby's side.
    void Drop() {
        if (!m_socket)
            return;
        m_socket->abort();
        // Its signals may still be on the stack.
        m_socket.release()->deleteLater();
        m_received.clear();
    }

private:
    void Accept() {
        while (QWebSocket* raw = m_server.nextPendingConnection()) {
            Drop();
            m_socket.reset(raw);
            ++m_nConnections;
            m_sPath = raw->requestUrl().path();
            QObject::connect(raw, &QWebSocket::textMessageReceived, [this](const QString& text) {
                QString error;
                if (auto e = lobbyproto::ParseEnvelope(text.toUtf8(), error))
                    m_received.push_back(*e);
                else
                    ++m_nGarbled;
            });
            m_nonce = lobbyproto::RandomToken();
            lobbyproto::Challenge challenge;
            challenge.nonce = m_nonce;
            Send(challenge);
        }
    }

    QWebSocketServer m_server;
    std::unique_ptr<QWebSocket> m_socket;
    std::deque<lobbyproto::Envelope> m_received;
    QString m_sPath;
    QByteArray m_nonce;
    int m_nConnections = 0;
    int m_nGarbled = 0;
};

} // namespace server::testing
