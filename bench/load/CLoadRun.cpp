/*
 * Drives one load run through its phases: an optional spawned server, the pilot table that records
 * the games, the ramp that starts load tables at the connect rate, the measuring window and the
 * report. Control passes between phases through Qt timers and signals on one thread: Start leads
 * to SpawnServer or StartPilot, the server's listening line to StartPilot, the pilot's result to
 * PilotDone, the ramp ticks or the ramp bound to StartWindow, and its timer to EndWindow. Each
 * phase that ends reaches Finish, which runs once, stops the timers and tables and hands the
 * report to the callback; Fail reaches Finish from any phase, including when the hard-bound timer
 * runs out. The tables share games, counters and latencies through m_shared.
 */
#include "bench/load/CLoadRun.h"

#include "bench/load/CSpawnedProcess.h"
#include "bench/load/ProcessFigures.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <cmath>

namespace load {

namespace {

// The ramp starts due tables and checks progress every 10 ms.
constexpr int kRampTickMs = 10;
constexpr uint32_t kPilotFirstId = 1;
// Table t takes ids from 1000 + t × (2 + watchers): with one watcher, table 2 starts at 1006.
constexpr uint32_t kTableFirstId = 1000;
// The spawned server has 10 s to print its listening line.
constexpr int kServerStartMs = 10000;

} // namespace

CLoadRun::CLoadRun(const CLoadOptions& options, std::function<void(const CLoadReport&)> finished)
    : m_options(options), m_finished(std::move(finished)) {
    m_report.tables = options.tables;
    m_report.watchersPerTable = options.watchers;
    m_report.paceS = options.paceS;
    m_report.verdictOfRun = QStringLiteral("not finished");
    m_rampTimer.setInterval(kRampTickMs);
    connect(&m_rampTimer, &QTimer::timeout, this, [this] { Ramp(); });
    m_hardBound.setSingleShot(true);
    connect(&m_hardBound, &QTimer::timeout, this, [this] {
        Fail(QStringLiteral("the hard bound of %1 s ran out").arg(m_options.HardBoundS()));
    });
}

CLoadRun::~CLoadRun() {
    // Tables and pilot are destroyed before the server is stopped; the server gets 5 s after
    // terminate, then is killed.
    m_tables.clear();
    m_pilot.reset();
    if (m_server && m_server->state() != QProcess::NotRunning) {
        m_server->terminate();
        if (!m_server->waitForFinished(5000))
            m_server->kill();
        m_server->waitForFinished(2000);
    }
}

int64_t CLoadRun::ServerPid() const {
    // A spawned server's own process; otherwise --server-pid, 0 when not given, which makes the
    // pid > 0 checks skip all server figures.
    if (m_server)
        return m_server->processId();
    return m_options.serverPid;
}

void CLoadRun::Start() {
    m_clock.start();
    // Started first, so the bound also covers spawning and the pilot.
    m_hardBound.start(static_cast<int>(m_options.HardBoundS() * 1000));
    if (m_options.spawnServer.isEmpty())
        StartPilot();
    else
        SpawnServer();
}

void CLoadRun::SpawnServer() {
    // Room for every player and watcher plus 3, with 64 spare connections and 8 spare tables: 100
    // tables with one watcher give 303 clients, maxConnections 367, maxTables 108.
    const int clients = m_options.tables * (2 + m_options.watchers) + 3;
    QJsonObject config{
        {QStringLiteral("maxConnections"), clients + 64},
        {QStringLiteral("maxTables"), m_options.tables + 8},
        {QStringLiteral("rackSeed"), static_cast<double>(m_options.rackSeed)},
        {QStringLiteral("seed"), 7},
    };
    const QString path = m_dir.filePath(QStringLiteral("server.json"));
    QFile f(path);
    // Fail returns void, so return Fail(...) also ends the method.
    if (!m_dir.isValid() || !f.open(QIODevice::WriteOnly) ||
        f.write(QJsonDocument(config).toJson()) < 0)
        return Fail(QStringLiteral("cannot write the server's config"));
    f.close();
    m_server = std::make_unique<QProcess>();
    m_server->setStandardErrorFile(m_options.serverLog.isEmpty() ? QProcess::nullDevice()
                                                                 : m_options.serverLog);
    connect(m_server.get(), &QProcess::readyReadStandardOutput, this, [this] { ServerOutput(); });
    connect(m_server.get(), &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        // Any exit before the run has finished fails it; one after Finish is ignored.
        if (!m_bFinished)
            Fail(QStringLiteral("the server exited (%1)").arg(code));
    });
    connect(m_server.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            Fail(QStringLiteral("the server could not be started"));
    });
    // Port 0 lets the server pick a free port, which it reports on standard output.
    m_server->start(m_options.spawnServer, {QStringLiteral("--port"), QStringLiteral("0"),
                                            QStringLiteral("--config"), path});
    QTimer::singleShot(kServerStartMs, this, [this] {
        // Does nothing once the port is known.
        if (m_options.port == 0)
            Fail(QStringLiteral("the server did not say where it listens"));
    });
}

