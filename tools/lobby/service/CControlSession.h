#pragma once
// One table server's control connection: it proves it knows the shared
// secret by the MAC of a fresh nonce, then holds the grants the lobby gives
// it and reports logins, departures and finished games.

#include "game/lobbyproto/ControlMessages.h"
#include "tools/lobby/service/CSession.h"

namespace lobby {

class CLobbyHub;

class CControlSession : public CSession {
public:
    CControlSession(IFrameSink& sink, CLobbyHub& hub);
    ~CControlSession() override;

    // Sends the challenge.
    void Start();
    void Closed() override;
    int ServerId() const { return m_server; }
    const QString& Name() const { return m_name; }
    // Replaced by a newer connection of the same server.
    void Detach() { m_server = 0; }

private:
    using Seq = std::optional<int64_t>;
    void Handle(const lobbyproto::Envelope& envelope) override;
    QString Who() const override;

    void On(const lobbyproto::Register& m, Seq seq);
    void On(const lobbyproto::Granted& m, Seq seq);
    void On(const lobbyproto::Admitted& m, Seq seq);
    void On(const lobbyproto::SeatLeft& m, Seq seq);
    void On(const lobbyproto::DeskUse& m, Seq seq);
    void On(const lobbyproto::Result& m, Seq seq);
    void On(const lobbyproto::Ping& m, Seq seq);
    void On(const lobbyproto::Pong& m, Seq seq);
    void On(const lobbyproto::Error& m, Seq seq);

    CLobbyHub& m_hub;
    QByteArray m_nonce;
    int m_server = 0;
    QString m_name;
    bool m_closed = false;
};

} // namespace lobby
