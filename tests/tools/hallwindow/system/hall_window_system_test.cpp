// The hall window as players meet it, all in processes: a lobby with two
// table servers, and hall windows driven by real pointer clicks and key
// presses on a display of the test's own. A refused sign-in shows the lobby's reason;
// two players sign up, sit down with a click and their programs play a game
// on autopilot while a third watches; both halls then show the new figures
// and a hall whose table closes is back in the lobby; a fourth plays the bot
// from the button. Where the controls are comes from the window's trace.

#include "tests/support/WaitUntil.h"
#include "tests/support/billiards/CHallProgram.h"
#include "tests/support/billiards/CPrivateDisplay.h"
#include "tests/support/tools/lobby/CLobbyHost.h"

#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
using lobby::test::CLobbyHost;
using test_support::waitUntil;

constexpr int kStepMs = 30000;
constexpr int kGameMs = 300000;

bool xdotool(const QStringList& args) {
    const QString tool = QStandardPaths::findExecutable(u"xdotool"_s);
    return !tool.isEmpty() && QProcess::execute(tool, args) == 0;
}

class HallWindowSystem : public ::testing::Test {
protected:
    struct Hall {
        std::unique_ptr<test_support::CHallProgram> program;
        QString trace;
    };

    void SetUp() override {
        if (!test_support::CPrivateDisplay::Installed())
            GTEST_SKIP() << "needs Xvfb for a display of its own";
        if (QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            GTEST_SKIP() << "needs xdotool for the pointer and the keys";
        m_display.emplace();
        ASSERT_TRUE(m_display->IsRunning()) << m_display->Failure().toStdString();
        m_host = std::make_unique<CLobbyHost>(
            CLobbyHost::Setup{QStringLiteral(LOBBY_BIN), QStringLiteral(SERVER_BIN)});
        ASSERT_TRUE(m_host->Ready()) << m_host->Logs().toStdString();
    }

    void TearDown() override {
        if (HasFailure() && m_host) {
            std::cerr << m_host->Logs().toStdString();
            for (std::size_t i = 0; i < m_halls.size(); ++i)
                std::cerr << "--- hall " << i << '\n'
                          << QString::fromUtf8(m_halls[i].program->Hall().readAllStandardError())
                                 .toStdString()
                          << "--- its last block\n"
                          << Block(i).join(u'\n').toStdString() << "\n--- its program\n"
                          << m_halls[i].program->Output().toStdString() << '\n';
        }
        for (Hall& h : m_halls)
            h.program->Stop();
    }

    // A hall window against the lobby; its programs play on autopilot when
    // asked.
    std::size_t StartHall(bool autopilot) {
        const std::size_t n = m_halls.size();
        Hall hall;
        hall.trace = m_host->Path(u"hall%1.trace"_s.arg(n));
        test_support::CHallProgramSetup setup;
        setup.program = QStringLiteral(BILLIARDS_PROGRAM);
        setup.hall = QStringLiteral(HALL_WINDOW_BIN);
        setup.resourceDir = QStringLiteral(RESOURCE_DIR);
        setup.autopilot = autopilot;
        setup.hallArgs = {u"--lobby"_s, m_host->Address()};
        setup.env = {u"BILLIARDS_HALL_TRACE="_s + hall.trace};
        hall.program = std::make_unique<test_support::CHallProgram>(setup);
        EXPECT_TRUE(hall.program->Started());
        m_halls.push_back(std::move(hall));
        return n;
    }

    // The newest block of the hall's trace: what the window shows now.
    QStringList Block(std::size_t hall) const {
        QFile f(m_halls[hall].trace);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        const qsizetype end = lines.lastIndexOf(u"end"_s);
        if (end < 0)
            return {};
        qsizetype begin = end;
        while (begin > 0 && !lines[begin].startsWith(u"--- "_s))
            --begin;
        return lines.mid(begin, end - begin);
    }
    QString Line(std::size_t hall, const QString& key) const {
        for (const QString& l : Block(hall))
            if (l.startsWith(key + u' '))
                return l.mid(key.size() + 1);
        return {};
    }
    bool PhaseIs(std::size_t hall, const QString& phase) {
        return waitUntil([&] { return Line(hall, u"phase"_s) == phase; }, kStepMs);
    }
    // The place of the visible control whose accessible name matches; of
    // several (a page and its button may share a name), the smallest.
    std::optional<QRect> Control(std::size_t hall, const QRegularExpression& name) const {
        std::optional<QRect> found;
        for (const QString& l : Block(hall)) {
            if (!l.startsWith(u"control "_s))
                continue;
            const QStringList f = l.split(u' ');
            if (f.size() < 6 || !name.match(f.mid(5).join(u' ')).hasMatch())
                continue;
            const QRect r(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
            if (!found || r.width() * r.height() < found->width() * found->height())
                found = r;
        }
        return found;
    }
    // A click on the control's middle, or near its left end for a check box
    // (only its box and text take a click).
    bool Click(std::size_t hall, const QString& pattern, bool atLeft = false) {
        const QRegularExpression name(pattern);
        std::optional<QRect> at;
        if (!waitUntil([&] { return (at = Control(hall, name)).has_value(); }, kStepMs))
            return false;
        const QPoint point = atLeft ? QPoint(at->x() + 8, at->center().y()) : at->center();
        return xdotool({u"mousemove"_s, QString::number(point.x()), QString::number(point.y()),
                        u"click"_s, u"1"_s});
    }
    // Clicks into a field, empties it and types `text`.
    bool Type(std::size_t hall, const QString& field, const QString& text) {
        return Click(hall, u"^"_s + field + u"$"_s) &&
               xdotool({u"key"_s, u"ctrl+a"_s, u"BackSpace"_s}) &&
               (text.isEmpty() || xdotool({u"type"_s, u"--delay"_s, u"15"_s, text}));
    }
    bool SignIn(std::size_t hall, const QString& user, const QString& password) {
        return PhaseIs(hall, u"signedout"_s) && Type(hall, u"用户名"_s, user) &&
               Type(hall, u"密码"_s, password) && Click(hall, u"^登录$"_s);
    }
    // Another hall's or a program's window may lie over the hall for a
    // moment and take a click or a key: the player looks and does it again.
    bool SignUp(std::size_t hall, const QString& user, const QString& nick) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!PhaseIs(hall, u"signedout"_s))
                return false;
            if (!Control(hall, QRegularExpression(u"^昵称$"_s)) &&
                !Click(hall, u"^注册新账号$"_s, true))
                return false;
            if (Type(hall, u"用户名"_s, user) && Type(hall, u"密码"_s, user + u" password"_s) &&
                Type(hall, u"昵称"_s, nick) && Click(hall, u"^注册$"_s) &&
                PhaseIs(hall, u"lobby"_s))
                return true;
        }
        return false;
    }
    // Clicks a seat or a table until the hall has handed a table over.
    bool TakeTable(std::size_t hall, const QString& pattern) {
        for (int attempt = 0; attempt < 3; ++attempt)
            if (Click(hall, pattern) &&
                waitUntil([&] { return Line(hall, u"phase"_s) == u"table"_s; }, 10000))
                return true;
        return false;
    }
    // The own figures as the hall shows them: "level L score S wins W ...".
    QString Figures(std::size_t hall) const { return Line(hall, u"me"_s).section(u' ', 1); }
    int GamesShown(std::size_t hall) const {
        const QStringList f = Figures(hall).split(u' ');
        int games = 0;
        for (qsizetype i = 0; i + 1 < f.size(); ++i)
            if (f[i] == u"wins"_s || f[i] == u"losses"_s || f[i] == u"draws"_s)
                games += f[i + 1].toInt();
        return games;
    }

    // Whether one of the table servers logged `text` at least `times` times.
    bool ServerSaid(const QString& text, int times) const {
        for (const auto& [name, server] : m_host->Servers())
            if (server->Err().count(text) >= times)
                return true;
        return false;
    }

    // Declared first, gone last: every window has closed before its display.
    std::optional<test_support::CPrivateDisplay> m_display;
    std::unique_ptr<CLobbyHost> m_host;
    std::vector<Hall> m_halls;
};