void CLoadRun::ServerOutput() {
    m_serverOut += m_server->readAllStandardOutput();
    // Reading stops once the port is known, or after 4096 bytes without a listening line, leaving
    // that case to the 10 s timer.
    if (m_options.port != 0 || m_serverOut.size() > 4096)
        return;
    // The whole output so far is scanned again on each read.
    for (const QByteArray& line : m_serverOut.split('\n')) {
        if (!line.startsWith("listening "))
            continue;
        if (!ListeningAddress(line, m_options.host, m_options.port))
            return Fail(QStringLiteral("the server listens at an address not understood"));
        return StartPilot();
    }
}

void CLoadRun::StartPilot() {
    bot::CBotSettings base;
    base.host = m_options.host.toStdString();
    base.port = m_options.port;
    // One desk past the load tables' desks 1 to tables.
    base.desk = static_cast<uint16_t>(m_options.tables + 1);
    // PilotDone destroys the pilot, so it is posted with a zero timer rather than run inside the
    // pilot's callback.
    m_pilot = std::make_unique<CPilotTable>(
        base, kPilotFirstId, m_options.watchers > 0,
        [this](const std::vector<CGameScript>& games, const QString& error) {
            // Not from within the pilot's own call.
            QTimer::singleShot(0, this, [this, games, error] { PilotDone(games, error); });
        });
    m_pilot->Start();
}

void CLoadRun::PilotDone(const std::vector<CGameScript>& games, const QString& error) {
    m_pilot.reset();
    if (!error.isEmpty())
        return Fail(error);
    if (games.empty())
        return Fail(QStringLiteral("the pilot recorded no game"));
    m_games = games;
    // Tables reach the games through this pointer, so m_games must not be replaced while they run.
    m_shared.games = &m_games;
    if (const int64_t pid = ServerPid(); pid > 0)
        m_report.serverRssEmptyKb = ResidentKb(pid);
    const int per = 2 + m_options.watchers;
    const double paceMs = m_options.paceS * 1000;
    for (int t = 0; t < m_options.tables; ++t) {
        CLoadTableSettings s;
        s.host = m_options.host.toStdString();
        s.port = m_options.port;
        s.desk = static_cast<uint16_t>(t + 1);
        s.firstId = kTableFirstId + static_cast<uint32_t>(t * per);
        s.watchers = m_options.watchers;
        // Table t first strikes after t × pace / tables: 100 tables at 5 s wait 0, 50, … 4950 ms;
        // fmod keeps the delay below the pace.
        s.paceMs = static_cast<int>(paceMs);
        // Evenly over the pace, so that the strikes do not come in waves.
        s.firstStrikeDelayMs = static_cast<int>(std::fmod(t * paceMs / m_options.tables, paceMs));
        m_tables.push_back(std::make_unique<CLoadTable>(m_shared, s));
    }
    m_nRampStartMs = m_clock.elapsed();
    m_rampTimer.start();
    // Whatever plays by the ramp bound is measured, unless every table already started the window.
    QTimer::singleShot(static_cast<int>(m_options.rampBoundS * 1000), this, [this] {
        if (!m_bWindowStarted)
            StartWindow();
    });
}

void CLoadRun::Ramp() {
    const int per = 2 + m_options.watchers;
    const qint64 elapsed = m_clock.elapsed() - m_nRampStartMs;
    // due = ceil((elapsed + 10) / 1000 × rate / per), capped at tables: at rate 1000 and 3 per
    // table the first tick starts ceil(3.33) = 4 tables, and by 290 ms all 100.
    const auto due = static_cast<std::size_t>(
        std::min<double>(m_options.tables, std::ceil(static_cast<double>(elapsed + kRampTickMs) /
                                                     1000.0 * m_options.connectRate / per)));
    for (; m_nTablesStarted < due; ++m_nTablesStarted)
        m_tables[m_nTablesStarted]->Start();
    const int64_t want = static_cast<int64_t>(m_options.tables) * per;
    // Zero means not yet taken; the first tick with every login done records the ramp's end.
    if (m_nLastLoginMs == 0 && m_shared.counters.loginsDone >= want)
        m_nLastLoginMs = m_clock.elapsed();
    if (!m_bWindowStarted && m_shared.counters.tablesPlaying >= m_options.tables)
        StartWindow();
}

