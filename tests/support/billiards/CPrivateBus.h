#pragma once
// A session bus of the test's own: a dbus-daemon started with a
// configuration whose only services folder is the one given, so that a
// service file written there is what the bus starts on demand. Programs the
// bus starts get the environment given (their data folder, their display).
// The daemon is killed when the object goes.

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace test_support {

class CPrivateBus {
public:
    CPrivateBus(const QString& serviceDir, const QProcessEnvironment& environment,
                const QString& errorFile = {});
    ~CPrivateBus();
    CPrivateBus(const CPrivateBus&) = delete;
    CPrivateBus& operator=(const CPrivateBus&) = delete;

    bool IsRunning() const { return !m_sAddress.isEmpty(); }
    const QString& Address() const { return m_sAddress; }

    // A new connection to the bus under the given connection name; closed
    // with disconnect(name) once no QDBusConnection refers to it any more,
    // or when the bus goes.
    QDBusConnection Connect(const QString& name);
    void Disconnect(const QString& name);

    // The process id behind a bus name; 0 when nobody owns it.
    qint64 OwnerPid(const QString& busName);

private:
    QTemporaryDir m_Dir;
    QProcess m_Daemon;
    QString m_sAddress;
    QStringList m_Connections;
};

} // namespace test_support
