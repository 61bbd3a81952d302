// The bot's client against a scripted server built from the server's own
// connection class (keyed trailers, sequence numbers): a position message
// that crossed the bot's strike must not give the bot its turn again, yet
// its groups hold, and the strike's verdict must still be checked against
// the bot's simulation; a verdict without input leaves the turn to the
// position message that follows it.

#include "tools/bot/client/CBotClient.h"

#include "desk/model/StandardRack.h"
#include "game/protocol/Messages.h"
#include "platform/timers/CWindowTimers.h"
#include "tests/support/WaitUntil.h"
#include "tools/server/CClientLink.h"
#include "tools/server/CLinkListener.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace bot {
namespace {

using namespace protocol;

bool waitUntil(const std::function<bool()>& done) {
    return test_support::waitUntil(done, 10000);
}

// One connection, whatever the test sends on it; every frame the client
// sends is kept.
class CScriptedServer final : public server::ILinkOwner {
public:
    CScriptedServer() {
        m_server.SetOnConnection([this](int fd) {
            m_link = std::make_unique<server::CClientLink>(server::CLinkSocket::Adopt(fd), *this, 1,
                                                           60000);
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 Port() const { return m_server.serverPort(); }
    server::CClientLink& Link() { return *m_link; }
    bool LoggedIn() const { return m_bLoggedIn; }
    int Count(uint16_t type) const {
        int n = 0;
        for (const CFrame& f : m_frames)
            n += f.header.type == type;
        return n;
    }
    const CFrame* Last(uint16_t type) const {
        for (auto it = m_frames.crbegin(); it != m_frames.crend(); ++it)
            if (it->header.type == type)
                return &*it;
        return nullptr;
    }

    void OnLinkFrame(server::CClientLink& link, const CFrame& frame) override {
        if (frame.header.type == msg::Table_Login && !m_bLoggedIn) {
            m_bLoggedIn = true;
            link.SendConnectionKey(0x1234567u, 99);
        }
        m_frames.push_back(frame);
    }
    void OnLinkClosed(server::CClientLink&, const QString&) override {}

private:
    server::CLinkListener m_server;
    std::unique_ptr<server::CClientLink> m_link;
    std::vector<CFrame> m_frames;
    bool m_bLoggedIn = false;
};

SphereArray toWire(const desk::SphereRecords& r) {
    SphereArray a{};
    std::copy(r.begin(), r.end(), a.begin());
    return a;
}

// Seat 0 to play in an open game, as a rebuilt table.
CRecover_Turn_OnPlay aimingPosition(const desk::SphereRecords& balls) {
    CRecover_Turn_OnPlay m;
    m.m_Sphere = toWire(balls);
    m.m_nNext = 0;
    m.num = 1;
    m.m_nSeatNo_Mono = 0xFFFF;
    m.m_nSeatNo_Hua = 0xFFFF;
    return m;
}

// The bot at seat 0 of the scripted server, striking whenever it may.
class BotClientTest : public ::testing::Test {
protected:
    static constexpr desk::Strike kStrike{-3141592, 900, 0};

    BotClientTest() : client(Settings(server.Port())) {
        client.Callbacks().shotTurn = [this] {
            ++shotTurns;
            client.Shoot(kStrike);
        };
    }
    static CBotSettings Settings(quint16 port) {
        CBotSettings s;
        s.port = port;
        s.id = 41;
        s.desk = 2;
        s.seat = 0;
        return s;
    }

    // Logged in; the table as every desk rebuilds it; the bot strikes and
    // reports. Returns the report.
    CCrash_End_InPlay StrikeOnARebuiltTable(const desk::SphereRecords& rack) {
        client.Connect();
        EXPECT_TRUE(waitUntil([&] { return server.LoggedIn(); }));
        server.Link().Send(aimingPosition(rack));
        EXPECT_TRUE(waitUntil([&] { return server.Count(msg::Crash_End_InPlay) == 1; }));
        EXPECT_EQ(shotTurns, 1);
        CCrash_End_InPlay report;
        const CFrame* sent = server.Last(msg::Crash_End_InPlay);
        EXPECT_TRUE(sent && report.Parse(sent->body));
        return report;
    }

    // The verdict on the bot's report: it stands.
    static CCrash_End_InPlay_Server VerdictOn(const CCrash_End_InPlay& report, uint16_t next,
                                              int16_t status) {
        CCrash_End_InPlay_Server verdict;
        verdict.m_Sphere = report.m_Sphere;
        verdict.m_nSeatNo = next;
        verdict.gan_num = 1;
        verdict.m_nStatus = status;
        return verdict;
    }

    // The server relays the bot's strike.
    void RelayStrike() {
        CCrash_Begin_InPlay relay;
        relay.m_nSeatNo = 0;
        relay.arc = kStrike.arc;
        relay.speed = kStrike.speed;
        relay.z = kStrike.tip;
        relay.m_nStatus = desk::DeskStatus::InFlight;
        server.Link().Send(relay);
    }

    platform::CManualTimerDriver timers;
    CScriptedServer server;
    CBotClient client;
    int shotTurns = 0;
};

TEST_F(BotClientTest, APositionThatCrossedItsStrikeWaitsForTheStrikesVerdict) {
    const desk::SphereRecords rack = desk::standardRack(9);
    const CCrash_End_InPlay report = StrikeOnARebuiltTable(rack);
    ASSERT_FALSE(HasFailure());

    // The server had sent the same position again before the strike reached
    // it, with the groups, then relays the strike and sends its verdict,
    // which lets the bot's report stand and passes the turn.
    CRecover_Turn_OnPlay crossing = aimingPosition(rack);
    crossing.m_nSeatNo_Mono = 1;
    crossing.m_nSeatNo_Hua = 0;
    server.Link().Send(crossing);
    RelayStrike();
    server.Link().Send(VerdictOn(report, 1, desk::DeskStatus::Aiming));

    ASSERT_TRUE(waitUntil([&] { return client.ShotsCompared() == 1; }))
        << "the crossing position must not drop the shot awaiting its verdict";
    EXPECT_EQ(client.ShotMismatches(), 0);
    EXPECT_EQ(client.View().turnSeat, 1);
    EXPECT_EQ(client.View().myGroup, desk::kStripes) << "the groups of the crossing position";
    // Whatever the bot sends now comes after anything the crossing position
    // could have made it send.
    QCoreApplication::processEvents();
    client.Chat("done");
    ASSERT_TRUE(waitUntil([&] { return server.Count(msg::Chat_Line) >= 1; }));
    EXPECT_EQ(server.Count(msg::Crash_Begin_InPlay), 1) << "one strike, not a second one";
    EXPECT_EQ(shotTurns, 1);
    EXPECT_EQ(client.NetworkFaults(), 0);
}

TEST_F(BotClientTest, AVerdictWithoutInputLeavesTheTurnToThePositionAfterIt) {
    const desk::SphereRecords rack = desk::standardRack(9);
    const CCrash_End_InPlay report = StrikeOnARebuiltTable(rack);
    ASSERT_FALSE(HasFailure());
    RelayStrike();

    // The bot keeps the turn, but the verdict takes input from every desk
    // until the position message with its group.
    server.Link().Send(VerdictOn(report, 0, desk::DeskStatus::NoInput));
    ASSERT_TRUE(waitUntil([&] { return client.ShotsCompared() == 1; }));
    EXPECT_EQ(client.ShotMismatches(), 0);
    client.Chat("between");
    ASSERT_TRUE(waitUntil([&] { return server.Count(msg::Chat_Line) >= 1; }));
    EXPECT_EQ(shotTurns, 1) << "a strike before the position message";

    CRecover_Turn_OnPlay position = aimingPosition(rack);
    position.m_Sphere = report.m_Sphere;
    position.m_nSeatNo_Mono = 0;
    position.m_nSeatNo_Hua = 1;
    server.Link().Send(position);
    ASSERT_TRUE(waitUntil([&] { return server.Count(msg::Crash_End_InPlay) == 2; }));
    EXPECT_EQ(shotTurns, 2);
    EXPECT_EQ(client.View().myGroup, desk::kSolids);
    EXPECT_EQ(client.NetworkFaults(), 0);
}

} // namespace
} // namespace bot
