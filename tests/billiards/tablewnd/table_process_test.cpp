// The table end to end, as processes on a display of the test's own: two
// programs brought up by two halls sit down at one desk of a real server,
// and a program plays against the bot once its player presses start, until
// the bot goes away and the program ends the game in its end box; a program
// whose hall goes ends even in a running game.

#include "tests/billiards/tablewnd/CTableProcesses.h"
#include "tests/support/WaitUntil.h"

#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>

namespace billiards::tablewnd::testing {
namespace {

using test_support::waitUntil;

// Generous: each program loads the desk's pictures and builds its scene.
constexpr int kStartMs = 60000;

// The last avatar a player's board was handed at `loc`: "<person id> <file>".
QString avatarAt(const QStringList& trace, int loc) {
    QString shown;
    const QString prefix = QStringLiteral("avatar %1 ").arg(loc);
    for (const QString& l : trace)
        if (l.section(QLatin1Char(' '), 1).startsWith(prefix))
            shown = l.section(QLatin1Char(' '), 3);
    return shown;
}

using TableProcesses = CTableProcesses;

TEST_F(TableProcesses, TwoProgramsFromTheHallSitDownAtOneDesk) {
    Player& first = StartPlayer(11, 0, 12);
    Player& second = StartPlayer(12, 1, 11);
    for (Player* p : {&first, &second}) {
        SCOPED_TRACE(p == &first ? "seat 0" : "seat 1");
        ASSERT_TRUE(waitUntil([&] { return DeskPlace(*p).has_value(); }, kStartMs))
            << Trace(*p).join(u'\n').toStdString();
        const QRect desk = *DeskPlace(*p);
        EXPECT_GT(desk.width(), 0);
        EXPECT_GT(desk.height(), 0);
    }
    ASSERT_TRUE(waitUntil(
        [&] { return ServerLine(QStringLiteral("both players are here")).has_value(); }, kStartMs));
    // Both were admitted: their connecting dialogs closed.
    for (Player* p : {&first, &second})
        EXPECT_TRUE(waitUntil(
            [&] { return TraceTime(*p, QStringLiteral("connecting closed")).has_value(); }, 10000))
            << Trace(*p).join(u'\n').toStdString();
    // Each board shows at both seats the picture each player chose, not the
    // default: the server names m<n>.gif or f<n>.gif by sex and head picture,
    // which its generated accounts take from the id.
    struct Seen {
        Player* player;
        QString own, other;
    };
    const QString eleven = QStringLiteral("11 m11.gif"), twelve = QStringLiteral("12 f12.gif");
    for (const Seen& s : {Seen{&first, eleven, twelve}, Seen{&second, twelve, eleven}})
        EXPECT_TRUE(waitUntil(
            [&] {
                const QStringList trace = Trace(*s.player);
                return avatarAt(trace, 0) == s.own && avatarAt(trace, 1) == s.other;
            },
            10000))
            << Trace(*s.player).join(u'\n').toStdString();
    Screenshot(QStringLiteral("two-programs"));
}

TEST_F(TableProcesses, ALineTypedInOneProgramAppearsInTheOthersChat) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool to type into the chat";
    Player& first = StartPlayer(11, 0, 12);
    Player& second = StartPlayer(12, 1, 11);
    for (Player* p : {&first, &second})
        ASSERT_TRUE(waitUntil(
            [&] { return TraceTime(*p, QStringLiteral("connecting closed")).has_value(); },
            kStartMs))
            << Trace(*p).join(u'\n').toStdString();
    // Both windows lie at the same place and either may be on top: the line
    // is typed into the one the keys reach, and the server relays it to
    // both, the sender's own copy included, shown as it was typed, tags and
    // all.
    const QRegularExpression shown(QString::fromUtf8(" chat 球手1[12]\\(player1[12]\\)说：") +
                                   QRegularExpression::escape(QStringLiteral("good <b>luck</b>")) +
                                   QLatin1Char('$'));
    ASSERT_TRUE(TypeChatLine(second, QStringLiteral("good <b>luck</b>"), shown))
        << Trace(second).join(u'\n').toStdString();
    const QString line = Trace(second).filter(shown).first().section(QLatin1Char(' '), 1);
    for (Player* p : {&first, &second})
        EXPECT_TRUE(waitUntil([&] { return TraceTime(*p, line).has_value(); }, 10000))
            << Trace(*p).join(u'\n').toStdString();
    Screenshot(QStringLiteral("chat-line"));
}

TEST_F(TableProcesses, AProgramPlaysTheBotFromStartUntilTheBotIsGone) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool to press the desk's start button";
    StartBot(12, 1);
    Player& me = StartPlayer(11, 0, 12);
    ASSERT_TRUE(waitUntil(
        [&] { return TraceTime(me, QStringLiteral("connecting closed")).has_value(); }, kStartMs))
        << Trace(me).join(u'\n').toStdString();
    ASSERT_TRUE(waitUntil(
        [&] { return ServerLine(QStringLiteral("both players are here")).has_value(); }, kStartMs));
    ASSERT_TRUE(waitUntil([&] { return DeskPlace(me).has_value(); }, kStartMs));
    const QRect desk = *DeskPlace(me);
    Screenshot(QStringLiteral("bot-before-start"));
    // The start button: design pixels (400, 250) to (464, 282) of 800 × 600.
    // A click before the window takes input is lost: press again.
    const int x = desk.x() + 432 * desk.width() / 800;
    const int y = desk.y() + 266 * desk.height() / 600;
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        ASSERT_TRUE(ClickAt({x, y}));
        started =
            waitUntil([&] { return ServerLine(QStringLiteral("game 1")).has_value(); }, 10000);
    }
    ASSERT_TRUE(started);
    ASSERT_TRUE(
        waitUntil([&] { return TraceTime(me, QStringLiteral("rack drawn")).has_value(); }, 10000))
        << Trace(me).join(u'\n').toStdString();
    // The rack is drawn while the table handles the message: from its
    // header's arrival to the table being done with it.
    const auto header = TraceTime(me, QStringLiteral("recv 605"));
    const auto drawn = TraceTime(me, QStringLiteral("rack drawn"));
    ASSERT_TRUE(header && drawn);
    EXPECT_GE(*drawn, *header);
    RecordProperty("rack_to_frame_ms", int(*drawn - *header));
    const auto body = TraceTime(me, QStringLiteral("rack"));
    std::printf("rack: 605 header to first frame drawn: %lld ms (body after %lld ms)\n",
                static_cast<long long>(*drawn - *header),
                static_cast<long long>(body.value_or(*header) - *header));
    Screenshot(QStringLiteral("bot-game-started"));

    // The bot goes away for good: the program says so and ends the game in
    // its end box.
    m_Bots.front()->kill();
    EXPECT_TRUE(waitUntil(
        [&] {
            return TraceTime(me, QString::fromUtf8("system 球手12(player12)已经断线，请等待重连"))
                .has_value();
        },
        10000));
    EXPECT_TRUE(waitUntil(
        [&] {
            return TraceTime(me, QString::fromUtf8("end player12(球手12)断线，游戏结束"))
                .has_value();
        },
        kReconnectGraceMs + 10000))
        << Trace(me).join(u'\n').toStdString();
    Screenshot(QStringLiteral("bot-gone-game-ended"));
}

