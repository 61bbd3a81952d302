// A player comes back while the other one thinks about his shot: the strike
// may already be on its way, so no table is rebuilt under it. The thinker
// strikes on the table he thought about, the server judges the strike from
// that very table, and the returning player gets his table, with everybody,
// after the verdict and steps every later shot to the bit. The server runs in
// this process; the brain is held at a gate, so the timing is the test's.

#include "tools/bot/CBotPlayer.h"

#include "platform/timers/CWindowTimers.h"
#include "tests/support/WaitUntil.h"
#include "tools/server/CGameServer.h"
#include "tools/server/ServerLog.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace bot {
namespace {

using brain::CShotBrain;
using brain::kStrongestLevel;

constexpr uint16_t kDesk = 3;

bool waitUntil(const std::function<bool()>& done) {
    return test_support::waitUntil(done, 20000);
}

// Holds the first choice of a shot in play (not a break, not ball in hand),
// whoever makes it, until the test opens it. Passed on the players' threads.
class CGate {
public:
    void Pass(int seat, const ShotRequest& r) {
        std::unique_lock lock(m_mutex);
        if (!m_bArmed || r.isBreak || r.ballInHand)
            return;
        m_bArmed = false;
        m_nHeld = seat;
        m_wake.wait(lock, [this] { return m_bOpen; });
    }
    int Held() {
        const std::lock_guard lock(m_mutex);
        return m_nHeld;
    }
    void Open() {
        {
            const std::lock_guard lock(m_mutex);
            m_bOpen = true;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bArmed = true;
    bool m_bOpen = false;
    int m_nHeld = -1;
};

// One player: the protocol client, the brain behind the gate, the player.
struct CSeat {
    CSeat(quint16 port, uint16_t seat, CGate& gate)
        : client(Settings(port, seat)), brain({kStrongestLevel, 7u + seat, 40}),
          player(client, [this, seat, &gate](const ShotRequest& r) {
              gate.Pass(seat, r);
              return brain.Choose(r);
          }) {
        auto& cb = client.Callbacks();
        cb.agreeTurn = [this] { client.Agree(); };
        cb.breakTurn = [this] { player.Break(); };
        cb.shotTurn = [this] {
            ++shotTurns;
            player.Shoot();
        };
        cb.placeTurn = [this] { player.PlaceCueBall(); };
        client.Connect();
    }

    static CBotSettings Settings(quint16 port, uint16_t seat) {
        CBotSettings s;
        s.port = port;
        s.id = 700u + seat;
        s.desk = kDesk;
        s.seat = seat;
        return s;
    }

    CBotClient client;
    CShotBrain brain;
    CBotPlayer player;
    int shotTurns = 0;
};

TEST(BotPlayer, AReturningPlayerWaitsForTheVerdictOfTheShotBeingThoughtAbout) {
    server::SetLogToStderr(false);
    platform::CManualTimerDriver timers; // no watchdog or turn clock runs out meanwhile
    server::CServerConfig config;
    config.port = 0;
    config.seed = 31;
    server::CGameServer server(config);
    QString error;
    ASSERT_TRUE(server.Listen(error)) << error.toStdString();

    CGate gate;
    std::unique_ptr<CSeat> seats[2];
    seats[0] = std::make_unique<CSeat>(server.Port(), 0, gate);
    seats[1] = std::make_unique<CSeat>(server.Port(), 1, gate);
    // Whatever fails, a held player is let go before the seats are gone.
    struct OpenOnExit {
        CGate& gate;
        ~OpenOnExit() { gate.Open(); }
    } openOnExit{gate};

    // The first shot after the break is being thought about.
    ASSERT_TRUE(waitUntil([&] { return gate.Held() >= 0; }));
    const int held = gate.Held();
    const int other = 1 - held;
    CSeat& thinker = *seats[held];
    const int turns = thinker.shotTurns;
    const int recoveries = thinker.client.RecoveriesReceived();
    const uint64_t judged = server.Stats().shotsJudged;
    const int compared = thinker.client.ShotsCompared();

    // The other player drops and comes back; he waits for his table.
    seats[other].reset();
    seats[other] = std::make_unique<CSeat>(server.Port(), static_cast<uint16_t>(other), gate);
    CSeat& returner = *seats[other];
    ASSERT_TRUE(waitUntil([&] { return returner.client.View().interrupted; }));
    EXPECT_FALSE(test_support::waitUntil(
        [&] { return thinker.client.RecoveriesReceived() > recoveries; }, 200))
        << "a table rebuilt under a strike";
    EXPECT_EQ(thinker.shotTurns, turns);
    EXPECT_EQ(server.Stats().shotsJudged, judged);

    gate.Open();
    ASSERT_TRUE(waitUntil([&] {
        return thinker.client.ShotsCompared() > compared && returner.client.ShotsCompared() >= 1;
    }));
    EXPECT_GE(returner.client.RecoveriesReceived(), 1);
    EXPECT_GT(thinker.client.RecoveriesReceived(), recoveries) << "every desk rebuilds with him";
    EXPECT_EQ(thinker.player.StaleChoices(), 0);
    EXPECT_EQ(server.Stats().reportDifferences, 0u) << "a strike judged from another table";
    EXPECT_EQ(server.Stats().reportsReplaced, 0u);
    EXPECT_EQ(thinker.client.ShotMismatches(), 0);
    EXPECT_EQ(returner.client.ShotMismatches(), 0);
    EXPECT_EQ(thinker.client.NetworkFaults(), 0);

    server::SetLogToStderr(true);
}

} // namespace
} // namespace bot
