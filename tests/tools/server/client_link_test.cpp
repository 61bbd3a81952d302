// One client connection of the server over a real socket: frames split
// across wake-ups, a peer that closes in the middle of a message, and a
// peer that stops reading what it is sent.

#include "CTcpPair.h"
#include "game/protocol/Framing.h"
#include "game/protocol/TableMessages.h"
#include "tests/support/WaitUntil.h"
#include "tools/server/CClientLink.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace server {
namespace {

using test_support::runEventsFor;
using test_support::waitUntil;
using testing::CTcpPair;

class ClientLinkTest : public ::testing::Test, public ILinkOwner {
protected:
    void SetUp() override {
        ASSERT_TRUE(pair.Ok());
        auto socket = CLinkSocket::Adopt(pair.TakeServer());
        ASSERT_TRUE(socket);
        link = std::make_unique<CClientLink>(std::move(socket), *this, 1, 60000);
    }

    void OnLinkFrame(CClientLink&, const protocol::CFrame& frame) override {
        frames.push_back(frame.header.type);
    }
    void OnLinkClosed(CClientLink&, const QString& reason) override { closed << reason; }

public:
    // The client's login, as the client frames it.
    static std::vector<uint8_t> LoginFrame() {
        protocol::CTable_Login login;
        login.m_nPersonId = 7;
        protocol::CFrameSender sender;
        return sender.Next(protocol::msg::Table_Login, login.Build(),
                           protocol::ClientTrailerKind(protocol::msg::Table_Login));
    }

protected:
    CTcpPair pair;
    std::unique_ptr<CClientLink> link;
    std::vector<uint16_t> frames;
    QStringList closed;
};

TEST_F(ClientLinkTest, AFrameSplitAcrossWakeUpsIsOneFrame) {
    const std::vector<uint8_t> frame = LoginFrame();
    const std::size_t half = frame.size() / 2;
    ASSERT_EQ(pair.Send({frame.begin(), frame.begin() + std::ptrdiff_t(half)}), half);
    runEventsFor(30);
    EXPECT_TRUE(frames.empty());
    ASSERT_EQ(pair.Send({frame.begin() + std::ptrdiff_t(half), frame.end()}), frame.size() - half);
    ASSERT_TRUE(waitUntil([&] { return !frames.empty(); }));
    EXPECT_EQ(frames, std::vector<uint16_t>{protocol::msg::Table_Login});
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(ClientLinkTest, APeerClosingInTheMiddleOfAMessageClosesTheLinkOnly) {
    const std::vector<uint8_t> frame = LoginFrame();
    ASSERT_EQ(pair.Send({frame.begin(), frame.end() - 3}), frame.size() - 3);
    pair.CloseClient();
    ASSERT_TRUE(waitUntil([&] { return link->Closed(); }));
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(closed, QStringList{QStringLiteral("peer closed")});
    EXPECT_TRUE(waitUntil([] { return CClientLink::LingeringSockets() == 0; }));
}

// A client that stops reading is dropped once a megabyte waits for it,
// not before, and the server keeps no more than that for him.
TEST_F(ClientLinkTest, APeerThatStopsReadingIsDroppedAtTheQueueCap) {
    pair.ShrinkBuffers();
    const std::vector<uint8_t> body(8000, 0x5A);
    std::size_t sent = 0;
    for (int i = 0; i < 1000 && !link->Closed(); ++i) {
        link->SendBody(protocol::msg::Detect, body);
        sent += body.size();
    }
    ASSERT_TRUE(link->Closed());
    EXPECT_GT(sent, std::size_t(CLinkSocket::kMaxQueued));
    EXPECT_EQ(closed, QStringList{QStringLiteral("not reading what it is sent")});
    link.reset();
    // The closing socket still hands over what was queued; the client that
    // never reads is let go after the close's grace.
    EXPECT_TRUE(waitUntil([] { return CClientLink::LingeringSockets() == 0; }, 6000));
}

// On the thread's deadline queue (as the server runs) the watchdog still
// counts from the last frame, and drops the link once that time has passed.
TEST(ClientLinkWatchdog, OnTheThreadQueueASilentLinkIsDroppedAfterTheWatchdogTime) {
    struct Owner : ILinkOwner {
        QStringList closed;
        void OnLinkFrame(CClientLink&, const protocol::CFrame&) override {}
        void OnLinkClosed(CClientLink&, const QString& reason) override { closed << reason; }
    } owner;
    platform::CWindowTimers::UseThreadQueue();
    CTcpPair pair;
    ASSERT_TRUE(pair.Ok());
    constexpr int kWatchdogMs = 300;
    CClientLink link(CLinkSocket::Adopt(pair.TakeServer()), owner, 1, kWatchdogMs);
    runEventsFor(kWatchdogMs / 2);
    const std::vector<uint8_t> frame = ClientLinkTest::LoginFrame();
    ASSERT_EQ(pair.Send(frame), frame.size());
    ASSERT_TRUE(waitUntil([&] { return link.FramesReceived() == 1; }));
    const int64_t heard = platform::CWindowTimers::NowMs();
    ASSERT_TRUE(waitUntil([&] { return link.Closed(); }));
    EXPECT_GE(platform::CWindowTimers::NowMs() - heard, kWatchdogMs - 1);
    EXPECT_EQ(owner.closed, QStringList{QStringLiteral("silent for 300 ms")});
}

} // namespace
} // namespace server
