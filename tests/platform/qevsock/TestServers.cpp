/*
 * Loopback servers for the socket tests, each listening on a port the system picks. ScriptServer
 * keeps parallel lists of socket, received bytes and closed flag, indexed in accept order. The two
 * proxies read each connection's handshake bit by bit from a buffer kept alive in shared pointers
 * captured by its readyRead handler. Once the handshake is complete they open an upstream socket
 * owned by the client socket and relay bytes both ways. Every destructor calls shutDown so no
 * socket signal reaches the object while it is being torn down.
 */
#include "TestServers.h"

#include "platform/wire/BigEndian.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace qevsock_test {

bool waitFor(const std::function<bool()>& done, int ms) {
    return test_support::waitUntil(done, ms);
}

ScriptServer::ScriptServer() {
    // Port 0 lets the system choose a free port; Port() reports the one chosen.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can cover several connections, so all pending ones are taken.
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            // The index is captured by value, so each handler updates its own connection's slot;
            // the three lists grow together, which keeps the indices matched.
            const int i = int(m_clients.size());
            m_clients.push_back(s);
            m_received.push_back({});
            m_closed.push_back(false);
            connect(s, &QTcpSocket::readyRead, this,
                    [this, s, i] { m_received[i] += s->readAll(); });
            connect(s, &QTcpSocket::disconnected, this, [this, i] { m_closed[i] = true; });
        }
    });
}

void shutDown(QTcpServer& server) {
    // close() stops accepting. Accepted sockets are children of the server; disconnecting their
    // signals first keeps abort() from running handlers that use the owner.
    server.close();
    for (QTcpSocket* s : server.findChildren<QTcpSocket*>()) {
        s->disconnect();
        s->abort();
    }
}

ScriptServer::~ScriptServer() {
    shutDown(m_server);
}
Socks5Proxy::~Socks5Proxy() {
    shutDown(m_server);
}
HttpConnectProxy::~HttpConnectProxy() {
    shutDown(m_server);
}

void relay(QTcpSocket* a, QTcpSocket* b) {
    // Each connection uses the other socket as its context, so it is dropped when that socket is
    // destroyed.
    QObject::connect(a, &QTcpSocket::readyRead, b, [a, b] { b->write(a->readAll()); });
    QObject::connect(b, &QTcpSocket::readyRead, a, [a, b] { a->write(b->readAll()); });
    QObject::connect(a, &QTcpSocket::disconnected, b, [b] { b->disconnectFromHost(); });
    QObject::connect(b, &QTcpSocket::disconnected, a, [a] { a->disconnectFromHost(); });
    // Bytes that arrived before the relay existed would raise no new readyRead, so they are
    // forwarded here.
    if (a->bytesAvailable())
        b->write(a->readAll());
}

// ---- SOCKS5 (RFC 1928, user/password RFC 1929) ------------------------------------

Socks5Proxy::Socks5Proxy(QByteArray user, QByteArray password)
    : m_user(std::move(user)), m_password(std::move(password)) {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection())
            OnConnection(s);
    });
}

