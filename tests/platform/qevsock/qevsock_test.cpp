// The socket component against real sockets on 127.0.0.1: a scripted server,
// and the same server behind a SOCKS5 and an HTTP CONNECT proxy.
#include "TestServers.h"
#include "platform/qevsock/CQevSock.h"
#include "platform/timers/CWindowTimers.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <gtest/gtest.h>

using namespace qevsock_test;
using platform::CQevSock;
using platform::IQevSockEvents;
namespace qs = platform::qevsock;

namespace {

// Collects each OnConnect result and each delivered chunk. The chunk is stored before onReceive
// runs, so the callback sees it as chunks.back() and can ask for more bytes from inside the
// delivery.
struct Sink : IQevSockEvents {
    std::vector<short> connects;
    std::vector<QByteArray> chunks;
    std::function<void(const QByteArray&)> onReceive;

    void OnConnect(short result) override { connects.push_back(result); }
    void OnReceive(const uint8_t* data, long count) override {
        chunks.emplace_back(reinterpret_cast<const char*>(data), int(count));
        if (onReceive)
            onReceive(chunks.back());
    }
};

// The clock is declared before the socket, so it exists when the socket is built and still exists
// when the socket is destroyed.
class QevSockTest : public ::testing::Test {
protected:
    platform::CManualTimerDriver clock; // the component's timeout runs on it
    ScriptServer server;
    CQevSock sock;
    Sink sink;

    void SetUp() override { sock.Advise(&sink); }

    // Succeeds only when OnConnect reports 1 and the server has accepted the connection.
    bool ConnectTo(quint16 port) {
        sock.Connect("127.0.0.1", port);
        return waitFor([&] { return !sink.connects.empty(); }) && sink.connects.back() == 1 &&
               waitFor([&] { return server.ClientCount() > 0; });
    }
    // flush() sends the bytes now instead of waiting for the event loop.
    void ServerSends(const QByteArray& bytes, int client = 0) {
        server.Client(client)->write(bytes);
        server.Client(client)->flush();
    }
};

// Byte i is i mod 256, so any slice shows where it came from.
QByteArray numbered(int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(i & 0xFF);
    return b;
}

TEST_F(QevSockTest, DeliversExactlyTheCountAskedFor) {
    ASSERT_TRUE(ConnectTo(server.Port()));
    EXPECT_TRUE(sock.IsConnected());
    sock.ReceiveBytes(32);
    // The server's bytes come in two pieces that do not match the request.
    ServerSends(numbered(100).left(20));
    // Lets the first 20 bytes arrive apart from the rest.
    QCoreApplication::processEvents();
    ServerSends(numbered(100).mid(20));
    ASSERT_TRUE(waitFor([&] { return !sink.chunks.empty(); }));
    ASSERT_EQ(sink.chunks.size(), 1u);
    // A single chunk of exactly 32 bytes, not the 20 that arrived first; the other 68 stay
    // buffered.
    EXPECT_EQ(sink.chunks[0], numbered(32));
    // No request, no delivery; 0 holds delivery back too.
    sock.ReceiveBytes(0);
    EXPECT_FALSE(waitFor([&] { return sink.chunks.size() > 1; }, 100));
    // 68 = 100 − 32, which delivers exactly the buffered rest.
    sock.ReceiveBytes(68);
    ASSERT_TRUE(waitFor([&] { return sink.chunks.size() == 2; }));
    EXPECT_EQ(sink.chunks[1], numbered(100).mid(32));
}

TEST_F(QevSockTest, RequestMadeDuringADeliveryIsServedByIt) {
    ASSERT_TRUE(ConnectTo(server.Port()));
    // A header of 4 bytes announcing the body length, as a receiver does it.
    sink.onReceive = [&](const QByteArray& chunk) {
        // Odd-numbered chunks are headers whose fourth byte gives the body length; even ones are
        // bodies, followed by a request for the next header.
        if (sink.chunks.size() % 2 == 1)
            sock.ReceiveBytes(quint8(chunk[3]));
        else
            sock.ReceiveBytes(4);
    };
    sock.ReceiveBytes(4);
    // 19 bytes = three frames of 4 + 3, 4 + 1 and 4 + 2. They arrive together, so each request
    // made inside OnReceive must be served from the bytes already buffered.
    ServerSends(QByteArray("\0\0\0\3abc\0\0\0\1d\0\0\0\2ef", 19));
    ASSERT_TRUE(waitFor([&] { return sink.chunks.size() == 6; }));
    EXPECT_EQ(sink.chunks[1], "abc");
    EXPECT_EQ(sink.chunks[3], "d");
    EXPECT_EQ(sink.chunks[5], "ef");
}

TEST_F(QevSockTest, SendsWhatItIsGiven) {
    ASSERT_TRUE(ConnectTo(server.Port()));
    const QByteArray msg = numbered(49);
    // SendData returns the number of bytes it sent.
    EXPECT_EQ(sock.SendData(reinterpret_cast<const uint8_t*>(msg.constData()), msg.size(), 0), 49);
    ASSERT_TRUE(waitFor([&] { return server.Received().size() == 49; }));
    EXPECT_EQ(server.Received(), msg);
}

TEST_F(QevSockTest, RefusedConnectionReportsZero) {
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    } // nobody listens there now
    sock.Connect("127.0.0.1", port);
    ASSERT_TRUE(waitFor([&] { return !sink.connects.empty(); }));
    EXPECT_EQ(sink.connects, std::vector<short>{0});
    // A port above 65535 makes Connect fail at once.
    EXPECT_FALSE(sock.Connect("127.0.0.1", 70000));
}

