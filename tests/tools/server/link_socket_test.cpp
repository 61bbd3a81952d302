// The server's connection socket on the epoll set, against a plain client
// end: reads capped per wake-up, sends that the system takes only in part,
// a peer that stops reading, the ways a connection ends, the graceful close
// and many connections at once.

#include "CTcpPair.h"
#include "platform/epoll/CEpollLoop.h"
#include "tests/support/WaitUntil.h"
#include "tools/server/CLinkSocket.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>

namespace server {
namespace {

using test_support::runEventsFor;
using test_support::waitUntil;
using testing::CTcpPair;
using testing::Pattern;

class CRecorder final : public ILinkSocketReceiver {
public:
    void OnSocketBytes(std::span<const uint8_t> bytes) override {
        received.insert(received.end(), bytes.begin(), bytes.end());
        if (onBytes)
            onBytes(bytes);
    }
    void OnSocketEnded(const QString& reason) override { ended << reason; }

    std::vector<uint8_t> received;
    QStringList ended;
    std::function<void(std::span<const uint8_t>)> onBytes;
};

// The server's end of `pair` adopted, with `recorder` hearing it.
std::unique_ptr<CLinkSocket> Adopt(CTcpPair& pair, CRecorder& recorder) {
    std::unique_ptr<CLinkSocket> socket = CLinkSocket::Adopt(pair.TakeServer());
    if (socket)
        socket->SetReceiver(&recorder);
    return socket;
}

// A fresh connection whose server end is adopted; with `small`, its system
// buffers are small enough for a few hundred kilobytes to fill them.
struct CAdopted {
    explicit CAdopted(bool small) {
        if (small)
            pair.ShrinkBuffers();
        socket = Adopt(pair, recorder);
    }
    bool Ok() const { return socket != nullptr; }

