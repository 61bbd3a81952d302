// The desk as a screen reader follows it, end to end: a program on
// autopilot plays the bot, its session bus carries the accessibility bus,
// and a reader on that bus (desk_reader.py, through AT-SPI) hears the
// desk's announcements of the game's first shots in order and reads the
// desk's state and its list of announcements.

#include "tests/billiards/tablewnd/CTableProcesses.h"
#include "tests/support/WaitUntil.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

namespace billiards::tablewnd::testing {
namespace {

using test_support::waitUntil;

// Generous: the program loads the desk's pictures, and the bot and the
// autopilot each take their time over a shot.
constexpr int kReaderSeconds = 240;

// The reader's lines of one kind ("said", "desk", "listed"), kind cut off.
QStringList linesOf(const QStringList& output, const QString& kind) {
    QStringList found;
    const QString prefix = kind + QLatin1Char('\t');
    for (const QString& line : output)
        if (line.startsWith(prefix))
            found << line.mid(prefix.size());
    return found;
}

class DeskReaderProcesses : public CTableProcesses {
protected:
    DeskReaderProcesses() { m_bAccessibilityBus = true; }
};

TEST_F(DeskReaderProcesses, AReaderHearsTheRackTheBreakAndWhoPlaysNext) {
    if (!QFileInfo::exists(QLatin1String(test_support::kA11yBusLauncher)))
        GTEST_SKIP() << "needs at-spi2-core for the accessibility bus";
    // The reader listens before the program comes up, as a screen reader
    // running in the player's session does. It finds the accessibility bus
    // through the player's session bus, never through the display's.
    QProcess reader;
    m_onPlayerBus = [&](const QString& bus) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
        reader.setProcessEnvironment(env);
        reader.start(QStringLiteral(SYSTEM_PYTHON),
                     {QStringLiteral(DESK_READER), QStringLiteral("--lines"), QStringLiteral("4"),
                      QStringLiteral("--timeout"), QString::number(kReaderSeconds)});
        QByteArray said;
        waitUntil(
            [&] {
                said += reader.readAllStandardError();
                return said.contains("listening") || reader.state() == QProcess::NotRunning;
            },
            30000);
    };
    StartBot(12, 1);
    Player& me = StartPlayer(11, 0, 12, Role::Autopilot);
    ASSERT_FALSE(me.BusAddress().isEmpty()) << me.Output().toStdString();
    if (reader.state() == QProcess::NotRunning && reader.exitCode() == 2)
        GTEST_SKIP() << reader.readAllStandardOutput().toStdString();
    ASSERT_NE(reader.state(), QProcess::NotRunning) << reader.readAllStandardOutput().toStdString();
    ASSERT_TRUE(waitUntil([&] { return reader.state() == QProcess::NotRunning; },
                          (kReaderSeconds + 30) * 1000));
    const QString heard = QString::fromUtf8(reader.readAllStandardError());
    const QStringList output =
        QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const std::string context = output.join(u'\n').toStdString() + "\n--- the reader heard:\n" +
                                heard.toStdString() + "\n--- the program:\n" +
                                Trace(me).join(u'\n').toStdString();
    ASSERT_EQ(reader.exitCode(), 0) << context;

    // In order: the rack and its prompt, the break's result, who plays next.
    const QStringList said = linesOf(output, QStringLiteral("said"));
    ASSERT_GE(said.size(), 4) << context;
    std::printf("the reader heard: %s\n", qPrintable(said.join(QStringLiteral(" / "))));
    struct Expected {
        const char* what;
        QRegularExpression text;
    };
    const Expected expected[] = {
        {"the rack", QRegularExpression(QString::fromUtf8("^新的一局，.+开球$"))},
        {"the breaker's prompt", QRegularExpression(QString::fromUtf8("^请.+开始击球$"))},
        {"the break's result",
         QRegularExpression(QString::fromUtf8("^.+(没有进球|打进 [0-9、]+ 号球)(，犯规.*)?$"))},
        {"who plays next",
         QRegularExpression(QString::fromUtf8("(开始击球,获得\\d+次机会|开始摆放白球)$"))},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_TRUE(expected[i].text.match(said[qsizetype(i)]).hasMatch())
            << expected[i].what << ": " << said[qsizetype(i)].toStdString() << '\n'
            << context;

    // Each line also became the notification's name and showed it anew
    // (the last one's may have been on its way when the reader stopped).
    for (const char* kind : {"named", "shown"}) {
        const QStringList count = linesOf(output, QLatin1String(kind));
        ASSERT_EQ(count.size(), 1) << kind << '\n' << context;
        EXPECT_GE(count.front().toInt(), said.size() - 1) << kind << '\n' << context;
    }

    // The desk tells its state; the list holds what was said, in order.
    const QStringList desk = linesOf(output, QStringLiteral("desk"));
    ASSERT_EQ(desk.size(), 1) << context;
    EXPECT_TRUE(desk.front().contains(QString::fromUtf8("单色球剩"))) << context;
    const QStringList listed = linesOf(output, QStringLiteral("listed"));
    ASSERT_GE(listed.size(), said.size()) << context;
    EXPECT_EQ(listed.mid(0, said.size()), said) << context;
}

} // namespace
} // namespace billiards::tablewnd::testing
