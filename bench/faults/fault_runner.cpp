// fault-runner: plays N games of a billiards-server, a strong and a weaker
// billiards-bot and a watching one through each fault of the fault proxy
// and prints what they showed, one row per fault:
//
//   fault-runner [--games N] [--slow-games N] [--parallel P] [--only A,B] [--seed S]
//
// --slow-games is the number for slicing and the slow link (default twice
// --games); --parallel plays that many games (tables) at once.

#include "tests/support/faults/CFaultRun.h"
#include "tests/support/faults/StandardFaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

struct Options {
    int games = 10;
    int slowGames = -1;
    int parallel = 1;
    uint32_t seed = 1;
    QStringList only;
};

bool parse(const QStringList& args, Options& o) {
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == QLatin1String("--games"))
            o.games = value.toInt();
        else if (key == QLatin1String("--slow-games"))
            o.slowGames = value.toInt();
        else if (key == QLatin1String("--parallel"))
            o.parallel = value.toInt();
        else if (key == QLatin1String("--seed"))
            o.seed = value.toUInt();
        else if (key == QLatin1String("--only"))
            o.only = value.split(QLatin1Char(','));
        else
            return false;
    }
    return args.size() % 2 == 0 && o.games > 0 && o.parallel > 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    Options o;
    if (!parse(args, o)) {
        std::fputs("usage: fault-runner [--games N] [--slow-games N] [--parallel P] "
                   "[--only A,B] [--seed S]\n",
                   stderr);
        return 2;
    }
    if (o.slowGames < 0)
        o.slowGames = 2 * o.games;

    std::printf("%-16s %5s %8s %10s %6s %8s %10s %12s %7s %10s %10s %8s %7s\n", "fault", "games",
                "finished", "reconnects", "stalls", "reports", "replays", "fouls(opp.)", "crashes",
                "server MiB", "strong won", "injected", "minutes");
    std::printf("%-16s %5s %8s %10s %6s %8s %10s %12s %7s %10s %10s %8s %7s\n", "", "", "", "", "",
                "differ", "differ", "", "", "(peak)", "", "", "");
    int bad = 0;
    for (const faults::CFaultPlan& plan : faults::StandardFaults()) {
        if (!o.only.isEmpty() && !o.only.contains(plan.name))
            continue;
        faults::CFaultRunSetup setup;
        setup.serverBin = QStringLiteral(SERVER_BIN);
        setup.botBin = QStringLiteral(BOT_BIN);
        setup.plan = plan;
        setup.games = plan.slice || plan.bytesPerSecond > 0 ? o.slowGames : o.games;
        setup.parallel = o.parallel;
        setup.seed = o.seed;
        // Guards a game that never ends; the black decides nearly all.
        setup.maxShotsPerGame = 200;
        setup.gameDeadlineMs = 300000 + plan.blackHoleMs;
        QElapsedTimer took;
        took.start();
        const faults::CFaultRunFigures f = faults::RunFaultGames(setup);
        std::printf("%-16s %5d %8d %10d %6d %8d %10d %7d(%3d) %7d %10.1f %7d/%-2d %8d %7.1f\n",
                    qPrintable(plan.name), f.games, f.finished, f.reconnects, f.stalls,
                    f.reportsDiffering, f.replayMismatches, f.fouls, f.opponentBallFouls, f.crashes,
                    f.serverPeakKiB / 1024.0, f.strongWins, f.games, f.injected,
                    static_cast<double>(took.elapsed()) / 60000.0);
        std::fflush(stdout);
        if (f.reportsDiffering || f.replayMismatches || f.stalls || f.crashes ||
            f.finished != f.games) {
            ++bad;
            std::fprintf(stderr, "--- %s ---\n%s\n", qPrintable(plan.name),
                         qPrintable(f.trouble.right(20000)));
        }
    }
    return bad == 0 ? 0 : 1;
}
