// billiards-bot: a headless eight-ball player (or watcher) for one table of
// a billiards-server. See tools/server/README.md for how to run one.

#include "tools/bot/CBotOptions.h"
#include "tools/bot/CBotPlayer.h"
#include "tools/bot/client/CBotClient.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void out(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    bot::CBotOptions options;
    std::string error;
    // A bad option exits with 2 and the usage on stderr. Help prints the usage to stdout and exits
    // with 0.
    if (!bot::ParseBotOptions(args, options, error)) {
        std::fprintf(stderr, "billiards-bot: %s\n\n%s", error.c_str(), bot::BotUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(bot::BotUsage().c_str(), stdout);
        return 0;
    }

    bot::CBotClient client(options.settings);
    brain::BrainSettings settings;
    settings.level = options.level;
    settings.seed = options.seed;
    brain::CShotBrain brain(settings);
    // The chooser captures `brain` by reference. This works because `brain` is declared before
    // `player` and so outlives it.
    bot::CBotPlayer player(client,
                           [&brain](const brain::ShotRequest& r) { return brain.Choose(r); });
    // Set once the game limit is reached. After that the bot no longer presses start, so it does
    // not begin another game while its exit is under way.
    bool leaving = false;
    auto& cb = client.Callbacks();
    cb.log = [](const QString& line) {
        std::fprintf(stderr, "billiards-bot: %s\n", line.toUtf8().constData());
    };
    cb.agreeTurn = [&] {
        if (!leaving)
            client.Agree();
    };
    cb.breakTurn = [&] { player.Break(); };
    cb.shotTurn = [&] { player.Shoot(); };
    cb.placeTurn = [&] { player.PlaceCueBall(); };
    // Another player who wants to leave is let go: a bot has no reason to
    // hold anybody at the table.
    cb.exitRequested = [&](uint32_t personId) {
        out(QStringLiteral("exit-request person=%1 answer=agree").arg(personId));
        // Per CBotCallbacks, 0 is the answer that agrees.
        return 0;
    };
    cb.shotChecked = [](const tableview::CShotCheck& c) {
        out(QStringLiteral("shot seat=%1 own=%2 identical=%3 recovered=%4 steps=%5 next=%6")
                .arg(c.shooter)
                .arg(c.own ? 1 : 0)
                .arg(c.identical ? 1 : 0)
                .arg(c.recovered ? 1 : 0)
                .arg(c.steps)
                .arg(c.nextSeat));
    };
    cb.gameOver = [&](const protocol::CScore_List_Server& m) {
        out(QStringLiteral("game-over winner=%1 scores=%2:%3 totals=%4:%5")
                .arg(m.m_nWinner)
                .arg(m.m_nScore[0])
                .arg(m.m_nScore[1])
                .arg(m.m_nTotalScore[0])
                .arg(m.m_nTotalScore[1]));
        // A `games` of 0 means no limit, and watchers never leave this way. With games=3, the
        // third game-over gives GamesOver() 3 >= 3, so ExitGame is sent. `leaving` stops it from
        // being sent again if another game-over arrives.
        if (options.games > 0 && client.GamesOver() >= options.games && !leaving &&
            !options.settings.watcher) {
            leaving = true;
            out(QStringLiteral("leaving after %1 games").arg(client.GamesOver()));
            client.ExitGame(false);
        }
    };
    cb.ended = [&](const QString& why) {
        out(QStringLiteral("ended %1").arg(why));
        const int chosen = player.ShotsChosen();
        out(QStringLiteral("summary games=%1 compared=%2 mismatches=%3 faults=%4 recoveries=%5 "
                           "chosen=%6 think_us=%7 stale=%8")
                .arg(client.GamesOver())
                .arg(client.ShotsCompared())
                .arg(client.ShotMismatches())
                .arg(client.NetworkFaults())
                .arg(client.RecoveriesReceived())
                .arg(chosen)
                .arg(chosen > 0 ? player.ThinkingMicroseconds() / chosen : 0)
                .arg(player.StaleChoices()));
        // Quitting goes through the event loop with a zero-delay timer, so the client's call that
        // reported the end returns before the loop is told to stop.
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    };
    // Connect only starts things. Everything after it, up to `ended`, arrives through the
    // callbacks while app.exec() runs the loop.
    client.Connect();
    return app.exec();
}