TEST_F(QevSockTest, CloseDropsTheConnectionAndItsBytes) {
    ASSERT_TRUE(ConnectTo(server.Port()));
    ServerSends(numbered(10));
    // A condition that is never true makes waitFor a 50 ms pump of the event loop.
    waitFor([] { return false; }, 50); // let the bytes arrive and be buffered
    sock.Close();
    EXPECT_FALSE(sock.IsConnected());
    sock.ReceiveBytes(10);
    EXPECT_FALSE(waitFor([&] { return !sink.chunks.empty(); }, 100));
    const uint8_t byte = 1;
    // After Close, SendData sends nothing and returns 0.
    EXPECT_EQ(sock.SendData(&byte, 1, 0), 0);
    ASSERT_TRUE(waitFor([&] { return server.Closed(); }));
}

TEST_F(QevSockTest, SilenceLongerThanTheTimeoutClosesTheConnection) {
    ASSERT_TRUE(ConnectTo(server.Port()));
    sock.SetTimeoutValue(60000);
    // 59999 ms is one short of the timeout, so the connection stays.
    clock.Advance(59999);
    EXPECT_TRUE(sock.IsConnected());
    ServerSends("x");
    sock.ReceiveBytes(1);
    ASSERT_TRUE(waitFor([&] { return sink.chunks.size() == 1; }));
    clock.Advance(59999); // the byte re-armed the timeout
    EXPECT_TRUE(sock.IsConnected());
    // This brings the silence since the byte to 60000 ms, which reaches the timeout.
    clock.Advance(1);
    EXPECT_FALSE(sock.IsConnected());
    EXPECT_EQ(sink.connects, std::vector<short>{1}); // closing is silent
    EXPECT_TRUE(waitFor([&] { return server.Closed(); }));
}

TEST_F(QevSockTest, ConnectThatTakesLongerThanTheTimeoutFails) {
    sock.SetTimeoutValue(500);
    // A listening socket whose backlog never accepts still completes the TCP
    // handshake, so use a proxy that never answers the greeting instead.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost, 0);
    sock.SetProxy(qs::ProxySocks5, "127.0.0.1", silent.serverPort());
    sock.Connect("127.0.0.1", server.Port());
    // Nothing takes the connection from this server, so it stays pending and shows that the socket
    // reached it.
    ASSERT_TRUE(waitFor([&] { return silent.hasPendingConnections(); }));
    EXPECT_TRUE(sink.connects.empty());
    clock.Advance(500);
    // The timeout reports a failed connect with 0.
    EXPECT_EQ(sink.connects, std::vector<short>{0});
}

// ---- proxies --------------------------------------------------------------------------

void exchangeThrough(QevSockTest&, CQevSock& sock, ScriptServer& server, Sink& sink) {
    // The ASSERTs in this helper end only the helper, not the calling test.
    sock.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(waitFor([&] { return !sink.connects.empty(); }));
    ASSERT_EQ(sink.connects.back(), 1);
    ASSERT_TRUE(waitFor([&] { return server.ClientCount() > 0; }));
    const QByteArray hello = "hello through the proxy";
    sock.SendData(reinterpret_cast<const uint8_t*>(hello.constData()), hello.size(), 0);
    ASSERT_TRUE(waitFor([&] { return server.Received() == hello; }));
    // The reply is sent before it is asked for; it stays buffered until ReceiveBytes(5).
    server.Client()->write("reply");
    sock.ReceiveBytes(5);
    ASSERT_TRUE(waitFor([&] { return !sink.chunks.empty(); }));
    EXPECT_EQ(sink.chunks[0], "reply");
}