    CTcpPair pair;
    CRecorder recorder;
    std::unique_ptr<CLinkSocket> socket;
};

// The client reads until `into` holds `count` bytes or the stream ends.
bool ReadUntil(CTcpPair& pair, std::vector<uint8_t>& into, std::size_t count) {
    int error = 0;
    return waitUntil([&] { return !pair.Read(into, error) || into.size() >= count; }) &&
           into.size() == count;
}

TEST(LinkSocketTest, ReadsAtMostItsCapPerWakeUpAndTheRestAtTheNext) {
    CTcpPair pair;
    ASSERT_TRUE(pair.Ok());
    const int size = 1024 * 1024;
    ::setsockopt(pair.Server(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    const std::vector<uint8_t> sent = Pattern(CLinkSocket::kReadPerWake + 30000);
    ASSERT_EQ(pair.Send(sent), sent.size());
    // Everything waits at the server's end before the socket is watched.
    ASSERT_TRUE(waitUntil([&] { return pair.ServerPending() == int(sent.size()); }));

    CRecorder recorder;
    const auto socket = Adopt(pair, recorder);
    ASSERT_TRUE(socket);
    ASSERT_TRUE(waitUntil([&] { return !recorder.received.empty(); }));
    EXPECT_EQ(recorder.received.size(), CLinkSocket::kReadPerWake) << "the first wake-up";
    ASSERT_TRUE(waitUntil([&] { return recorder.received.size() >= sent.size(); }));
    EXPECT_EQ(recorder.received, sent);
    EXPECT_TRUE(recorder.ended.isEmpty());
}

// What the system does not take waits in the queue, and what is sent after
// it goes behind it, never straight past it.
TEST(LinkSocketTest, WhatTheSystemDoesNotTakeIsQueuedInOrder) {
    struct Case {
        const char* name;
        std::vector<std::size_t> sends;
        bool queues;
    };
    const std::vector<Case> cases = {
        {"one small message", {200}, false},
        {"small messages", {100, 3, 4000}, false},
        {"one larger than the system's buffers", {400 * 1024}, true},
        {"a large one, then small ones behind it", {300 * 1024, 10, 20, 30}, true},
        {"up to the queue's cap", {CLinkSocket::kMaxQueued}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAdopted link(true);
        ASSERT_TRUE(link.Ok());
        CLinkSocket* socket = link.socket.get();
        std::vector<uint8_t> all;
        for (std::size_t i = 0; i < c.sends.size(); ++i) {
            const std::vector<uint8_t> bytes = Pattern(c.sends[i], unsigned(i));
            QString why;
            ASSERT_EQ(socket->Send(bytes, why), CLinkSocket::Sent::Done) << why.toStdString();
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(socket->Queued() > 0, c.queues);
        std::vector<uint8_t> received;
        ASSERT_TRUE(ReadUntil(link.pair, received, all.size()));
        EXPECT_EQ(received, all);
        EXPECT_TRUE(waitUntil([&] { return socket->Queued() == 0; }));
    }
}

TEST(LinkSocketTest, APeerThatStopsReadingReachesTheQueueCap) {
    CAdopted link(true);
    ASSERT_TRUE(link.Ok());
    CTcpPair& pair = link.pair;
    CLinkSocket* socket = link.socket.get();
    constexpr std::size_t kChunk = 60000;
    std::vector<uint8_t> accepted;
    QString why;
    CLinkSocket::Sent result = CLinkSocket::Sent::Done;
    for (unsigned i = 0; i < 100 && result == CLinkSocket::Sent::Done; ++i) {
        const std::vector<uint8_t> bytes = Pattern(kChunk, i);
        const std::size_t before = socket->Queued();
        result = socket->Send(bytes, why);
        if (result == CLinkSocket::Sent::Done)
            accepted.insert(accepted.end(), bytes.begin(), bytes.end());
        else
            EXPECT_GT(before + kChunk, CLinkSocket::kMaxQueued) << "refused below the cap";
        runEventsFor(1); // the socket hands over what the system takes meanwhile
    }
    ASSERT_EQ(result, CLinkSocket::Sent::Overflow);
    EXPECT_LE(socket->Queued(), CLinkSocket::kMaxQueued);
    EXPECT_GE(accepted.size(), CLinkSocket::kMaxQueued - kChunk);
    // Everything accepted arrives, and nothing of what was refused.
    std::vector<uint8_t> received;
    EXPECT_TRUE(ReadUntil(pair, received, accepted.size()));
    EXPECT_EQ(received.size(), accepted.size());
    EXPECT_TRUE(received == accepted);
    runEventsFor(20);
    int error = 0;
    EXPECT_TRUE(pair.Read(received, error));
    EXPECT_EQ(received.size(), accepted.size());
}

// However the peer goes, the receiver hears it once, after every byte
// that came before.
TEST(LinkSocketTest, EveryEndOfTheConnectionIsHeardOnce) {
    struct Case {
        const char* name;
        std::function<void(CTcpPair&)> end;
    };
    const std::vector<Case> cases = {
        {"a close in the middle of a message", [](CTcpPair& p) { p.CloseClient(); }},
        {"a half-close", [](CTcpPair& p) { ::shutdown(p.Client(), SHUT_WR); }},
        {"a reset",
         [](CTcpPair& p) {
             const linger abort{1, 0};
             ::setsockopt(p.Client(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
             p.CloseClient();
         }},
    };
    platform::CEpollLoop& loop = platform::CEpollLoop::ForThread();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAdopted link(false);
        ASSERT_TRUE(link.Ok());
        CTcpPair& pair = link.pair;
        CRecorder& recorder = link.recorder;
        const int watched = loop.Watched();
        const std::vector<uint8_t> half = Pattern(7);
        ASSERT_EQ(pair.Send(half), half.size());
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == half.size(); }));
        c.end(pair);
        ASSERT_TRUE(waitUntil([&] { return !recorder.ended.isEmpty(); }));
        runEventsFor(30);
        EXPECT_EQ(recorder.ended, QStringList{QStringLiteral("peer closed")});
        EXPECT_EQ(recorder.received, half);
        // A socket at the end of its stream would wake the loop for nothing
        // if it were still watched for reading; a broken one leaves the set.
        EXPECT_LE(loop.Watched(), watched);
    }
}

// The last bytes reach the peer before the end of the stream, also when
// the peer had already shut its sending half, and the socket goes once
// the peer has closed.
TEST(LinkSocketTest, AGracefulCloseHandsOverTheQueueFirst) {
    for (const bool peerHalfClosed : {false, true}) {
        SCOPED_TRACE(peerHalfClosed ? "peer half-closed first" : "peer still sending");
        CAdopted link(true);
        ASSERT_TRUE(link.Ok());
        CTcpPair& pair = link.pair;
        CRecorder& recorder = link.recorder;
        std::unique_ptr<CLinkSocket>& socket = link.socket;
        if (peerHalfClosed) {
            ::shutdown(pair.Client(), SHUT_WR);
            ASSERT_TRUE(waitUntil([&] { return !recorder.ended.isEmpty(); }));
        }
        const std::vector<uint8_t> last = Pattern(300 * 1024);
        QString why;
        ASSERT_EQ(socket->Send(last, why), CLinkSocket::Sent::Done);
        ASSERT_GT(socket->Queued(), 0u);
        CLinkSocket::CloseGracefully(std::move(socket), 3000);
        EXPECT_EQ(CLinkSocket::Closing(), 1);
        if (!peerHalfClosed)
            pair.Send(Pattern(100)); // read and dropped, no reset for it

        std::vector<uint8_t> received;
        int error = -1;
        ASSERT_TRUE(waitUntil([&] { return !pair.Read(received, error); }));
        EXPECT_EQ(error, 0) << "a clean end of the stream";
        EXPECT_EQ(received, last);
        pair.CloseClient();
        EXPECT_TRUE(waitUntil([] { return CLinkSocket::Closing() == 0; }));
        EXPECT_EQ(recorder.ended.size(), peerHalfClosed ? 1 : 0) << "nothing heard after the close";
    }
}

TEST(LinkSocketTest, ManyConnectionsEachHearOnlyTheirOwn) {
    constexpr int kConnections = 300;
    platform::CEpollLoop& loop = platform::CEpollLoop::ForThread();
    const int watched = loop.Watched();
    std::vector<std::unique_ptr<CAdopted>> conns;
    for (int i = 0; i < kConnections; ++i) {
        conns.push_back(std::make_unique<CAdopted>(false));
        CAdopted& c = *conns.back();
        ASSERT_TRUE(c.Ok());
        // Each echoes what it receives.
        c.recorder.onBytes = [&c](std::span<const uint8_t> bytes) {
            QString why;
            c.socket->Send(bytes, why);
        };
    }
    EXPECT_EQ(loop.Watched(), watched + kConnections);
    for (int i = 0; i < kConnections; ++i)
        ASSERT_EQ(conns[std::size_t(i)]->pair.Send(Pattern(20, unsigned(i))), 20u);
    for (int i = 0; i < kConnections; ++i) {
        CAdopted& c = *conns[std::size_t(i)];
        std::vector<uint8_t> echoed;
        ASSERT_TRUE(ReadUntil(c.pair, echoed, 20)) << "connection " << i;
        EXPECT_EQ(echoed, Pattern(20, unsigned(i))) << "connection " << i;
    }
    conns.clear();
    EXPECT_EQ(loop.Watched(), watched);
}

} // namespace
} // namespace server