TEST_F(HallWindowSystem, PlayersSitWithAClickPlayAndSeeTheirNewFigures) {
    // A sign-in the lobby refuses shows its reason on the sign-in page.
    const std::size_t ann = StartHall(true);
    ASSERT_TRUE(SignIn(ann, u"ann"_s, u"not a password"_s));
    ASSERT_TRUE(waitUntil([&] { return Line(ann, u"notice"_s) == u"用户名或密码错误"_s; }, kStepMs))
        << Block(ann).join(u'\n').toStdString();
    EXPECT_EQ(Line(ann, u"phase"_s), u"signedout"_s);

    ASSERT_TRUE(SignUp(ann, u"ann"_s, u"Ann"_s));
    ASSERT_TRUE(TakeTable(ann, u"^1 号桌 1 号座位 空$"_s)) << Block(ann).join(u'\n').toStdString();
    ASSERT_TRUE(waitUntil([&] { return m_halls[ann].program->ProgramPid() != 0; }, kStepMs));
    EXPECT_EQ(GamesShown(ann), 0);

    const std::size_t bob = StartHall(true);
    ASSERT_TRUE(SignUp(bob, u"bob"_s, u"Bob"_s));
    ASSERT_TRUE(TakeTable(bob, u"^1 号桌 2 号座位 空$"_s)) << Block(bob).join(u'\n').toStdString();

    // A third watches the game from the table's middle.
    const std::size_t cat = StartHall(false);
    ASSERT_TRUE(SignUp(cat, u"cat"_s, u"Cat"_s));
    ASSERT_TRUE(TakeTable(cat, u"^1 号桌 旁观"_s)) << Block(cat).join(u'\n').toStdString();
    ASSERT_TRUE(waitUntil([&] { return ServerSaid(u" logs in to desk "_s, 3); }, kStepMs));

    // The game ends; both halls show a game more in the figures.
    ASSERT_TRUE(waitUntil([&] { return GamesShown(ann) == 1 && GamesShown(bob) == 1; }, kGameMs))
        << Figures(ann).toStdString() << " / " << Figures(bob).toStdString();

    // Ann's table window closes: her hall stands up and is back in the lobby.
    const qint64 pid = m_halls[ann].program->ProgramPid();
    ASSERT_NE(pid, 0);
    ::kill(pid_t(pid), SIGTERM);
    ASSERT_TRUE(PhaseIs(ann, u"lobby"_s)) << Block(ann).join(u'\n').toStdString();
    EXPECT_EQ(GamesShown(ann), 1);
}

TEST_F(HallWindowSystem, TheBotButtonStartsAGameAgainstTheBot) {
    const std::size_t dan = StartHall(true);
    ASSERT_TRUE(SignUp(dan, u"dan"_s, u"Dan"_s));
    ASSERT_TRUE(TakeTable(dan, u"^和电脑对局$"_s)) << Block(dan).join(u'\n').toStdString();
    // The bot took the other seat, and the game is played.
    ASSERT_TRUE(waitUntil([&] { return ServerSaid(u"break"_s, 1); }, kGameMs));
    EXPECT_TRUE(m_host->Lobby().Err().contains(u"bot"_s));
}

} // namespace