void CLoadRun::StartWindow() {
    m_bWindowStarted = true;
    if (m_nLastLoginMs == 0)
        m_nLastLoginMs = m_clock.elapsed();
    m_rampTimer.stop();
    m_nWindowStartMs = m_clock.elapsed();
    // Snapshots; EndWindow reports differences from them.
    m_nShotsAtWindowStart = m_shared.counters.shotsJudged;
    m_nOwnCpuAtWindowStart = OwnCpuSeconds();
    m_nOwnWaitAtWindowStart = RunQueueWaitSeconds(QCoreApplication::applicationPid());
    if (const int64_t pid = ServerPid(); pid > 0) {
        m_nServerCpuAtWindowStart = CpuSeconds(pid);
        m_nServerWaitAtWindowStart = RunQueueWaitSeconds(pid);
    }
    m_shared.measuring = true;
    QTimer::singleShot(static_cast<int>(m_options.durationS * 1000), this, [this] { EndWindow(); });
}

void CLoadRun::EndWindow() {
    m_shared.measuring = false;
    // The measured time, not durationS, so a late timer does not inflate the rates.
    const double windowS = static_cast<double>(m_clock.elapsed() - m_nWindowStartMs) / 1000.0;
    m_report.windowS = windowS;
    m_report.shotsPerS =
        static_cast<double>(m_shared.counters.shotsJudged - m_nShotsAtWindowStart) / windowS;
    m_report.ownCpuPercent = 100.0 * (OwnCpuSeconds() - m_nOwnCpuAtWindowStart) / windowS;
    const auto waitPercent = [windowS](double before, double after) {
        // A negative reading on either side gives -1 instead of a percentage.
        return before >= 0 && after >= 0 ? 100.0 * (after - before) / windowS : -1.0;
    };
    m_report.ownWaitPercent = waitPercent(m_nOwnWaitAtWindowStart,
                                          RunQueueWaitSeconds(QCoreApplication::applicationPid()));
    if (const int64_t pid = ServerPid(); pid > 0) {
        m_report.serverRssFullKb = ResidentKb(pid);
        const double cpu = CpuSeconds(pid);
        m_report.serverWaitPercent =
            waitPercent(m_nServerWaitAtWindowStart, RunQueueWaitSeconds(pid));
        const auto shots =
            static_cast<double>(m_shared.counters.shotsJudged - m_nShotsAtWindowStart);
        // Server CPU needs both readings non-negative, and the figure per shot also needs at least
        // one shot.
        if (cpu >= 0 && m_nServerCpuAtWindowStart >= 0) {
            m_report.serverCpuPercent = 100.0 * (cpu - m_nServerCpuAtWindowStart) / windowS;
            if (shots > 0)
                m_report.serverCpuMsPerShot = 1000.0 * (cpu - m_nServerCpuAtWindowStart) / shots;
        }
    }
    const bool sound = m_shared.counters.Sound(m_options.tables);
    m_report.verdictOfRun = sound ? QStringLiteral("ok") : QStringLiteral("faults (see above)");
    Finish();
}

void CLoadRun::Fail(const QString& why) {
    if (m_bFinished)
        return;
    m_report.verdictOfRun = QStringLiteral("failed: ") + why;
    Finish();
}

void CLoadRun::Finish() {
    if (m_bFinished)
        return;
    m_bFinished = true;
    m_rampTimer.stop();
    m_hardBound.stop();
    m_shared.measuring = false;
    // Negative when the ramp started but no login time was taken, then reported as 0 with 0 logins
    // per second.
    const double rampS = static_cast<double>(m_nLastLoginMs - m_nRampStartMs) / 1000.0;
    m_report.rampS = std::max(rampS, 0.0);
    m_report.loginsPerS =
        rampS > 0 ? static_cast<double>(m_shared.counters.loginsDone) / rampS : 0.0;
    // The latencies are moved out; Finish runs only once, so they are not read again.
    m_report.verdict = Summarize(std::move(m_shared.latencyUs));
    m_report.counters = m_shared.counters;
    m_report.ownCpuTotalS = OwnCpuSeconds();
    // On standard error: the report (perhaps JSON) stays as it is.
    for (const QString& m : m_shared.mismatches)
        std::fprintf(stderr, "billiards-load: out of step: %s\n", m.toUtf8().constData());
    // Tables stop before the callback gets the report.
    for (auto& t : m_tables)
        t->Stop(true);
    m_finished(m_report);
}

} // namespace load