TEST_F(QevSockTest, Socks5WithoutUserName) {
    Socks5Proxy proxy;
    // The plain SOCKS5 kind ignores the credentials and offers only method 0x00.
    sock.SetProxyWithAuth(qs::ProxySocks5, "127.0.0.1", proxy.Port(), "ignored", "ignored");
    exchangeThrough(*this, sock, server, sink);
    EXPECT_EQ(proxy.offeredMethods, QByteArray(1, 0));
    EXPECT_EQ(proxy.targetHost, "127.0.0.1");
    EXPECT_EQ(proxy.targetPort, server.Port());
}

TEST_F(QevSockTest, Socks5WithUserNameAndPassword) {
    Socks5Proxy proxy("bob", "secret");
    sock.SetProxyWithAuth(qs::ProxySocks5Auth, "127.0.0.1", proxy.Port(), "bob", "secret");
    exchangeThrough(*this, sock, server, sink);
    // The auth kind offers method 0x02.
    EXPECT_TRUE(proxy.offeredMethods.contains('\x02'));
    EXPECT_EQ(proxy.seenUser, "bob");
    EXPECT_EQ(proxy.seenPassword, "secret");
}

TEST_F(QevSockTest, Socks5WrongPasswordFailsTheConnect) {
    Socks5Proxy proxy("bob", "secret");
    sock.SetProxyWithAuth(qs::ProxySocks5Auth, "127.0.0.1", proxy.Port(), "bob", "guess");
    sock.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(waitFor([&] { return !sink.connects.empty(); }));
    EXPECT_EQ(sink.connects.back(), 0);
    // The handshake stops at authentication, so the proxy never connects to the server.
    EXPECT_EQ(server.ClientCount(), 0);
}

TEST_F(QevSockTest, HttpConnectWithoutUserName) {
    HttpConnectProxy proxy;
    sock.SetProxy(qs::ProxyHttpConnect, "127.0.0.1", proxy.Port());
    exchangeThrough(*this, sock, server, sink);
    ASSERT_FALSE(proxy.requests.isEmpty());
    EXPECT_TRUE(
        proxy.requests[0].startsWith("CONNECT 127.0.0.1:" + QByteArray::number(server.Port())));
    EXPECT_FALSE(proxy.requests[0].toLower().contains("proxy-authorization"));
}

TEST_F(QevSockTest, HttpConnectWithUserNameAndPassword) {
    HttpConnectProxy proxy("alice", "pw");
    sock.SetProxyWithAuth(qs::ProxyHttpConnectAuth, "127.0.0.1", proxy.Port(), "alice", "pw");
    exchangeThrough(*this, sock, server, sink);
    EXPECT_EQ(proxy.tunnels, 1);
    EXPECT_TRUE(proxy.requests.back().contains("Basic " + QByteArray("alice:pw").toBase64()));
}

TEST_F(QevSockTest, ProxyKindsMapToQtProxies) {
    const struct {
        short kind;
        const char* user;
        QNetworkProxy::ProxyType type;
        const char* expectedUser;
    } cases[] = {
        {qs::ProxyHttpConnect, "u", QNetworkProxy::HttpProxy, ""},
        {qs::ProxySocks5, "u", QNetworkProxy::Socks5Proxy, ""},
        {qs::ProxySocks5Auth, "u", QNetworkProxy::Socks5Proxy, "u"},
        {qs::ProxyHttpConnectAuth, "u", QNetworkProxy::HttpProxy, "u"},
        {qs::ProxyHttpConnectAuth, "", QNetworkProxy::HttpProxy, ""},
        {9, "u", QNetworkProxy::NoProxy, ""},
    };
    for (const auto& c : cases) {
        sock.SetProxyWithAuth(c.kind, "10.0.0.1", 1080, c.user, "p");
        EXPECT_EQ(sock.Proxy().type(), c.type) << c.kind;
        EXPECT_EQ(sock.Proxy().user().toStdString(), c.expectedUser) << c.kind;
        if (c.type != QNetworkProxy::NoProxy) {
            EXPECT_EQ(sock.Proxy().port(), 1080);
        }
    }
}

} // namespace
