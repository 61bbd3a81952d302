// The whole system in one game, as processes on a display of the test's
// own: a server, two programs brought up by their halls whose seats play
// themselves, and a third program watching. During play a chat line is
// typed into one program and the other player's autopilot sends a magic
// action; one program is killed while a shot runs and started again. The
// game runs to its end (the server's shot limit keeps it short), and then:
// every desk's own run of every shot came to the server's verdict, the server
// found nothing wrong with any message or report, and each program stayed
// within its memory budget.

#include "tests/billiards/tablewnd/CTableProcesses.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>

namespace billiards::tablewnd::testing {
namespace {

using test_support::waitUntil;

constexpr int kStartMs = 60000;
constexpr int kShotsPerGame = 8;
// A shot, from the turn to the verdict, on a loaded machine.
constexpr int kShotMs = 40000;
// What one program may hold once a game is over: the desk's pictures and
// scene, the table window with its plugins, the chat and the show board.
constexpr int kProgramBudgetKiB = 400 * 1024;

// The resident memory of a process in KiB; 0 when it is gone.
int residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression rss(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const auto m = rss.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A desk's comparison of one verdict with its own balls: `own` before the
// table took the verdict (−1: its run of the shot had not ended yet),
// `shown` after.
struct VerdictSeen {
    int own = -1;
    int shown = -1;
};

std::vector<VerdictSeen> verdictsSeen(const QStringList& trace) {
    static const QRegularExpression line(
        QStringLiteral(" verdict \\d+ own (-?\\d+) shown (-?\\d+)$"));
    std::vector<VerdictSeen> out;
    for (const QString& l : trace)
        if (const auto m = line.match(l); m.hasMatch())
            out.push_back({m.captured(1).toInt(), m.captured(2).toInt()});
    return out;
}

int countMatching(const QStringList& trace, const QRegularExpression& re) {
    return int(trace.filter(re).size());
}

class SystemGame : public CTableProcesses {
protected:
    SystemGame() {
        m_nReconnectGraceMs = 60000;
        m_nMaxShotsPerGame = kShotsPerGame;
    }

    int ShotsJudged() {
        static const QRegularExpression judged(QStringLiteral(" (break|shot \\d+): "));
        int n = 0;
        for (const LogLine& l : ServerLog())
            n += l.text.contains(judged) ? 1 : 0;
        return n;
    }
};

TEST_F(SystemGame, AWholeGameWithChatMagicAWatcherAndAKilledProgram) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool to type into the chat";
    constexpr uint32_t kWatcherId = 21;
    Player& first =
        StartPlayer(11, 0, 12, Role::Autopilot, {QStringLiteral("BILLIARDS_AUTOPILOT_MAGIC=1")});
    Player& second = StartPlayer(12, 1, 11, Role::Autopilot);
    ASSERT_TRUE(
        waitUntil([&] { return ServerLine(QStringLiteral("game 1:")).has_value(); }, kStartMs))
        << Trace(first).join(u'\n').toStdString();
    ASSERT_TRUE(waitUntil([&] { return ShotsJudged() >= 1; }, kShotMs))
        << Trace(second).join(u'\n').toStdString();

    // A watcher comes in while the game runs, and a line is typed into his
    // program, shown last (the players' autopilots click their desks, which
    // takes the keyboard from a chat line).
    Player& watcher = StartPlayer(kWatcherId, 0, 12, Role::Watcher);
    ASSERT_TRUE(waitUntil(
        [&] { return ServerLine(QStringLiteral("watcher id %1 ").arg(kWatcherId)).has_value(); },
        kStartMs))
        << Trace(watcher).join(u'\n').toStdString();
    ASSERT_TRUE(waitUntil(
        [&] { return TraceTime(watcher, QStringLiteral("connecting closed")).has_value(); },
        kStartMs));
    // The watcher's line, shown as typed, tags and all, in every program.
    const QRegularExpression chat(
        QString::fromUtf8(" chat 球手21\\(player21.*\\)说：nice <i>shot</i>$"));
    ASSERT_TRUE(TypeChatLine(watcher, QStringLiteral("nice <i>shot</i>"), chat))
        << Trace(watcher).join(u'\n').toStdString();
    for (Player* p : {&first, &second, &watcher})
        EXPECT_TRUE(waitUntil([&] { return !Trace(*p).filter(chat).isEmpty(); }, 30000))
            << Trace(*p).join(u'\n').toStdString();
    Screenshot(QStringLiteral("system-playing"));
    // The magic action went to both players, its sender included. The sender
    // stops trying once it came back, so it is seen in both before the
    // program at seat 1 is killed, not only in the one started again.
    static const QRegularExpression magic(QStringLiteral(" recv 3040$"));
    for (Player* p : {&first, &second})
        EXPECT_TRUE(waitUntil([&] { return !Trace(*p).filter(magic).isEmpty(); }, kShotMs))
            << Trace(*p).join(u'\n').toStdString();

    // The program at seat 1 is killed while a shot runs on its desk: a
    // strike has come and its verdict not yet.
    static const QRegularExpression strike(QStringLiteral(" recv 6(08|16)$"));
    static const QRegularExpression verdict(QStringLiteral(" recv 6(10|18)$"));
    ASSERT_TRUE(waitUntil(
        [&] {
            const QStringList t = Trace(second);
            return countMatching(t, strike) > countMatching(t, verdict);
        },
        3 * kShotMs))
        << Trace(second).join(u'\n').toStdString();
    Player* back = KillAndBringBack(second, 12, 1, 11);
    ASSERT_NE(back, nullptr);
    Player& again = *back;

    // The game runs to the shot limit.
    ASSERT_TRUE(waitUntil([&] { return ServerLine(QStringLiteral("game 1 over")).has_value(); },
                          kShotMs * kShotsPerGame))
        << Trace(again).join(u'\n').toStdString();
    Screenshot(QStringLiteral("system-game-over"));
    const int judged = ShotsJudged();
    // The shot limit ends the game unless the black went down before it: a
    // good run of one player's autopilot clears the table in fewer shots.
    const QString over = ServerLine(QStringLiteral("game 1 over"))->text;
    if (over.contains(QLatin1String("game 1 over (the black)")))
        EXPECT_LE(judged, kShotsPerGame) << over.toStdString();
    else
        EXPECT_GE(judged, kShotsPerGame) << over.toStdString();
    // The server logs the game's end as it sends the last verdict; the
    // programs have taken that verdict once the score list after it came.
    static const QRegularExpression scores(QStringLiteral(" recv 631$"));
    for (Player* p : {&first, &watcher, &again})
        EXPECT_TRUE(waitUntil([&] { return countMatching(Trace(*p), scores) > 0; }, kShotMs))
            << Trace(*p).join(u'\n').toStdString();

    // The server found every message in order and signed, and every report
    // equal to its own replay.
    // (A shot whose shooter was killed in it is judged from the replay.)
    for (const char* wrong :
         {"differs from the replay", "impossible shot", "old sequence number", "bad digest"})
        EXPECT_FALSE(ServerLine(QLatin1String(wrong)).has_value()) << wrong;

    // Every desk took every verdict it got, and its own run of the shot,
    // where it ran one that had ended, came to the verdict's balls exactly.
    int ownCompared = 0;
    for (Player* p : {&first, &second, &watcher, &again}) {
        const std::vector<VerdictSeen> seen = verdictsSeen(Trace(*p));
        for (const VerdictSeen& v : seen) {
            EXPECT_GE(v.shown, 0) << Trace(*p).join(u'\n').toStdString();
            EXPECT_LE(v.own, 0) << Trace(*p).join(u'\n').toStdString();
            ownCompared += v.own == 0 ? 1 : 0;
        }
    }
    // The first player was there for every verdict (but the shot of the
    // killed program, judged from the replay, may have ended the wait).
    EXPECT_GE(int(verdictsSeen(Trace(first)).size()), judged - 1);
    // The shooter's desk always ran its shot to the end before it reported,
    // but for the one killed in it.
    EXPECT_GE(ownCompared, judged - 1);
    std::printf("verdicts: %d judged; %d desk runs compared equal before the verdict\n", judged,
                ownCompared);

    // Memory after the game, in each program still running.
    for (Player* p : {&first, &watcher, &again}) {
        const qint64 program = ProgramPid(*p);
        ASSERT_GT(program, 0);
        const int kib = residentKiB(program);
        const char* who = p == &first ? "seat 0" : p == &watcher ? "watcher" : "seat 1";
        std::printf("resident after the game, %s: %.1f MiB (budget %d MiB)\n", who, kib / 1024.0,
                    kProgramBudgetKiB / 1024);
        RecordProperty(std::string("rss_kib_") + (p == &first     ? "seat0"
                                                  : p == &watcher ? "watcher"
                                                                  : "seat1"),
                       kib);
        EXPECT_GT(kib, 0);
        EXPECT_LE(kib, kProgramBudgetKiB) << who;
    }
}

} // namespace
} // namespace billiards::tablewnd::testing
