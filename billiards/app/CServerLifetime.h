#pragma once
// How long a program started for a hall lives. Each hall connection that
// has called the automation object holds the program, as does each explicit
// lock; the holders are counted. One second after the count falls to zero
// the program is asked to quit, unless a new holder comes within that
// second. A connection holds until it leaves the bus, so a hall that ends,
// or crashes, releases the program.
//
// A program the bus started that no hall ever calls would wait for ever:
// when nobody has called within the grace period after start, it quits too.
// So would one whose bus went away (the session that started it ended):
// that takes every hall with it, which releases the program as well.

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <set>

namespace billiards {

class CServerLifetime : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kIdleDelay{1000};
    static constexpr std::chrono::milliseconds kGracePeriod{30000};
    // How often the connection is looked at: Qt tells nobody that its bus
    // has gone.
    static constexpr std::chrono::milliseconds kBusCheck{500};

    // Starts the grace period at once.
    CServerLifetime(QDBusConnection bus, std::chrono::milliseconds idleDelay = kIdleDelay,
                    std::chrono::milliseconds gracePeriod = kGracePeriod);

    // A call came from the connection with this unique name.
    void NoteCaller(const QString& uniqueName);
    void Lock();
    void Unlock();

    int LockCount() const { return int(m_Holders.size()) + m_nLocks; }
    bool HasHolder(const QString& uniqueName) const { return m_Holders.count(uniqueName) != 0; }

signals:
    // Time to end the program.
    void QuitRequested();

private:
    void Release(const QString& uniqueName);
    void CountFell();
    void IdleTimeout();
    void CheckBus();

    QDBusConnection m_Bus;
    QDBusServiceWatcher m_Watcher;
    QTimer m_IdleTimer;
    QTimer m_GraceTimer;
    QTimer m_BusTimer;
    std::set<QString> m_Holders;
    int m_nLocks = 0;
    bool m_bEverCalled = false;
};

} // namespace billiards
