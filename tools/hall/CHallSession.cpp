/*
 * Gets Billiards.StartGame onto the session bus and drives it with method calls. BringUp accepts a
 * name that is already owned, then tries bus activation, and only when both fail launches the
 * program itself with -Embedding and waits for its name to appear. Send subscribes once to the
 * name's unregistration and to the AgreeOrNot signal, then makes blocking calls in order, so the
 * subscription is in place before the first call. A child started here belongs to the session,
 * which gives it up to 5 s to end on destruction.
 */
#include "tools/hall/CHallSession.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace hall {

namespace {
QString service() {
    return QLatin1String(kServiceName);
}
} // namespace

CHallSession::CHallSession(QDBusConnection bus, LineSink events, LineSink log)
    : m_bus(std::move(bus)), m_events(std::move(events)), m_log(std::move(log)) {}

CHallSession::~CHallSession() {
    // A program that has just left the bus is still tidying up: let it end
    // by itself rather than have QProcess kill it.
    if (m_child && m_child->state() != QProcess::NotRunning && !m_child->waitForFinished(5000))
        m_log(QStringLiteral("the program did not end within 5 s after leaving the bus"));
}

bool CHallSession::BringUp(const QString& program, int waitMs, std::string& error) {
    if (!m_bus.isConnected()) {
        error = "no session bus: " + m_bus.lastError().message().toStdString();
        return false;
    }
    QDBusConnectionInterface* busInterface = m_bus.interface();
    // Already owned: nothing is started and m_child stays empty, so the destructor has nothing to
    // wait for.
    if (busInterface->isServiceRegistered(service()))
        return true;
    // A valid reply alone is not enough: the name must also be registered before the program
    // counts as up.
    const QDBusReply<void> started = busInterface->startService(service());
    if (started.isValid() && busInterface->isServiceRegistered(service())) {
        m_log(QStringLiteral("the bus started %1").arg(service()));
        return true;
    }
    // A program never registered with the bus (no -RegServer yet) is the
    // usual case of a first start: say so plainly rather than as an error.
    if (started.error().type() == QDBusError::ServiceUnknown)
        m_log(QStringLiteral("%1 is not registered with the bus; starting %2 -Embedding")
                  .arg(service(), program));
    else
        m_log(QStringLiteral("the bus cannot start %1 (%2); starting %3 -Embedding")
                  .arg(service(), started.error().message(), program));
    return StartProgram(program, waitMs, error);
}

bool CHallSession::StartProgram(const QString& program, int waitMs, std::string& error) {
    const QFileInfo file(program);
    // Checked before QProcess is tried, so a missing file gives an error that names --program and
    // -RegServer.
    if (!file.isFile() || !file.isExecutable()) {
        error = "no program to start: " + program.toStdString() +
                " is not an executable file (install the bus service with Billiards "
                "-RegServer, or name the program with --program)";
        return false;
    }
    // Watch before starting, so that a program quicker than this code is
    // still seen.
    QDBusServiceWatcher watcher(service(), m_bus, QDBusServiceWatcher::WatchForRegistration);
    // The loop quits on registration, the deadline, the child's end or a start error; the while
    // condition below decides which one it was.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);

    m_child = std::make_unique<QProcess>();
    // The child shares the hall's terminal for output and input.
    m_child->setProcessChannelMode(QProcess::ForwardedChannels);
    m_child->setInputChannelMode(QProcess::ForwardedInputChannel);
    connect(m_child.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    connect(m_child.get(), &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    m_child->start(file.absoluteFilePath(), {QStringLiteral("-Embedding")});
    // Started after start(), so `waitMs` counts from the launch.
    deadline.start(waitMs);
    // Tested before the first exec, so a name registered between creating the watcher and here
    // returns at once.
    while (!m_bus.interface()->isServiceRegistered(service())) {
        // FailedToStart means there was never a process; otherwise the exit code is reported.
        if (m_child->state() == QProcess::NotRunning) {
            error = m_child->error() == QProcess::FailedToStart
                        ? "cannot start " + program.toStdString() + ": " +
                              m_child->errorString().toStdString()
                        : program.toStdString() + " ended (exit code " +
                              std::to_string(m_child->exitCode()) + ") before " + kServiceName +
                              " appeared on the bus";
            return false;
        }
        // The single-shot timer is inactive only once it has fired. With waitMs 2500 the message
        // says "2 s", because of integer division.
        if (!deadline.isActive()) {
            // A program that never answers is of no use to anybody.
            m_child->kill();
            // Waited for after kill, so the process has ended before the error is returned.
            m_child->waitForFinished(2000);
            error = std::string(kServiceName) + " did not appear on the bus within " +
                    std::to_string(waitMs / 1000) + " s of starting " + program.toStdString();
            return false;
        }
        loop.exec();
    }
    return true;
}

bool CHallSession::Subscribe(std::string& error) {
    // Send may be called many times; the watcher and the signal match are made only once.
    if (m_bSubscribed)
        return true;
    // The watcher's signal is connected straight to the ProgramGone signal, so every
    // unregistration is passed on unchanged.
    m_watcher = std::make_unique<QDBusServiceWatcher>(service(), m_bus,
                                                      QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this,
            &CHallSession::ProgramGone);
    // Matched by the SLOT string, so the slot's signature must stay onAgreeOrNot(short, short,
    // int). On failure m_bSubscribed stays false and the next Send tries again, replacing the
    // watcher.
    if (!m_bus.connect(service(), QLatin1String(kObjectPath), QLatin1String(kInterfaceName),
                       QStringLiteral("AgreeOrNot"), this, SLOT(onAgreeOrNot(short, short, int)))) {
        error = "cannot subscribe to AgreeOrNot: " + m_bus.lastError().message().toStdString();
        return false;
    }
    m_bSubscribed = true;
    return true;
}

bool CHallSession::Send(const std::vector<HallCall>& calls, std::string& error) {
    if (!Subscribe(error))
        return false;
    // The calls go strictly in order; after the first failure the rest are never sent.
    for (const HallCall& c : calls) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            service(), QLatin1String(kObjectPath), QLatin1String(kInterfaceName), c.method);
        message.setArguments(c.args);
        // Events that arrive while a call is under way are still reported.
        const QDBusMessage reply = m_bus.call(message, QDBus::BlockWithGui, kCallTimeoutMs);
        // Both an error reply and a timeout after kCallTimeoutMs come back as a message that is
        // not a ReplyMessage.
        if (reply.type() != QDBusMessage::ReplyMessage) {
            error = c.method.toStdString() + " failed: " + reply.errorName().toStdString() + ": " +
                    reply.errorMessage().toStdString();
            return false;
        }
    }
    return true;
}

void CHallSession::onAgreeOrNot(short roomno, short isagree, int joinedId) {
    // The events sink is optional; the signal is emitted either way.
    if (m_events)
        m_events(QStringLiteral("AgreeOrNot roomno=%1 isagree=%2 joined_id=%3")
                     .arg(roomno)
                     .arg(isagree)
                     .arg(joinedId));
    emit AgreeOrNot(roomno, isagree, joinedId);
}

} // namespace hall
