/*
 * Owns the lobby's QWebSocketServer and every accepted connection. Listen sets up the server,
 * loading a PEM certificate and key first when a certificate file is configured. Accept wraps each
 * new socket in a CWsLink and attaches a control or player session chosen by the request path. A
 * link's close callback removes it from m_links on a later turn of the event loop, and m_links
 * owns each link keyed by its own address.
 */
#include "tools/lobby/service/CLobbyServer.h"

#include "tools/lobby/service/CControlSession.h"
#include "tools/lobby/service/CLobbyHub.h"
#include "tools/lobby/service/CPlayerSession.h"
#include "tools/lobby/service/LobbyLog.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>
#include <QTimer>

namespace lobby {

CLobbyServer::CLobbyServer(const CLobbyConfig& config, CLobbyHub& hub)
    : m_config(config), m_hub(hub) {}

// Destroys the links, and the sessions attached to them, while m_server and the hub they refer to
// are still alive.
CLobbyServer::~CLobbyServer() {
    m_links.clear();
}

bool CLobbyServer::Listen(QString& error) {
    // The server's secure mode is fixed when it is constructed, so whether a certificate file is
    // set decides TLS before any key is read.
    const bool secure = !m_config.certificateFile.isEmpty();
    m_server = std::make_unique<QWebSocketServer>(QStringLiteral("billiards-lobby"),
                                                  secure ? QWebSocketServer::SecureMode
                                                         : QWebSocketServer::NonSecureMode);
    if (secure && !LoadTls(error))
        return false;
    connect(m_server.get(), &QWebSocketServer::newConnection, this, [this] { Accept(); });
    if (!m_server->listen(m_config.address, m_config.port)) {
        error = m_server->errorString();
        return false;
    }
    LogLine(QStringLiteral("listening on %1:%2%3")
                .arg(Address().toString())
                .arg(Port())
                .arg(secure ? QStringLiteral(" (TLS)") : QString()));
    return true;
}

// The key is tried as RSA, then as EC. An unreadable file, a PEM with no certificate or a key of
// neither type makes Listen fail with `error`. Peers are not asked for certificates.
bool CLobbyServer::LoadTls(QString& error) {
    QFile certFile(m_config.certificateFile);
    QFile keyFile(m_config.keyFile);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the certificate or its key");
        return false;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certFile.readAll());
    const QByteArray keyPem = keyFile.readAll();
    QSslKey key(keyPem, QSsl::Rsa);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Ec);
    if (chain.isEmpty() || key.isNull()) {
        error = QStringLiteral("the certificate or its key is not PEM");
        return false;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(tls);
    return true;
}

QHostAddress CLobbyServer::Address() const {
    return m_server ? m_server->serverAddress() : QHostAddress();
}

quint16 CLobbyServer::Port() const {
    return m_server ? m_server->serverPort() : 0;
}

void CLobbyServer::Accept() {
    // Drains every pending connection in a single newConnection signal.
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        // Answers are small and go out at once: otherwise one written while
        // the peer still holds back its acknowledgement of the last waits for
        // it, some 40 ms per exchange. The connection's own socket stays with
        // the server; the newest is the last.
        const QList<QTcpSocket*> sockets = m_server->findChildren<QTcpSocket*>();
        for (auto it = sockets.crbegin(); it != sockets.crend(); ++it)
            if ((*it)->peerPort() == socket->peerPort() &&
                (*it)->peerAddress() == socket->peerAddress()) {
                (*it)->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                break;
            }
        const QString path = socket->requestUrl().path();
        auto link = std::make_unique<CWsLink>(socket, [this](CWsLink& gone) {
            // Deleted from the event loop: the socket is still inside its signal.
            QTimer::singleShot(0, this, [this, l = &gone] { m_links.erase(l); });
        });
        // A reference to the control session is kept before ownership moves into the link, so
        // Start can run after Attach.
        if (path == QLatin1String("/control")) {
            auto session = std::make_unique<CControlSession>(*link, m_hub);
            CControlSession& control = *session;
            link->Attach(std::move(session));
            control.Start();
        } else if (path.isEmpty() || path == QLatin1String("/")) {
            link->Attach(std::make_unique<CPlayerSession>(*link, m_hub));
        } else {
            LogLine(QStringLiteral("connection from %1 to unknown path %2 closed")
                        .arg(link->PeerAddress(), path.left(64)));
            link->CloseLink();
        }
        CWsLink* key = link.get();
        m_links[key] = std::move(link);
    }
}

// Sessions close through their own Close, and a link without a session is closed directly. Links
// stay in m_links until their callbacks remove them.
void CLobbyServer::Shutdown() {
    if (m_server)
        m_server->close();
    for (auto& [key, link] : m_links) {
        if (CSession* s = link->Session())
            s->Close();
        else
            link->CloseLink();
    }
}

} // namespace lobby
