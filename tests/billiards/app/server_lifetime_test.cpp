// When a program started for a hall ends: one second after the last hall
// connection has left the bus (and the last explicit lock is gone), unless
// another holder comes within that second; after the grace period when
// no hall ever called; and when its bus has gone.

#include "billiards/app/CServerLifetime.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/billiards/CPrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace std::chrono_literals;
using billiards::CServerLifetime;

// A hall's connection of its own to the session bus.
class CHall {
public:
    CHall() : m_sName(QStringLiteral("hall-%1").arg(++s_count)) {
        m_Bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_sName);
    }
    ~CHall() { Leave(); }
    QString UniqueName() const { return m_Bus.baseService(); }
    void Leave() {
        if (m_bLeft)
            return;
        // The connection closes only once no object refers to it.
        m_Bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(m_sName);
        m_bLeft = true;
    }

private:
    static inline int s_count = 0;
    QString m_sName;
    QDBusConnection m_Bus{QString()};
    bool m_bLeft = false;
};

// Counts the quit requests and the time they came at.
class CQuitWatch {
public:
    explicit CQuitWatch(CServerLifetime& lifetime) {
        m_Clock.start();
        QObject::connect(&lifetime, &CServerLifetime::QuitRequested, [this] {
            if (!m_nAtMs)
                m_nAtMs = m_Clock.elapsed();
            ++m_nCount;
        });
    }
    void Restart() { m_Clock.restart(); }
    // Runs the event loop for `ms`, or until the first request.
    bool WaitFor(int ms) {
        return test_support::waitUntil([this] { return m_nCount != 0; }, ms);
    }
    void Run(int ms) { test_support::runEventsFor(ms); }
    int Count() const { return m_nCount; }
    qint64 AtMs() const { return m_nAtMs.value_or(-1); }

private:
    QElapsedTimer m_Clock;
    std::optional<qint64> m_nAtMs;
    int m_nCount = 0;
};

QDBusConnection bus() {
    return QDBusConnection::sessionBus();
}

TEST(ServerLifetime, QuitsOneDelayAfterTheLastHallLeaves) {
    CServerLifetime lifetime(bus(), 150ms, 60s);
    CQuitWatch watch(lifetime);
    CHall a, b;
    lifetime.NoteCaller(a.UniqueName());
    lifetime.NoteCaller(b.UniqueName());
    lifetime.NoteCaller(b.UniqueName()); // a second call holds no more
    EXPECT_EQ(lifetime.LockCount(), 2);
    a.Leave();
    watch.Run(400);
    EXPECT_EQ(watch.Count(), 0); // b still holds
    EXPECT_FALSE(lifetime.HasHolder(a.UniqueName()));
    watch.Restart();
    b.Leave();
    ASSERT_TRUE(watch.WaitFor(10000));
    EXPECT_GE(watch.AtMs(), 140);
    EXPECT_EQ(lifetime.LockCount(), 0);
}

TEST(ServerLifetime, ANewHallWithinTheDelayKeepsTheProgram) {
    CServerLifetime lifetime(bus(), 300ms, 60s);
    CQuitWatch watch(lifetime);
    CHall a;
    lifetime.NoteCaller(a.UniqueName());
    a.Leave();
    watch.Run(100);
    CHall b;
    lifetime.NoteCaller(b.UniqueName());
    watch.Run(500);
    EXPECT_EQ(watch.Count(), 0);
    b.Leave();
    EXPECT_TRUE(watch.WaitFor(10000));
}

TEST(ServerLifetime, ExplicitLocksHoldLikeHalls) {
    CServerLifetime lifetime(bus(), 100ms, 60s);
    CQuitWatch watch(lifetime);
    lifetime.Unlock(); // nothing to release: no effect
    lifetime.Lock();
    lifetime.Lock();
    lifetime.Unlock();
    watch.Run(300);
    EXPECT_EQ(watch.Count(), 0);
    EXPECT_EQ(lifetime.LockCount(), 1);
    lifetime.Unlock();
    EXPECT_TRUE(watch.WaitFor(10000));
}

TEST(ServerLifetime, AHallThatLeftBeforeItWasWatchedStillReleases) {
    CServerLifetime lifetime(bus(), 100ms, 60s);
    CQuitWatch watch(lifetime);
    CHall a;
    const QString gone = a.UniqueName();
    a.Leave();
    lifetime.NoteCaller(gone);
    EXPECT_TRUE(watch.WaitFor(10000));
    EXPECT_EQ(lifetime.LockCount(), 0);
}

TEST(ServerLifetime, NobodyCallingWithinTheGracePeriodEndsTheProgram) {
    {
        CServerLifetime lifetime(bus(), 100ms, 200ms);
        CQuitWatch watch(lifetime);
        EXPECT_TRUE(watch.WaitFor(10000));
        EXPECT_GE(watch.AtMs(), 180); // the clock starts a little after the period
    }
    {
        // A hall that called and stays keeps the program past the grace period.
        CServerLifetime lifetime(bus(), 100ms, 200ms);
        CQuitWatch watch(lifetime);
        CHall a;
        lifetime.NoteCaller(a.UniqueName());
        watch.Run(500);
        EXPECT_EQ(watch.Count(), 0);
    }
}

// The session that started the program ends and its bus with it: the halls
// are gone, though the bus could not say so, and the program with them.
TEST(ServerLifetime, TheBusGoingReleasesTheProgram) {
    QTemporaryDir services;
    for (const bool hallCalled : {true, false}) {
        SCOPED_TRACE(hallCalled ? "a hall had called" : "nobody had called");
        std::optional<test_support::CPrivateBus> privateBus;
        privateBus.emplace(services.path(), QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(privateBus->IsRunning());
        const QString name = QStringLiteral("program-%1").arg(hallCalled);
        std::optional<CServerLifetime> lifetime;
        lifetime.emplace(QDBusConnection::connectToBus(privateBus->Address(), name), 100ms, 60s);
        CQuitWatch watch(*lifetime);
        QDBusConnection hall = privateBus->Connect(QStringLiteral("hall-%1").arg(hallCalled));
        ASSERT_TRUE(hall.isConnected());
        if (hallCalled)
            lifetime->NoteCaller(hall.baseService());
        watch.Run(300);
        EXPECT_EQ(watch.Count(), 0);
        privateBus.reset(); // the daemon is killed: it tells nobody
        EXPECT_TRUE(watch.WaitFor(5000));
        EXPECT_EQ(lifetime->LockCount(), 0);
        lifetime.reset();
        QDBusConnection::disconnectFromBus(name);
    }
}

TEST(ServerLifetime, TheRealDelayIsOneSecond) {
    CServerLifetime lifetime(bus());
    CQuitWatch watch(lifetime);
    CHall a;
    lifetime.NoteCaller(a.UniqueName());
    watch.Restart();
    a.Leave();
    ASSERT_TRUE(watch.WaitFor(5000));
    EXPECT_GE(watch.AtMs(), 900);
    EXPECT_LT(watch.AtMs(), 2000);
    EXPECT_EQ(watch.Count(), 1);
}

} // namespace
