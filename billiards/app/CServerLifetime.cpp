#include "billiards/app/CServerLifetime.h"

#include <QDBusConnectionInterface>

namespace billiards {

CServerLifetime::CServerLifetime(QDBusConnection bus, std::chrono::milliseconds idleDelay,
                                 std::chrono::milliseconds gracePeriod)
    : m_Bus(std::move(bus)) {
    m_Watcher.setConnection(m_Bus);
    m_Watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_Watcher, &QDBusServiceWatcher::serviceUnregistered, this, &CServerLifetime::Release);
    // The second is a promise to the hall: no early coarse firing.
    m_IdleTimer.setTimerType(Qt::PreciseTimer);
    m_IdleTimer.setSingleShot(true);
    m_IdleTimer.setInterval(idleDelay);
    connect(&m_IdleTimer, &QTimer::timeout, this, &CServerLifetime::IdleTimeout);
    m_GraceTimer.setTimerType(Qt::PreciseTimer);
    m_GraceTimer.setSingleShot(true);
    m_GraceTimer.setInterval(gracePeriod);
    connect(&m_GraceTimer, &QTimer::timeout, this, &CServerLifetime::IdleTimeout);
    m_GraceTimer.start();
    m_BusTimer.setInterval(kBusCheck);
    connect(&m_BusTimer, &QTimer::timeout, this, &CServerLifetime::CheckBus);
    m_BusTimer.start();
}

void CServerLifetime::NoteCaller(const QString& uniqueName) {
    m_bEverCalled = true;
    m_GraceTimer.stop();
    // Unique names start with ':'; a call always comes from one.
    if (!uniqueName.startsWith(QLatin1Char(':')) || HasHolder(uniqueName))
        return;
    m_Holders.insert(uniqueName);
    m_Watcher.addWatchedService(uniqueName);
    // The caller may have left before the watch was in place, and its
    // going would then never be told.
    QDBusConnectionInterface* bus = m_Bus.interface();
    if (bus && !bus->isServiceRegistered(uniqueName).value())
        Release(uniqueName);
}

void CServerLifetime::Lock() {
    ++m_nLocks;
}

void CServerLifetime::Unlock() {
    if (m_nLocks == 0)
        return;
    --m_nLocks;
    if (LockCount() == 0)
        CountFell();
}

void CServerLifetime::Release(const QString& uniqueName) {
    m_Watcher.removeWatchedService(uniqueName);
    if (m_Holders.erase(uniqueName) && LockCount() == 0)
        CountFell();
}

void CServerLifetime::CountFell() {
    // Falling to zero again within the second starts the second anew.
    m_IdleTimer.start();
}

void CServerLifetime::CheckBus() {
    if (m_Bus.isConnected())
        return;
    m_BusTimer.stop();
    // No hall can reach the program any more, nor be told gone.
    m_GraceTimer.stop();
    const std::set<QString> holders = m_Holders;
    for (const QString& name : holders)
        Release(name);
    if (holders.empty() && LockCount() == 0)
        CountFell();
}

void CServerLifetime::IdleTimeout() {
    if (LockCount() != 0)
        return;
    // The grace period ends only a program nobody ever called.
    if (sender() == &m_GraceTimer && m_bEverCalled)
        return;
    emit QuitRequested();
}

} // namespace billiards
