#pragma once
// The lobby's listening socket: WebSocket (with TLS when a certificate is
// configured), players on "/", table servers on "/control".

#include "tools/lobby/service/CLobbyConfig.h"
#include "tools/lobby/service/CWsLink.h"

#include <QHostAddress>
#include <QObject>
#include <QWebSocketServer>
#include <map>
#include <memory>

namespace lobby {

class CLobbyHub;

class CLobbyServer : public QObject {
public:
    CLobbyServer(const CLobbyConfig& config, CLobbyHub& hub);
    ~CLobbyServer() override;

    bool Listen(QString& error);
    QHostAddress Address() const;
    quint16 Port() const;
    // Stops accepting and closes every connection.
    void Shutdown();
    std::size_t Connections() const { return m_links.size(); }

private:
    void Accept();
    bool LoadTls(QString& error);

    const CLobbyConfig& m_config;
    CLobbyHub& m_hub;
    std::unique_ptr<QWebSocketServer> m_server;
    std::map<CWsLink*, std::unique_ptr<CWsLink>> m_links;
};

} // namespace lobby
