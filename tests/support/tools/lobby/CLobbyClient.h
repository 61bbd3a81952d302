#pragma once
// A WebSocket client of the lobby for the tests: it keeps every message it
// receives and waits (on the event loop) for the one a test expects.

#include "game/lobbyproto/Dispatch.h"
#include "tests/support/WaitUntil.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QWebSocket>
#include <gtest/gtest.h>

#include <deque>

namespace lobby::test {

class CLobbyClient {
public:
    // `trusted`: certificates a wss:// lobby may show besides the system's.
    explicit CLobbyClient(const QString& url, const QList<QSslCertificate>& trusted = {}) {
        if (!trusted.isEmpty()) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.addCaCertificates(trusted);
            m_socket.setSslConfiguration(ssl);
        }
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& t) {
            QString error;
            auto e = lobbyproto::ParseEnvelope(t.toUtf8(), error);
            ASSERT_TRUE(e) << error.toStdString();
            m_inbox.push_back(std::move(*e));
        });
        QObject::connect(&m_socket, &QWebSocket::disconnected, [this] { m_closed = true; });
        m_socket.open(QUrl(url));
        m_connected = test_support::waitUntil(
            [this] { return m_socket.state() == QAbstractSocket::ConnectedState || m_closed; });
    }

    bool Connected() const { return m_connected && !m_closed; }
    bool Closed() const { return m_closed; }
    QWebSocket& Socket() { return m_socket; }

    template <class M> void Send(const M& message, std::optional<int64_t> seq = {}) {
        SendRaw(lobbyproto::Encode(message, seq));
    }
    void SendRaw(const QByteArray& text) { m_socket.sendTextMessage(QString::fromUtf8(text)); }

    // The first message of `type` (and matching `also`) received, taken out
    // of the inbox with everything before it; nothing at the deadline.
    std::optional<lobbyproto::Envelope>
    Next(const QString& type, const std::function<bool(const lobbyproto::Envelope&)>& also = {}) {
        std::optional<lobbyproto::Envelope> found;
        test_support::waitUntil([&] {
            while (!m_inbox.empty()) {
                lobbyproto::Envelope e = std::move(m_inbox.front());
                m_inbox.pop_front();
                if (e.type == type && (!also || also(e))) {
                    found = std::move(e);
                    return true;
                }
            }
            return m_closed;
        });
        return found;
    }
    template <class M> std::optional<M> NextAs(const std::function<bool(const M&)>& also = {}) {
        std::optional<M> message;
        Next(QLatin1String(M::kType), [&](const lobbyproto::Envelope& e) {
            QString error;
            message = lobbyproto::Decode<M>(e, error);
            EXPECT_TRUE(message) << error.toStdString();
            return message && (!also || also(*message));
        });
        return message;
    }
    // Whether a message of `type` is among those received so far.
    bool HasPending(const QString& type) const {
        for (const auto& e : m_inbox)
            if (e.type == type)
                return true;
        return false;
    }
    bool WaitClosed() {
        return test_support::waitUntil([this] { return m_closed; });
    }

private:
    QWebSocket m_socket;
    std::deque<lobbyproto::Envelope> m_inbox;
    bool m_connected = false;
    bool m_closed = false;
};

} // namespace lobby::test
