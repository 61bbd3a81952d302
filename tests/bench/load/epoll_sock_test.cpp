// The epoll socket keeps the socket component's promises: a connect that
// fails says so from the event loop, never from inside Connect; bytes are
// handed over in exactly the counts asked for, however the network split
// them; what is sent within one turn of the loop arrives whole.

#include "bench/load/CEpollSock.h"
#include "tests/support/WaitUntil.h"

#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace load {
namespace {

struct CRecorder final : platform::IQevSockEvents {
    std::vector<short> connects;
    std::vector<std::vector<uint8_t>> received;
    void OnConnect(short result) override { connects.push_back(result); }
    void OnReceive(const uint8_t* data, long count) override {
        received.emplace_back(data, data + count);
    }
};

TEST(EpollSock, AConnectNobodyAnswersFailsFromTheLoop) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close(); // nobody listens there now

    CEpollSock sock;
    CRecorder events;
    sock.Advise(&events);
    EXPECT_TRUE(sock.Connect("127.0.0.1", port));
    EXPECT_TRUE(events.connects.empty()) << "never from inside Connect";
    ASSERT_TRUE(test_support::waitUntil([&] { return !events.connects.empty(); }));
    EXPECT_EQ(events.connects, std::vector<short>{0});

    CRecorder bad;
    CEpollSock unparsable;
    unparsable.Advise(&bad);
    EXPECT_TRUE(unparsable.Connect("not an address", 7100));
    EXPECT_TRUE(bad.connects.empty());
    ASSERT_TRUE(test_support::waitUntil([&] { return !bad.connects.empty(); }));
    EXPECT_EQ(bad.connects, std::vector<short>{0});
    EXPECT_EQ(unparsable.SendData(reinterpret_cast<const uint8_t*>("x"), 1, 0), 0);
}

TEST(EpollSock, BytesComeInTheCountsAskedForAndSendsArriveWhole) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    CEpollSock sock;
    CRecorder events;
    sock.Advise(&events);
    ASSERT_TRUE(sock.Connect("127.0.0.1", server.serverPort()));
    ASSERT_TRUE(test_support::waitUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    ASSERT_TRUE(test_support::waitUntil([&] { return !events.connects.empty(); }));
    EXPECT_EQ(events.connects, std::vector<short>{1});

    // Two writes of one turn reach the peer together.
    const uint8_t a[] = {1, 2, 3};
    const uint8_t b[] = {4, 5};
    EXPECT_EQ(sock.SendData(a, 3, 0), 3);
    EXPECT_EQ(sock.SendData(b, 2, 0), 2);
    QByteArray got;
    ASSERT_TRUE(test_support::waitUntil([&] {
        got += peer->readAll();
        return got.size() >= 5;
    }));
    EXPECT_EQ(got, QByteArray("\x01\x02\x03\x04\x05", 5));

    // Eight bytes in three pieces, asked for as 3 and then 5.
    sock.ReceiveBytes(3);
    for (const char* piece : {"ab", "cde", "fgh"}) {
        peer->write(piece);
        peer->flush();
        test_support::runEventsFor(20);
    }
    ASSERT_TRUE(test_support::waitUntil([&] { return events.received.size() == 1; }));
    EXPECT_EQ(events.received[0], (std::vector<uint8_t>{'a', 'b', 'c'}));
    sock.ReceiveBytes(5);
    EXPECT_EQ(events.received.size(), 1u) << "never from inside ReceiveBytes";
    ASSERT_TRUE(test_support::waitUntil([&] { return events.received.size() == 2; }));
    EXPECT_EQ(events.received[1], (std::vector<uint8_t>{'d', 'e', 'f', 'g', 'h'}));
}

// Connections to a loopback server come each from a loopback address of its
// own, so that the system finds a free port at once however many there are.
TEST(EpollSock, LoopbackConnectionsComeFromAddressesOfTheirOwn) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<CEpollSock>> socks(3);
    std::vector<CRecorder> events(socks.size());
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    for (std::size_t i = 0; i < socks.size(); ++i) {
        socks[i] = std::make_unique<CEpollSock>();
        socks[i]->Advise(&events[i]);
        ASSERT_TRUE(socks[i]->Connect("127.0.0.1", server.serverPort()));
    }
    ASSERT_TRUE(test_support::waitUntil([&] {
        while (server.hasPendingConnections())
            peers.emplace_back(server.nextPendingConnection());
        return peers.size() == socks.size();
    }));
    QSet<QString> sources;
    for (const auto& peer : peers) {
        const quint32 address = peer->peerAddress().toIPv4Address();
        EXPECT_EQ(address >> 24, 127u) << peer->peerAddress().toString().toStdString();
        sources.insert(peer->peerAddress().toString());
    }
    EXPECT_EQ(sources.size(), qsizetype(socks.size()));
    ASSERT_TRUE(test_support::waitUntil([&] {
        return std::all_of(events.begin(), events.end(),
                           [](const CRecorder& e) { return e.connects == std::vector<short>{1}; });
    }));
}

} // namespace
} // namespace load