// Two programs whose seats play themselves through their desks' pointer
// input: they agree to start, break and play on, and the server finds every
// desk's report of every shot equal to its own replay of it.
TEST_F(TableProcesses, TwoProgramsOnAutopilotPlayShotsTheServerAgreesWith) {
    constexpr int kShots = 6;
    Player& first = StartPlayer(11, 0, 12, Role::Autopilot);
    Player& second = StartPlayer(12, 1, 11, Role::Autopilot);
    ASSERT_TRUE(
        waitUntil([&] { return ServerLine(QStringLiteral("game 1")).has_value(); }, kStartMs))
        << Trace(first).join(u'\n').toStdString();
    const QString lastShot = QStringLiteral("shot %1:").arg(kShots);
    ASSERT_TRUE(waitUntil([&] { return ServerLine(lastShot).has_value(); }, 40000 * kShots))
        << Trace(second).join(u'\n').toStdString();
    Screenshot(QStringLiteral("autopilots-playing"));
    EXPECT_FALSE(ServerLine(QStringLiteral("differs from the replay")).has_value());
    for (Player* p : {&first, &second}) {
        for (const QString& line : Trace(*p))
            EXPECT_FALSE(line.contains(QStringLiteral(" end "))) << line.toStdString();
        EXPECT_NE(ProgramPid(*p), 0);
    }
}

// A table whose games end after a number of shots, so that a whole game has
// a bound on its time.
class TableProcessesShortGames : public CTableProcesses {
protected:
    static constexpr int kShotsPerGame = 24;
    TableProcessesShortGames() { m_nMaxShotsPerGame = kShotsPerGame; }
};

// A whole game against the bot played from the keyboard alone: the seat's
// autopilot presses keys on the desk and nothing else (Enter for the start
// button; W/S, the power keys, the aim keys and Space for a shot; the arrows
// and Enter for a cue ball in hand), and the server finds every report equal
// to its own replay of the shot.
TEST_F(TableProcessesShortGames, AWholeGameAgainstTheBotPlayedFromTheKeyboard) {
    StartBot(12, 1);
    Player& me =
        StartPlayer(11, 0, 12, Role::Autopilot, {QStringLiteral("BILLIARDS_AUTOPILOT_KEYS=1")});
    ASSERT_TRUE(
        waitUntil([&] { return ServerLine(QStringLiteral("game 1:")).has_value(); }, kStartMs))
        << Trace(me).join(u'\n').toStdString();
    ASSERT_TRUE(waitUntil([&] { return ServerLine(QStringLiteral("game 1 over")).has_value(); },
                          40000 * kShotsPerGame))
        << Trace(me).join(u'\n').toStdString();
    Screenshot(QStringLiteral("keyboard-game-over"));
    const int fromKeys = ShotsJudgedSince(0, 0);
    EXPECT_GE(fromKeys, 1);
    std::printf("%s; %d shots from the keyboard, %d in all\n",
                qPrintable(ServerLine(QStringLiteral("game 1 over"))->text), fromKeys,
                ShotsJudgedSince(0));
    EXPECT_FALSE(ServerLine(QStringLiteral("differs from the replay")).has_value());
    for (const QString& line : Trace(me))
        EXPECT_FALSE(line.contains(QStringLiteral(" end "))) << line.toStdString();
    EXPECT_NE(ProgramPid(me), 0);
}

