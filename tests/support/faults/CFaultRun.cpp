#include "tests/support/faults/CFaultRun.h"

#include "game/protocol/CTableConnection.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/billiards/CHallProgram.h"
#include "tests/support/faults/CChildProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace faults {

namespace {

constexpr int kWatcherGraceMs = 5000;
// How often a program's trace and bus are looked at.
constexpr int kProgramPollMs = 500;

// A number drawn from [first, last] by `seed`.
int draw(uint32_t& seed, int first, int last) {
    seed = seed * 1664525u + 1013904223u;
    return first + static_cast<int>((seed >> 8) % static_cast<uint32_t>(last - first + 1));
}

// The plan of one game: the one-off faults the plan names fall on messages
// of their own for each game.
CFaultPlan planOfGame(const CFaultRunSetup& setup, int game) {
    CFaultPlan plan = setup.plan;
    uint32_t seed = setup.seed * 7919u + static_cast<uint32_t>(game) * 104729u;
    plan.seed = seed;
    for (int* down : {&plan.resetAtDown, &plan.flipAtDown, &plan.blackHoleAtDown})
        if (*down > 0)
            *down = draw(seed, setup.firstDown, setup.lastDown);
    if (plan.flipAtUp > 0)
        plan.flipAtUp = draw(seed, setup.firstUp, setup.lastUp);
    return plan;
}

int countOf(const QString& text, const QString& part) {
    return static_cast<int>(text.count(part));
}

// The most memory the process ever held, from the system's record.
int peakKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression hwm(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    const auto m = hwm.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// One game at a table of its own, behind a proxy of its own.
class CGame {
public:
    CGame(const CFaultRunSetup& setup, int game, quint16 serverPort)
        : m_proxy(serverPort, planOfGame(setup, game)),
          m_sName(QStringLiteral("%1-%2").arg(setup.plan.name).arg(game)) {
        m_started.start();
        if (!m_proxy.Listen())
            return;
        const QString desk = QString::number(1 + game);
        const QString address = QStringLiteral("127.0.0.1:%1").arg(m_proxy.Port());
        const QString seed = QString::number(setup.seed + static_cast<uint32_t>(game));
        // The command line of bot k of this game, with `tail` after its
        // server, desk and id.
        const auto bot = [&](int k, const QString& tail) {
            const QString line = QStringLiteral("--server %1 --desk %2 --id %3 ")
                                     .arg(address, desk)
                                     .arg(1000 + 3 * game + k) +
                                 tail;
            return std::make_unique<CChildProcess>(setup.botBin, line.split(u' '));
        };
        m_watcher = bot(2, QStringLiteral("--seat 0 --watch"));
        if (setup.programs) {
            for (int k = 0; k < 2; ++k) {
                test_support::CHallProgramSetup p;
                p.program = setup.programs->program;
                p.hall = setup.programs->hall;
                p.resourceDir = setup.programs->resourceDir;
                p.server = address;
                p.me = static_cast<uint32_t>(1000 + 3 * game + k);
                p.other = static_cast<uint32_t>(1000 + 3 * game + 1 - k);
                p.seat = k;
                p.desk = 1 + game;
                p.autopilot = true;
                p.env << QStringLiteral("BILLIARDS_AUTOPILOT_LEVEL=%1")
                             .arg(k == 0 ? setup.strongLevel : setup.weakLevel);
                m_programs[static_cast<std::size_t>(k)] =
                    std::make_unique<test_support::CHallProgram>(p);
            }
            return;
        }
        m_strong = bot(0, QStringLiteral("--seat 0 --games 1 --seed %1 --level %2")
                              .arg(seed)
                              .arg(setup.strongLevel));
        m_weak = bot(1, QStringLiteral("--seat 1 --games 1 --seed %1 --level %2")
                            .arg(seed)
                            .arg(setup.weakLevel));
    }

    std::vector<const CChildProcess*> Bots() const {
        return {m_strong.get(), m_weak.get(), m_watcher.get()};
    }
    // Both players have left (programs: saw the game's end, or are gone),
    // and the watcher heard the table end (or, when his connection was down
    // at the end, had a few seconds to).
    bool Finished() {
        if (m_programs[0]) {
            if (!ProgramsDone())
                return false;
            // Before their autopilots agree to another game.
            StopPrograms();
        } else if (!m_strong || !m_weak || !m_strong->Finished() || !m_weak->Finished()) {
            return false;
        }
        if (!m_playersGone.isValid())
            m_playersGone.start();
        return m_watcher->Finished() || m_playersGone.elapsed() > kWatcherGraceMs;
    }
    qint64 Elapsed() const { return m_started.elapsed(); }
    void Stop() {
        for (const auto* b : {&m_strong, &m_weak, &m_watcher})
            if (*b && !(*b)->Finished()) {
                (*b)->Kill();
                m_killed.push_back(b->get());
            }
        StopPrograms();
    }
    const CChildProcess* Strong() const { return m_strong.get(); }
    // Programs: their traces at the end, and how many were gone before it.
    const std::vector<QStringList>& ProgramTraces() const { return m_traces; }
    int ProgramsGone() const { return m_nGone; }
    // Killed by Stop: what it did after is no crash of its own.
    bool Killed(const CChildProcess* bot) const {
        return std::find(m_killed.begin(), m_killed.end(), bot) != m_killed.end();
    }
    const CFaultProxy& Proxy() const { return m_proxy; }

private:
    void StopPrograms() {
        if (!m_traces.empty())
            return;
        // BILLIARDS_FAULT_TRACES names a folder that keeps each program's
        // whole trace, for a reader of a game that went wrong.
        const QString keep = qEnvironmentVariable("BILLIARDS_FAULT_TRACES");
        for (auto& p : m_programs)
            if (p) {
                m_traces.push_back(p->Trace());
                if (!keep.isEmpty())
                    QFile::copy(
                        p->TracePath(),
                        QStringLiteral("%1/%2-%3.txt").arg(keep, m_sName).arg(m_traces.size() - 1));
                p->Stop();
            }
    }
    // Each program saw the game end (its score list or its end box), or is
    // gone.
    bool ProgramsDone() {
        if (!m_traces.empty())
            return true;
        if (m_polled.isValid() && m_polled.elapsed() < kProgramPollMs)
            return false;
        m_polled.start();
        int done = 0;
        int gone = 0;
        for (auto& p : m_programs) {
            const QStringList trace = p->Trace();
            const bool ended =
                !trace.filter(QRegularExpression(QStringLiteral(" (recv 631| end .*)$"))).isEmpty();
            const bool away = !ended && p->ProgramPid() == 0 &&
                              !trace.filter(QStringLiteral(" connecting closed")).isEmpty();
            done += ended || away ? 1 : 0;
            gone += away ? 1 : 0;
        }
        m_nGone = gone;
        return done == 2;
    }

    CFaultProxy m_proxy;
    QString m_sName; // the fault and the game's number
    QElapsedTimer m_started;
    QElapsedTimer m_playersGone;
    std::unique_ptr<CChildProcess> m_watcher;
    std::unique_ptr<CChildProcess> m_strong;
    std::unique_ptr<CChildProcess> m_weak;
    std::array<std::unique_ptr<test_support::CHallProgram>, 2> m_programs;
    QElapsedTimer m_polled;
    std::vector<QStringList> m_traces;
    int m_nGone = 0;
    std::vector<const CChildProcess*> m_killed;
};

// What the programs' traces showed: each desk's comparison of every verdict
// with its balls ("verdict T own O shown S", O −1 when its run had not
// ended), and the end box of a game the other player was lost from.
void addUpPrograms(const CGame& game, bool stalled, CFaultRunFigures& f) {
    static const QRegularExpression verdict(
        QStringLiteral(" verdict \\d+ own (-?\\d+) shown (-?\\d+)$"));
    static const QRegularExpression giveUp(QStringLiteral(" end (.*)断线"));
    static const QRegularExpression rightText(QStringLiteral(" end \\S+\\(\\S+\\)断线，游戏结束$"));
    bool trouble = stalled || game.ProgramsGone() > 0;
    f.crashes += stalled ? 0 : game.ProgramsGone();
    for (const QStringList& trace : game.ProgramTraces()) {
        for (const QString& line : trace) {
            if (const auto m = verdict.match(line); m.hasMatch()) {
                // The desk's own run of the shot against the verdict; what
                // it shows after it may differ by the parting of touching
                // balls, which the server's next replay does as well.
                const int own = m.captured(1).toInt();
                const bool off = own > 0;
                f.desyncs += off ? 1 : 0;
                f.shotsCompared += own == 0 ? 1 : 0;
                trouble = trouble || off;
            } else if (giveUp.match(line).hasMatch()) {
                ++f.giveUps;
                const bool wrong = !rightText.match(line).hasMatch();
                f.giveUpTextsWrong += wrong ? 1 : 0;
                trouble = trouble || wrong;
            }
        }
    }
    if (trouble)
        for (const QStringList& trace : game.ProgramTraces())
            f.trouble += trace
                             .filter(QRegularExpression(
                                 QStringLiteral(" (verdict|end|connect|modal|recv 64)")))
                             .join(QLatin1Char('\n')) +
                         QLatin1Char('\n');
}

// What one game's bots showed.
void addUp(const CGame& game, bool stalled, CFaultRunFigures& f) {
    ++f.games;
    f.stalls += stalled ? 1 : 0;
    f.injected += game.Proxy().Injected().Total();
    if (game.Strong())
        f.strongWins += game.Strong()->Count("game-over winner=0");
    else
        addUpPrograms(game, stalled, f);
    bool trouble = stalled;
    for (const CChildProcess* bot : game.Bots()) {
        if (!bot)
            continue;
        const int mismatches = countOf(bot->Out(), QStringLiteral("identical=0"));
        f.replayMismatches += mismatches;
        f.shotsCompared += countOf(bot->Out(), QStringLiteral("identical="));
        const bool crashed = !stalled && bot->Failed() && !game.Killed(bot);
        f.crashes += crashed ? 1 : 0;
        trouble = trouble || crashed || mismatches > 0;
    }
    if (trouble)
        for (const CChildProcess* bot : game.Bots())
            if (bot)
                f.trouble += bot->Out() + bot->Err() + QLatin1Char('\n');
}

} // namespace

int FaultWaitMs(const CFaultPlan& plan) {
    constexpr int watchdog = protocol::CTableConnection::kWatchdogMs;
    const int hole = plan.blackHoleAtDown > 0 ? std::min(plan.blackHoleMs, watchdog) : 0;
    return plan.resetAtDown > 0 ? std::max(hole, watchdog) : hole;
}

CFaultRunFigures RunFaultGames(const CFaultRunSetup& setup) {
    CFaultRunFigures f;
    QTemporaryDir dir;
    const QString configPath = dir.filePath(QStringLiteral("server.json"));
    {
        QFile config(configPath);
        if (!config.open(QIODevice::WriteOnly))
            return f;
        config.write(QStringLiteral(R"({"seed": %1, "maxShotsPerGame": %2})")
                         .arg(setup.seed)
                         .arg(setup.maxShotsPerGame)
                         .toUtf8());
    }
    CChildProcess server(setup.serverBin, {QStringLiteral("--port"), QStringLiteral("0"),
                                           QStringLiteral("--config"), configPath});
    if (!server.Started())
        return f;
    const QRegularExpression listening(QStringLiteral("listening [\\d.]+:(\\d+)"));
    test_support::waitUntil(
        [&] { return listening.match(server.Out()).hasMatch() || server.Finished(); }, 10000);
    const auto port = listening.match(server.Out());
    if (!port.hasMatch()) {
        f.trouble = server.Err();
        return f;
    }
    const auto serverPort = static_cast<quint16>(port.captured(1).toUInt());

    std::vector<std::unique_ptr<CGame>> running;
    int next = 0;
    while (next < setup.games || !running.empty()) {
        while (static_cast<int>(running.size()) < std::max(1, setup.parallel) && next < setup.games)
            running.push_back(std::make_unique<CGame>(setup, next++, serverPort));
        test_support::runEventsFor(20);
        std::erase_if(running, [&](const std::unique_ptr<CGame>& game) {
            const bool stalled = !game->Finished() && game->Elapsed() > setup.gameDeadlineMs;
            if (!game->Finished() && !stalled)
                return false;
            game->Stop();
            addUp(*game, stalled, f);
            return true;
        });
    }

    f.serverPeakKiB = peakKiB(server.Pid());
    server.Terminate();
    test_support::waitUntil([&] { return server.Finished(); }, 10000);
    f.crashes += server.Failed() ? 1 : 0;
    const QString& log = server.Err();
    f.serverLog = log;
    const QRegularExpression totals(
        QStringLiteral("(\\d+) games, (\\d+) shots judged, (\\d+) reports differed"));
    const auto t = totals.match(log);
    if (t.hasMatch()) {
        f.finished = t.captured(1).toInt();
        f.shotsJudged = t.captured(2).toInt();
        f.reportsDiffering = t.captured(3).toInt();
    } else {
        f.trouble += log;
    }
    f.reconnects = countOf(log, QStringLiteral(" logs in to desk ")) - 3 * f.games;
    f.fouls = countOf(log, QStringLiteral(": foul ("));
    f.opponentBallFouls = countOf(log, QStringLiteral("foul (opponent's ball pocketed)"));
    if (f.reportsDiffering > 0 || f.stalls > 0)
        f.trouble += log;
    return f;
}

} // namespace faults
