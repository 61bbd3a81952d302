#pragma once
// The table server's connection to its lobby (WebSocket, the lobby's
// /control path): it answers the lobby's challenge with this server's
// registration and the MAC of the nonce, hands the lobby's grants, revokes
// and acknowledgements to its handler, answers pings, and reconnects with a
// growing delay whenever the connection drops. Every message that comes in
// is checked by the lobby's own message library; a malformed one is logged,
// counted and dropped.

#include "game/lobbyproto/ControlMessages.h"
#include "game/lobbyproto/Envelope.h"
#include "tools/server/CServerConfig.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWebSocket>
#include <cstdint>
#include <vector>

namespace server {

class IControlHandler {
public:
    virtual ~IControlHandler() = default;
    // The lobby accepted the registration: messages may go to it now.
    virtual void OnRegistered(int server) = 0;
    virtual void OnGrant(const lobbyproto::Grant& grant) = 0;
    virtual void OnRevoke(const lobbyproto::Revoke& revoke) = 0;
    virtual void OnAck(const lobbyproto::Ack& ack) = 0;
    // The desks with a table running, named in the registration.
    virtual std::vector<uint16_t> DesksInUse() const = 0;
};

class CControlLink {
public:
    // What this server tells the lobby about itself.
    struct Identity {
        QString name;
        QString host;
        quint16 port = 0;
        int tables = 1;
    };

    // The lobby is silent for this long (it answers the server's own pings):
    // the connection is taken for dead and made again.
    static constexpr int kPingMs = 30000;
    static constexpr int kSilenceMs = 90000;

    CControlLink(const CLobbySettings& settings, Identity identity, IControlHandler& handler);
    ~CControlLink();
    CControlLink(const CControlLink&) = delete;
    CControlLink& operator=(const CControlLink&) = delete;

    void Start();
    bool Registered() const { return m_bRegistered; }
    // Sends at once; false (nothing sent) while the lobby is not there.
    bool SendText(const QByteArray& text);
    template <class M> bool Send(const M& message) { return SendText(lobbyproto::Encode(message)); }

    // Messages from the lobby refused as malformed, and registrations so far.
    int Malformed() const { return m_nMalformed; }
    int Registrations() const { return m_nRegistrations; }

private:
    void Connect();
    void OnConnected();
    void OnDisconnected();
    void OnText(const QString& text);
    void Dispatch(const lobbyproto::Envelope& envelope);
    void Refuse(const QString& why);
    void ScheduleRetry();
    template <class M> bool DecodeInto(const lobbyproto::Envelope& envelope, M& out);

    QUrl m_url;
    QByteArray m_secret;
    Identity m_identity;
    IControlHandler& m_handler;
    int m_nRetryMinMs;
    int m_nRetryMaxMs;
    int m_nRetryMs;
    QWebSocket m_socket;
    QTimer m_retry;
    QTimer m_ping;
    qint64 m_nLastHeardMs = 0;
    bool m_bRegistered = false;
    bool m_bStopping = false;
    int m_nMalformed = 0;
    int m_nRegistrations = 0;
};

} // namespace server