// The hall of a player in a running game goes: nobody is left to answer the
// table's question whether to leave the game, and the program ends all the
// same, a second or so later, rather than wait for an answer.
TEST_F(TableProcesses, AProgramInAGameEndsWhenItsHallIsGone) {
    Player& first = StartPlayer(11, 0, 12, Role::Autopilot);
    StartPlayer(12, 1, 11, Role::Autopilot);
    ASSERT_TRUE(
        waitUntil([&] { return ServerLine(QStringLiteral("game 1")).has_value(); }, kStartMs))
        << Trace(first).join(u'\n').toStdString();
    ASSERT_NE(ProgramPid(first), 0);
    first.Hall().kill();
    EXPECT_TRUE(waitUntil([&] { return ProgramPid(first) == 0; }, 6000))
        << Trace(first).join(u'\n').toStdString();
}

// A table whose server waits long enough for a killed program to be started
// again through a new hall.
class TableProcessesWithReconnect : public CTableProcesses {
protected:
    TableProcessesWithReconnect() { m_nReconnectGraceMs = 60000; }

    std::optional<std::size_t> ServerLineIndex(const QString& containing) {
        const std::vector<LogLine>& log = ServerLog();
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].text.contains(containing))
                return i;
        return std::nullopt;
    }
};

// One game of two autopilots with a third program watching seat 0: the
// watcher's desk is sent every shot and sends no game message itself. Then
// the program at seat 1 is killed and started again through a new hall: the
// server brings it back with a recovery message and the game goes on, every
// desk's report still equal to the server's replay.
TEST_F(TableProcessesWithReconnect, AWatcherFollowsAndAKilledProgramIsBroughtBack) {
    constexpr uint32_t kWatcherId = 21;
    constexpr int kShotsBefore = 2, kShotsAfter = 2;
    Player& first = StartPlayer(11, 0, 12, Role::Autopilot);
    Player& second = StartPlayer(12, 1, 11, Role::Autopilot);
    Player& watcher = StartPlayer(kWatcherId, 0, 12, Role::Watcher);
    ASSERT_TRUE(waitUntil(
        [&] { return ServerLine(QStringLiteral("watcher id %1 ").arg(kWatcherId)).has_value(); },
        kStartMs))
        << Trace(watcher).join(u'\n').toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return ShotsJudgedSince(0) >= kShotsBefore; }, 40000 * kShotsBefore))
        << Trace(second).join(u'\n').toStdString();
    // The strikes reach the watcher's desk: the server judged them, but the
    // watcher's program reads them in its own time.
    static const QRegularExpression strike(QStringLiteral(" recv 6(08|16)$"));
    EXPECT_TRUE(waitUntil([&] { return !Trace(watcher).filter(strike).isEmpty(); }, kStartMs))
        << Trace(watcher).join(u'\n').toStdString();
    Screenshot(QStringLiteral("watcher-and-autopilots"));

    Player* brought = KillAndBringBack(second, 12, 1, 11);
    ASSERT_NE(brought, nullptr);
    Player& again = *brought;
    const std::size_t back = *ServerLineIndex(QStringLiteral(" is back ("));
    const QRegularExpression recovery(QStringLiteral(" recv 64[1-6]$"));
    std::printf("brought back by: %s (%s)\n",
                qPrintable(Trace(again).filter(recovery).front().section(u' ', 1)),
                qPrintable(ServerLog()[back].text));
    // The game goes on, and the program brought back plays its seat again.
    EXPECT_TRUE(waitUntil(
        [&] { return ShotsJudgedSince(back) >= kShotsAfter && ShotsJudgedSince(back, 1) > 0; },
        40000 * (kShotsAfter + 2)))
        << Trace(again).join(u'\n').toStdString();
    Screenshot(QStringLiteral("brought-back"));
    for (std::size_t i = back; i < ServerLog().size(); ++i)
        std::printf("after: %s\n", qPrintable(ServerLog()[i].text));

    EXPECT_FALSE(ServerLine(QStringLiteral("differs from the replay")).has_value());
    // A watcher's game message would be declined and logged.
    EXPECT_FALSE(ServerLine(QStringLiteral("from id %1").arg(kWatcherId)).has_value());
    for (Player* p : {&first, &watcher, &again}) {
        for (const QString& line : Trace(*p))
            EXPECT_FALSE(line.contains(QStringLiteral(" end "))) << line.toStdString();
        EXPECT_NE(ProgramPid(*p), 0);
    }
}

} // namespace
} // namespace billiards::tablewnd::testing