void Socks5Proxy::OnConnection(QTcpSocket* s) {
    enum Stage { Greeting, Auth, Request, Tunnel };
    // Shared pointers give each connection one stage and one buffer that last across handler
    // calls.
    auto stage = std::make_shared<Stage>(Greeting);
    auto buffer = std::make_shared<QByteArray>();
    connect(s, &QTcpSocket::readyRead, this, [this, s, stage, buffer] {
        if (*stage == Tunnel)
            return;
        *buffer += s->readAll();
        // `b` refers to the buffer itself, so after each remove() the next stage sees only the
        // bytes left, and one call can pass through several stages.
        const auto& b = *buffer;
        if (*stage == Greeting) {
            // The greeting is version, method count and the methods; wait until all of it has
            // arrived.
            if (b.size() < 2 || b.size() < 2 + quint8(b[1]))
                return;
            offeredMethods = b.mid(2, quint8(b[1]));
            // Method 0x00 is no authentication and 0x02 is user name and password; the proxy wants
            // 0x02 only when it was given a user.
            const char want = m_user.isEmpty() ? 0x00 : 0x02;
            buffer->remove(0, 2 + quint8(b[1]));
            if (!offeredMethods.contains(want)) {
                // 0xFF tells the client that none of its methods is acceptable.
                s->write(QByteArray("\x05\xFF", 2));
                s->disconnectFromHost();
                return;
            }
            s->write(QByteArray("\x05", 1) + want);
            *stage = want == 0x02 ? Auth : Request;
        }
        if (*stage == Auth) {
            if (b.size() < 2)
                return;
            // Auth request: version, user length, user, password length, password. Each length is
            // checked before the bytes after it are read.
            const int ulen = quint8(b[1]);
            if (b.size() < 2 + ulen + 1)
                return;
            const int plen = quint8(b[2 + ulen]);
            if (b.size() < 3 + ulen + plen)
                return;
            seenUser = b.mid(2, ulen);
            seenPassword = b.mid(3 + ulen, plen);
            buffer->remove(0, 3 + ulen + plen);
            const bool ok = seenUser == m_user && seenPassword == m_password;
            // Status 0 means success; any other value is a refusal.
            s->write(QByteArray("\x01", 1) + char(ok ? 0 : 1));
            if (!ok) {
                s->disconnectFromHost();
                return;
            }
            *stage = Request;
        }
        if (*stage == Request) {
            // Five bytes are enough to read the address type and, for a domain name, its length
            // byte.
            if (b.size() < 5)
                return;
            const char atyp = b[3];
            // Address type 1 is 4 IPv4 bytes, 4 is 16 IPv6 bytes, and 3 is a length byte plus the
            // name; e.g. name "abc" gives addrLen 4 and needs 4 + 4 + 2 = 10 bytes.
            int addrLen = atyp == 1 ? 4 : atyp == 4 ? 16 : 1 + quint8(b[4]);
            if (b.size() < 4 + addrLen + 2)
                return;
            const auto* raw = reinterpret_cast<const uint8_t*>(b.constData());
            QHostAddress host;
            if (atyp == 1) {
                host = QHostAddress(platform::readBigEndian(raw + 4, 4));
                targetHost = host.toString().toLatin1();
            } else if (atyp == 3) {
                targetHost = b.mid(5, addrLen - 1);
                host = QHostAddress(QString::fromLatin1(targetHost));
            }
            // The two-byte port follows the address in network order.
            targetPort = quint16(platform::readBigEndian(raw + 4 + addrLen, 2));
            buffer->clear();
            *stage = Tunnel;
            // The upstream socket is a child of the client socket, so it goes when the client
            // does.
            auto* upstream = new QTcpSocket(s);
            connect(upstream, &QTcpSocket::connected, this, [this, s, upstream] {
                ++tunnels;
                // SOCKS5 success reply, sent only once upstream has connected; the relay then
                // starts.
                s->write(QByteArray("\x05\x00\x00\x01\x7F\x00\x00\x01\x00\x00", 10));
                relay(s, upstream);
            });
            connect(upstream, &QTcpSocket::errorOccurred, s, [s] {
                // A SOCKS5 failure reply, after which the client is closed.
                s->write(QByteArray("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00", 10));
                s->disconnectFromHost();
            });
            upstream->connectToHost(host, targetPort);
        }
    });
}

// ---- HTTP CONNECT -------------------------------------------------------------------

HttpConnectProxy::HttpConnectProxy(QByteArray user, QByteArray password) {
    // The Proxy-Authorization value to expect: "Basic " and base64 of "user:password". An empty
    // user means no check.
    if (!user.isEmpty())
        m_expectedAuth = "Basic " + (user + ':' + password).toBase64();
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection())
            OnConnection(s);
    });
}

void HttpConnectProxy::OnConnection(QTcpSocket* s) {
    auto buffer = std::make_shared<QByteArray>();
    auto tunnel = std::make_shared<bool>(false);
    connect(s, &QTcpSocket::readyRead, this, [this, s, buffer, tunnel] {
        if (*tunnel)
            return;
        *buffer += s->readAll();
        // The head ends at the first blank line; until it arrives, nothing is parsed.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer->left(end);
        buffer->remove(0, end + 4);
        // Every head is recorded, refused ones too.
        requests.push_back(head);
        const QList<QByteArray> lines = head.split('\n');
        // The request line is "CONNECT host:port version", so word 0 is the method and word 1 the
        // target.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        if (first.value(0) != "CONNECT") {
            s->write("HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        QByteArray auth;
        // Header names are matched case-insensitively; when the header appears more than once, the
        // last one counts.
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("proxy-authorization:"))
                auth = line.mid(line.indexOf(':') + 1).trimmed();
        if (!m_expectedAuth.isEmpty() && auth != m_expectedAuth) {
            s->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                     "Proxy-Authenticate: Basic realm=\"test\"\r\n"
                     "Connection: close\r\nContent-Length: 0\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        const QByteArray target = first.value(1);
        const qsizetype colon = target.lastIndexOf(':');
        *tunnel = true;
        auto* upstream = new QTcpSocket(s);
        connect(upstream, &QTcpSocket::connected, this, [this, s, upstream] {
            ++tunnels;
            s->write("HTTP/1.1 200 Connection established\r\n\r\n");
            relay(s, upstream);
        });
        connect(upstream, &QTcpSocket::errorOccurred, s, [s] {
            s->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
            s->disconnectFromHost();
        });
        upstream->connectToHost(QHostAddress(QString::fromLatin1(target.left(colon))),
                                quint16(target.mid(colon + 1).toUInt()));
    });
}

} // namespace qevsock_test
