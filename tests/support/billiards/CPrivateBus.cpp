/*
 * Starts a dbus-daemon from a configuration written into its own temporary folder and takes the
 * address the daemon prints as the bus's address. An empty address stays behind when the file
 * cannot be written, the daemon does not start, or it prints no line in time, and IsRunning
 * reports that as no bus. Connect and Disconnect keep the list of connection names still open, so
 * the destructor can close them before it kills the daemon. OwnerPid uses the same pair under a
 * fixed name.
 */
#include "tests/support/billiards/CPrivateBus.h"

#include <QDBusConnectionInterface>
#include <QFile>

namespace test_support {

CPrivateBus::CPrivateBus(const QString& serviceDir, const QProcessEnvironment& environment,
                         const QString& errorFile) {
    // The configuration sits in m_Dir, which also holds the bus's socket (the listen folder
    // below), so both go when the object goes.
    const QString config = m_Dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // %1 is the socket folder and %2 the only services folder; the default policy lets any
    // connection own any name and send to any destination, so started programs can take their
    // names.
    file.write(
        QStringLiteral(
            R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <servicedir>%2</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
            .arg(m_Dir.path(), serviceDir)
            .toUtf8());
    file.close();
    // The daemon hands this environment on to each service it starts on demand.
    m_Daemon.setProcessEnvironment(environment);
    m_Daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_Daemon.setArguments({QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                           QStringLiteral("--config-file=") + config});
    // Standard error goes to the caller or the file; standard output stays here, where the address
    // is read.
    if (errorFile.isEmpty())
        m_Daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        m_Daemon.setStandardErrorFile(errorFile);
    m_Daemon.start();
    if (!m_Daemon.waitForStarted(10000))
        return;
    // Each wait lasts up to 10 s. With no full line, readLine gives an empty string and the bus
    // counts as not running.
    while (!m_Daemon.canReadLine() && m_Daemon.waitForReadyRead(10000)) {
    }
    m_sAddress = QString::fromUtf8(m_Daemon.readLine()).trimmed();
}

// Connections are closed first, while the daemon still answers; then the daemon is killed and
// given up to 5 s to end.
CPrivateBus::~CPrivateBus() {
    for (const QString& name : m_Connections)
        QDBusConnection::disconnectFromBus(name);
    if (m_Daemon.state() != QProcess::NotRunning) {
        m_Daemon.kill();
        m_Daemon.waitForFinished(5000);
    }
}

// The name is listed before connecting, so the destructor closes it even when the connection
// fails.
QDBusConnection CPrivateBus::Connect(const QString& name) {
    m_Connections << name;
    return QDBusConnection::connectToBus(m_sAddress, name);
}

void CPrivateBus::Disconnect(const QString& name) {
    m_Connections.removeAll(name);
    QDBusConnection::disconnectFromBus(name);
}

qint64 CPrivateBus::OwnerPid(const QString& busName) {
    const QString probe = QStringLiteral("pid-probe");
    qint64 pid = 0;
    {
        // The inner block ends this QDBusConnection before Disconnect, so no copy still refers to
        // the connection; any failure leaves pid at 0.
        QDBusConnection bus = Connect(probe);
        if (bus.isConnected()) {
            const auto reply = bus.interface()->servicePid(busName);
            pid = reply.isValid() ? reply.value() : 0;
        }
    }
    Disconnect(probe);
    return pid;
}

} // namespace test_support
