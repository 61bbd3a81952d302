/*
 * Runs a load test through the lobby: with options.lobby it stages a lobby and its table servers,
 * otherwise it uses a running lobby at lobbyUrl. A pilot table on a server of its own first
 * records the games; then CLobbySeater signs the players in at the sign-in rate and seats them,
 * and each seated table becomes a CLoadTable that shares the counters of the server it was placed
 * on. A 100 ms tick opens the measuring window once every table plays, or the ramp bound opens it
 * earlier; the window's end gathers CPU, memory and latency per server. Finish hands over the
 * report once, whether reached from the window's end, Fail or the hard bound.
 */
#include "bench/load/CLobbyRun.h"

#include "bench/load/ProcessFigures.h"

#include <algorithm>
#include <cmath>

namespace load {

namespace {

constexpr int kTickMs = 100;
constexpr uint32_t kPilotFirstId = 1;

} // namespace

CLobbyRun::CLobbyRun(const CLoadOptions& options, std::function<void(const CLobbyReport&)> finished)
    : m_options(options), m_finished(std::move(finished)) {
    m_report.load.tables = options.tables;
    m_report.load.watchersPerTable = options.watchers;
    m_report.load.paceS = options.paceS;
    m_report.load.verdictOfRun = QStringLiteral("not finished");
    // Without a staged lobby the count is set from the servers met, at the window's end.
    m_report.servers = options.lobby ? options.servers : 0;
    m_rampTimer.setInterval(kTickMs);
    connect(&m_rampTimer, &QTimer::timeout, this, [this] { Ramp(); });
    m_hardBound.setSingleShot(true);
    connect(&m_hardBound, &QTimer::timeout, this, [this] {
        Fail(QStringLiteral("the hard bound of %1 s ran out")
                 .arg(m_options.HardBoundS() + m_options.SignInS()));
    });
}

CLobbyRun::~CLobbyRun() {
    // Tables go first, as they hold references to their server's shared state in m_servers; the
    // stage goes last.
    m_tables.clear();
    m_seater.reset();
    m_pilot.reset();
    m_pilotServer.reset();
    m_servers.clear();
    m_stage.reset();
}

qint64 CLobbyRun::LobbyPid() const {
    // 0 or less means the lobby's process is unknown, and the lobby figures are skipped.
    return m_stage ? m_stage->LobbyPid() : m_options.lobbyPid;
}

void CLobbyRun::Start() {
    // Started first, so that all times count from Start.
    m_clock.start();
    if (!m_dir.isValid())
        return Fail(QStringLiteral("no temporary folder"));
    if (!m_options.lobby) {
        m_lobbyUrl = QUrl(m_options.lobbyUrl);
        m_hardBound.start(static_cast<int>((m_options.HardBoundS() + m_options.SignInS()) * 1000));
        // With a running lobby there is nothing to stage and the pilot starts at once.
        return StartPilot();
    }
    m_stage = std::make_unique<CLobbyStage>(
        m_options, m_dir.path(), [this] { StageReady(); },
        [this](const QString& why) { Fail(why); });
    // When SetUp fails no hard bound is started.
    if (!m_stage->SetUp())
        return;
    m_report.accountsCreated = m_stage->Accounts().created;
    m_report.accountSetupS = m_stage->Accounts().seconds;
    // Started after the accounts are set up, so their setup time falls outside the bound.
    m_hardBound.start(static_cast<int>((m_options.HardBoundS() + m_options.SignInS()) * 1000));
}

void CLobbyRun::StageReady() {
    m_lobbyUrl = m_stage->Url();
    for (const auto& p : m_stage->Servers()) {
        auto server = std::make_unique<CServer>();
        server->name = p->name;
        // Staged servers have their pid, so their CPU and memory can be read; servers first met in
        // ServerAt have none.
        server->pid = p->process->Pid();
        m_servers.push_back(std::move(server));
    }
    StartPilot();
}

void CLobbyRun::StartPilot() {
    const QString configPath = m_dir.filePath(QStringLiteral("pilot-server.json"));
    if (!WriteLoadFile(configPath, LoadServerConfig(3, 1, m_options.rackSeed), false))
        return Fail(QStringLiteral("cannot write the pilot server's config"));
    m_pilotServer = std::make_unique<CSpawnedProcess>(
        QStringLiteral("the pilot's server"),
        [this](const QString& host, long port) {
            bot::CBotSettings base;
            base.host = host.toStdString();
            base.port = port;
            base.desk = 1;
            m_pilot = std::make_unique<CPilotTable>(
                base, kPilotFirstId, m_options.watchers > 0,
                [this](const std::vector<CGameScript>& games, const QString& error) {
                    // Not from within the pilot's own call.
                    QTimer::singleShot(0, this, [this, games, error] { PilotDone(games, error); });
                });
            m_pilot->Start();
        },
        [this](const QString& why) { Fail(why); });
    m_pilotServer->Start(
        m_options.spawnServer,
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--config"), configPath},
        {});
}

void CLobbyRun::PilotDone(const std::vector<CGameScript>& games, const QString& error) {
    // Done through a zero-delay timer, so the pilot and its server can be destroyed here.
    m_pilot.reset();
    m_pilotServer.reset();
    if (!error.isEmpty())
        return Fail(error);
    if (games.empty())
        return Fail(QStringLiteral("the pilot recorded no game"));
    m_games = games;
    for (auto& s : m_servers) {
        // Every server's tables play the same recorded games; the memory read here is the baseline
        // before any table sits.
        s->shared.games = &m_games;
        s->rssEmptyKb = ResidentKb(s->pid);
    }
    // One slot per table number, filled in OnTableSeated.
    m_tables.resize(static_cast<std::size_t>(m_options.tables));
    if (const qint64 pid = LobbyPid(); pid > 0) {
        // Lobby baselines for the sign-in figures in ReportSignIns.
        m_nLobbyCpuAtSignIn = CpuSeconds(pid);
        m_nLobbyWaitAtSignIn = RunQueueWaitSeconds(pid);
    }
    m_nRampStartMs = m_clock.elapsed();
    m_seater = std::make_unique<CLobbySeater>(static_cast<ILobbySeaterOwner&>(*this), m_lobbyUrl,
                                              m_options.tables, m_options.watchers,
                                              m_options.signInRate, m_options.signUp);
    m_seater->Start();
    m_rampTimer.start();
    // If not every table plays by the ramp bound, the window opens with those that do.
    QTimer::singleShot(static_cast<int>((m_options.rampBoundS + m_options.SignInS()) * 1000), this,
                       [this] {
                           if (!m_bWindowStarted && !m_bFinished)
                               StartWindow();
                       });
}

CLobbyRun::CServer& CLobbyRun::ServerAt(const QString& host, long port) {
    const QString name = QStringLiteral("%1:%2").arg(host).arg(port);
    // Servers are told apart by their name alone.
    for (auto& s : m_servers)
        if (s->name == name)
            return *s;
    // A running lobby's server, met for the first time.
    auto server = std::make_unique<CServer>();
    server->name = name;
    server->shared.games = &m_games;
    // A server met once the window is open measures from its first table.
    server->shared.measuring = m_bWindowStarted && !m_bFinished;
    m_servers.push_back(std::move(server));
    return *m_servers.back();
}

void CLobbyRun::OnTableSeated(const CSeatedTable& seated) {
    // Tables seated after the end are ignored.
    if (m_bFinished)
        return;
    CServer& server = ServerAt(seated.host, seated.port);
    const double paceMs = m_options.paceS * 1000;
    CLoadTableSettings s;
    s.host = seated.host.toStdString();
    s.port = seated.port;
    s.desk = seated.desk;
    s.ids = seated.ids;
    s.watchers = m_options.watchers;
    s.paceMs = static_cast<int>(paceMs);
    // Evenly over the pace, so that the strikes do not come in waves.
    s.firstStrikeDelayMs =
        static_cast<int>(std::fmod(seated.table * paceMs / m_options.tables, paceMs));
    s.loggedIn = [this, t = seated.table](int role) {
        // Logins go back to the seater only while it exists.
        if (m_seater)
            m_seater->LoggedIn(t, role);
    };
    // The table number must be below options.tables, the slots' count.
    auto& slot = m_tables[static_cast<std::size_t>(seated.table)];
    slot = std::make_unique<CLoadTable>(server.shared, s);
    slot->Start();
}

void CLobbyRun::OnSignInsDone() {
    ReportSignIns();
    const CSeaterFigures& f = m_seater->Figures();
    // A run in which no player signed in cannot go on.
    if (f.signedIn == 0)
        Fail(QStringLiteral("no player signed in (%1)").arg(f.firstFailure));
}

// When every sign-in is answered, or, should the ramp bound come first, over
// what was answered by then.
void CLobbyRun::ReportSignIns() {
    if (m_bSignInsReported || !m_seater)
        return;
    m_bSignInsReported = true;
    const CSeaterFigures& f = m_seater->Figures();
    // The seater's own sign-in time when it has one, else the time since the ramp began.
    const double seconds = f.signInS > 0
                               ? f.signInS
                               : static_cast<double>(m_clock.elapsed() - m_nRampStartMs) / 1000.0;
    m_report.signIns = f.signedIn;
    m_report.signInS = seconds;
    m_report.signInsPerS = seconds > 0 ? static_cast<double>(f.signedIn) / seconds : 0;
    if (const qint64 pid = LobbyPid(); pid > 0 && seconds > 0) {
        const double cpu = CpuSeconds(pid);
        if (cpu >= 0 && m_nLobbyCpuAtSignIn >= 0) {
            // In percent of one core: 3 s of lobby CPU over 10 s of sign-ins gives 30 %, and with
            // 600 sign-ins 5 ms each.
            m_report.lobbyCpuSignInPercent = 100.0 * (cpu - m_nLobbyCpuAtSignIn) / seconds;
            if (f.signedIn > 0)
                m_report.lobbyCpuMsPerSignIn =
                    1000.0 * (cpu - m_nLobbyCpuAtSignIn) / static_cast<double>(f.signedIn);
        }
        const double wait = RunQueueWaitSeconds(pid);
        if (wait >= 0 && m_nLobbyWaitAtSignIn >= 0)
            m_report.lobbyWaitSignInPercent = 100.0 * (wait - m_nLobbyWaitAtSignIn) / seconds;
        m_report.lobbyRssSignedInKb = ResidentKb(pid);
    }
}

CLoadCounters CLobbyRun::Totals() const {
    CLoadCounters t;
    for (const auto& s : m_servers) {
        const CLoadCounters& c = s->shared.counters;
        t.loginsDone += c.loginsDone;
        t.shotsJudged += c.shotsJudged;
        t.disagreements += c.disagreements;
        t.outOfStep += c.outOfStep;
        t.disconnects += c.disconnects;
        t.reconnects += c.reconnects;
        t.tablesEndedEarly += c.tablesEndedEarly;
        t.errors += c.errors;
        t.tablesPlaying += c.tablesPlaying;
        // Per-server peaks are summed, and they need not have come at the same moment.
        t.tablesPeak += c.tablesPeak;
    }
    return t;
}

void CLobbyRun::Ramp() {
    const CLoadCounters t = Totals();
    // The first tick at which every player's login is counted ends the ramp; 0 means not yet, and
    // the tick makes it accurate to 100 ms.
    if (m_nLastLoginMs == 0 && t.loginsDone >= m_options.Players())
        m_nLastLoginMs = m_clock.elapsed();
    // The window opens once the tables playing on all servers together reach the table count.
    if (!m_bWindowStarted && t.tablesPlaying >= m_options.tables)
        StartWindow();
}

void CLobbyRun::StartWindow() {
    m_bWindowStarted = true;
    ReportSignIns();
    // When the ramp bound opened the window before the last login, the ramp ends here.
    if (m_nLastLoginMs == 0)
        m_nLastLoginMs = m_clock.elapsed();
    m_rampTimer.stop();
    m_nWindowStartMs = m_clock.elapsed();
    // Baselines are taken together, then measuring is turned on so that the tables count shots and
    // latencies from here.
    m_nOwnCpuAtWindowStart = OwnCpuSeconds();
    if (const qint64 pid = LobbyPid(); pid > 0)
        m_nLobbyCpuAtWindowStart = CpuSeconds(pid);
    for (auto& s : m_servers) {
        s->shotsAtWindowStart = s->shared.counters.shotsJudged;
        if (s->pid > 0)
            s->cpuAtWindowStart = CpuSeconds(s->pid);
        s->shared.measuring = true;
    }
    // Does nothing if the run finished in the meantime.
    QTimer::singleShot(static_cast<int>(m_options.durationS * 1000), this, [this] { EndWindow(); });
}

void CLobbyRun::EndWindow() {
    if (m_bFinished)
        return;
    const double windowS = static_cast<double>(m_clock.elapsed() - m_nWindowStartMs) / 1000.0;
    CLoadReport& r = m_report.load;
    r.windowS = windowS;
    r.ownCpuPercent = 100.0 * (OwnCpuSeconds() - m_nOwnCpuAtWindowStart) / windowS;
    if (const qint64 pid = LobbyPid(); pid > 0) {
        const double cpu = CpuSeconds(pid);
        if (cpu >= 0 && m_nLobbyCpuAtWindowStart >= 0)
            m_report.lobbyCpuPercent = 100.0 * (cpu - m_nLobbyCpuAtWindowStart) / windowS;
        m_report.lobbyRssEndKb = ResidentKb(pid);
    }
    std::vector<int64_t> latencies;
    int64_t shots = 0;
    double serverCpuS = 0;
    bool cpuKnown = !m_servers.empty();
    // Memory totals start at 0, or -1 with no server; one server with an unknown figure makes both
    // -1 for good.
    r.serverRssEmptyKb = r.serverRssFullKb = m_servers.empty() ? -1 : 0;
    for (auto& s : m_servers) {
        s->shared.measuring = false;
        CServerFigures f;
        f.name = s->name;
        f.tablesPeak = s->shared.counters.tablesPeak;
        // The server's shots in the window, its counter less the baseline.
        const int64_t own = s->shared.counters.shotsJudged - s->shotsAtWindowStart;
        shots += own;
        f.shotsPerS = static_cast<double>(own) / windowS;
        // All servers' latencies are pooled for the run's verdict; each server is also summarized
        // alone.
        latencies.insert(latencies.end(), s->shared.latencyUs.begin(), s->shared.latencyUs.end());
        f.verdict = Summarize(s->shared.latencyUs);
        f.rssEmptyKb = s->rssEmptyKb;
        f.rssFullKb = s->pid > 0 ? ResidentKb(s->pid) : -1;
        const double cpu = s->pid > 0 ? CpuSeconds(s->pid) : -1;
        if (cpu >= 0 && s->cpuAtWindowStart >= 0) {
            f.cpuPercent = 100.0 * (cpu - s->cpuAtWindowStart) / windowS;
            serverCpuS += cpu - s->cpuAtWindowStart;
        } else {
            cpuKnown = false;
        }
        if (f.rssEmptyKb < 0 || f.rssFullKb < 0)
            r.serverRssEmptyKb = r.serverRssFullKb = -1;
        else if (r.serverRssEmptyKb >= 0) {
            r.serverRssEmptyKb += f.rssEmptyKb;
            r.serverRssFullKb += f.rssFullKb;
        }
        m_report.perServer.push_back(f);
    }
    m_report.servers = static_cast<int>(m_servers.size());
    r.shotsPerS = static_cast<double>(shots) / windowS;
    r.verdict = Summarize(std::move(latencies));
    // The CPU total is given only when every server's CPU was read at both ends.
    if (cpuKnown) {
        r.serverCpuPercent = 100.0 * serverCpuS / windowS;
        if (shots > 0)
            r.serverCpuMsPerShot = 1000.0 * serverCpuS / static_cast<double>(shots);
    }
    // Sound means the counters pass for the table count and no player failed in the seater.
    const bool sound = Totals().Sound(m_options.tables) && m_seater->Figures().failed == 0;
    r.verdictOfRun = sound ? QStringLiteral("ok") : QStringLiteral("faults (see above)");
    Finish();
}

void CLobbyRun::Fail(const QString& why) {
    if (m_bFinished)
        return;
    // The figures gathered so far stay in the report beside the reason.
    m_report.load.verdictOfRun = QStringLiteral("failed: ") + why;
    Finish();
}

void CLobbyRun::Finish() {
    if (m_bFinished)
        return;
    m_bFinished = true;
    m_rampTimer.stop();
    m_hardBound.stop();
    CLoadReport& r = m_report.load;
    // Before the ramp or without a login mark this is 0 or less: rampS becomes 0 and loginsPerS 0.
    const double rampS = static_cast<double>(m_nLastLoginMs - m_nRampStartMs) / 1000.0;
    r.rampS = std::max(rampS, 0.0);
    r.counters = Totals();
    r.loginsPerS = rampS > 0 ? static_cast<double>(r.counters.loginsDone) / rampS : 0.0;
    r.ownCpuTotalS = OwnCpuSeconds();
    if (m_seater) {
        // Stopped before its figures are read.
        m_seater->Stop();
        const CSeaterFigures& f = m_seater->Figures();
        m_report.signIn = Summarize(f.signInUs);
        m_report.sit = Summarize(f.sitUs);
        m_report.seatToLogin = Summarize(f.seatToLoginUs);
        m_report.sitToLogin = Summarize(f.sitToLoginUs);
        m_report.retries = f.retries;
        m_report.failedPlayers = f.failed;
        m_report.firstFailure = f.firstFailure;
    }
    // Slots of tables never seated are empty.
    for (auto& t : m_tables)
        if (t)
            t->Stop(true);
    // Last, once every figure of the report is set.
    m_finished(m_report);
}

} // namespace load
