#pragma once
// The whole system as processes, as a player meets it: a billiards-server on
// a free port, and for each player a session bus of his own on which
// billiards-hall brings up a Billiards that shows its table window on an X
// display of the test's own (a case clicks and types there with xdotool). Each program writes its
// table trace (BILLIARDS_TABLE_TRACE) into the fixture's folder; the server's log is kept with the
// time each line arrived.

#include "tests/support/billiards/CHallProgram.h"
#include "tests/support/billiards/CPrivateDisplay.h"

#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace billiards::tablewnd::testing {

class CTableProcesses : public ::testing::Test {
protected:
    using Player = test_support::CHallProgram;
    struct LogLine {
        qint64 at; // monotonic ms when it was read
        QString text;
    };

    // How long the server waits for a dropped player, unless a fixture sets
    // m_nReconnectGraceMs before SetUp.
    static constexpr int kReconnectGraceMs = 3000;

    // What a program started through the hall does at the table.
    enum class Role { Player, Autopilot, Watcher };

    void SetUp() override;
    void TearDown() override;

    // Starts a Billiards for person `id` at `seat` through billiards-hall: a
    // player, one whose seat plays itself, or a watcher of that seat; `env`
    // holds NAME=VALUE settings more for the program.
    Player& StartPlayer(uint32_t id, int seat, uint32_t other, Role role = Role::Player,
                        const QStringList& env = {});
    // Kills the program of `player` (person `id` at `seat`) with SIGKILL and
    // starts it again on autopilot through a new hall; returns the new one
    // once the server took him back and his program heard the recovery
    // message, null (with the failure reported) otherwise.
    Player* KillAndBringBack(Player& player, uint32_t id, int seat, uint32_t other);
    // Starts a Billiards through billiards-hall --review on `record`.
    Player& StartReview(const QString& record);
    // Starts a bot at desk 0 that stays until the table ends, or leaves it
    // after `games` games.
    QProcess& StartBot(uint32_t id, int seat, int games = 0);

    // The server's log so far (reads what has arrived).
    const std::vector<LogLine>& ServerLog();
    std::optional<LogLine> ServerLine(const QString& containing);
    // How many shots the server has judged (breaks included) since the
    // server log line `from`, of anybody or of the shooter at `seat`.
    int ShotsJudgedSince(std::size_t from, int seat = -1);
    // The lines of a player's trace.
    static QStringList Trace(const Player& player);
    static std::optional<qint64> TraceTime(const Player& player, const QString& line);
    // The desk's place on the screen from the trace (x, y, w, h).
    static std::optional<QRect> DeskPlace(const Player& player);
    // The last place traced as "<name> x y w h".
    static std::optional<QRect> TracedRect(const Player& player, const QString& name);
    // The pid of that player's Billiards; 0 when none runs.
    static qint64 ProgramPid(Player& player);

    // Clicks `player`'s chat input and types `text` and Return into it, as
    // a person does, until his own trace shows `shown`: the other program's
    // window may lie over the input for a moment, or the keys go out before
    // the window takes them, and he clicks and types again. Whether it was
    // shown.
    static bool TypeChatLine(const Player& player, const QString& text,
                             const QRegularExpression& shown);
    // Raises the visible windows of the player's program over the others.
    static void RaiseWindowsOf(const Player& player);
    // Moves the pointer to `at` and clicks there; false without xdotool.
    static bool ClickAt(QPoint at);

    // Where each thread of `player`'s program stands, from gdb; that it is
    // not on its bus when none runs; empty without gdb.
    static std::string ThreadDump(Player& player);

    // A screenshot of the whole display into $TABLE_SHOTS/<name>.png, when
    // that variable names a folder.
    void Screenshot(const QString& name);

    // Declared first, gone last: every program has ended before its display.
    std::optional<test_support::CPrivateDisplay> m_Display;
    QTemporaryDir m_Dir;
    int m_nReconnectGraceMs = kReconnectGraceMs;
    int m_nMaxShotsPerGame = 0;       // 0: the black decides the game
    QString m_sRecordsDir;            // the server's --records folder; none when empty
    bool m_bAccessibilityBus = false; // programs started from now on speak to one
    // Called with each new player's bus address before his program starts.
    std::function<void(const QString&)> m_onPlayerBus;
    quint16 m_nPort = 0;
    QProcess m_Server;
    std::vector<std::unique_ptr<Player>> m_Players;
    std::vector<std::unique_ptr<QProcess>> m_Bots;

private:
    QString m_sServerPending;
    std::vector<LogLine> m_ServerLog;
};

} // namespace billiards::tablewnd::testing
