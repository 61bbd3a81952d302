#include "tests/support/billiards/CHallProgram.h"

#include "billiards/tablewnd/CTableTrace.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <csignal>
#include <utility>

namespace test_support {

namespace {

constexpr const char* kA11yBusName = "org.a11y.Bus";

// The launcher of the accessibility bus, started on demand. It must not see
// the display: it would publish its bus on the root window, where every
// program on the shared test display would take it up.
bool writeA11yBusService(const QString& serviceDir) {
    QDir().mkpath(serviceDir);
    QFile file(serviceDir + QStringLiteral("/org.a11y.Bus.service"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=/usr/bin/env -u DISPLAY %2\n")
                   .arg(QLatin1String(kA11yBusName), QLatin1String(kA11yBusLauncher))
                   .toUtf8());
    return true;
}

} // namespace

CHallProgram::CHallProgram(const CHallProgramSetup& setup)
    : m_sTrace(m_Data.filePath(QStringLiteral("trace.txt"))),
      m_sOutput(m_Data.filePath(QStringLiteral("output.txt"))) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_Data.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_Data.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_Runtime.path());
    env.insert(QLatin1String(billiards::tablewnd::CTableTrace::kVariable), m_sTrace);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The bus starts the program with the bus's environment.
    if (setup.autopilot) {
        env.insert(QStringLiteral("BILLIARDS_AUTOPILOT"), QStringLiteral("1"));
        // Quick hands: what the tests watch is what a shot does, and a
        // person's pause before each one only made every game longer. The
        // caller's environment or setup.env may ask for another pace.
        for (const auto& [name, ms] : {std::pair{"BILLIARDS_AUTOPILOT_THINK_MS", "150"},
                                       std::pair{"BILLIARDS_AUTOPILOT_STEP_MS", "30"}})
            if (!env.contains(QLatin1String(name)))
                env.insert(QLatin1String(name), QLatin1String(ms));
    } else {
        env.remove(QStringLiteral("BILLIARDS_AUTOPILOT"));
    }
    if (setup.accessibilityBus)
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    for (const QString& setting : setup.env)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));

    QProcess reg;
    reg.setProcessEnvironment(env);
    reg.start(setup.program, {QStringLiteral("-RegServer")});
    if (!reg.waitForFinished(10000))
        return;
    const QString services = m_Data.path() + QStringLiteral("/dbus-1/services");
    if (setup.accessibilityBus && !writeA11yBusService(services))
        return;
    m_Bus.emplace(services, env, m_sOutput);
    if (!m_Bus->IsRunning())
        return;
    // The program only looks for the accessibility bus's launcher; it does
    // not start it.
    if (setup.accessibilityBus) {
        m_bA11yBus = true;
        const QString name = QStringLiteral("a11y-start");
        bool started = false;
        {
            QDBusConnection bus = m_Bus->Connect(name);
            started = bus.isConnected() &&
                      bus.interface()->startService(QLatin1String(kA11yBusName)).isValid();
        }
        m_Bus->Disconnect(name);
        if (!started)
            return;
    }

    if (setup.onBus)
        setup.onBus(m_Bus->Address());

    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_Bus->Address());
    m_Hall.setProcessEnvironment(env);
    m_Hall.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--server"), setup.server,
                     QStringLiteral("--me"),     QString::number(setup.me),
                     QStringLiteral("--other"),  QString::number(setup.other),
                     QStringLiteral("--seat"),   QString::number(setup.seat),
                     QStringLiteral("--desk"),   QString::number(setup.desk),
                     QStringLiteral("--res"),    setup.resourceDir};
    if (setup.watch)
        args << QStringLiteral("--watch");
    if (!setup.review.isEmpty())
        args << QStringLiteral("--review") << setup.review;
    if (!setup.hallArgs.isEmpty())
        args = setup.hallArgs + QStringList{QStringLiteral("--res"), setup.resourceDir};
    m_Hall.start(setup.hall, args);
    m_bStarted = m_Hall.waitForStarted(5000);
}

CHallProgram::~CHallProgram() {
    Stop();
}

qint64 CHallProgram::ProgramPid() {
    return m_Bus && m_Bus->IsRunning() ? m_Bus->OwnerPid(QStringLiteral("Billiards.StartGame")) : 0;
}

QStringList CHallProgram::Trace() const {
    QFile file(m_sTrace);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString CHallProgram::Output() const {
    QFile file(m_sOutput);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void CHallProgram::Stop() {
    if (m_Bus) {
        if (const qint64 pid = ProgramPid(); pid > 0)
            ::kill(pid_t(pid), SIGTERM);
        // Terminated, the launcher takes the accessibility bus down with it;
        // its session bus killed under it, it would leave that bus behind.
        if (const qint64 pid = m_bA11yBus ? m_Bus->OwnerPid(QLatin1String(kA11yBusName)) : 0;
            pid > 0)
            ::kill(pid_t(pid), SIGTERM);
    }
    if (m_Hall.state() != QProcess::NotRunning) {
        m_Hall.terminate();
        if (!m_Hall.waitForFinished(5000))
            m_Hall.kill();
    }
    m_Bus.reset();
}

} // namespace test_support
