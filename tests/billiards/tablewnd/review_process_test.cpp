// A game seen again: a bot game recorded by the server and by the program at
// the table, then opened in review mode through billiards-hall --review,
// which ends on the live game's last verdict; a damaged record is named in a
// notice that stays until it is closed.
#include "game/gamerecord/GameRecord.h"
#include "billiards/recordstore/RecordStore.h"
#include "tests/billiards/tablewnd/CTableProcesses.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <variant>

namespace billiards::tablewnd::testing {
namespace {

using test_support::waitUntil;
namespace gr = gamerecord;

constexpr int kStartMs = 60000;

class ReviewProcesses : public CTableProcesses {
protected:
    void SetUp() override {
        // A short game: the shot limit decides it.
        m_nMaxShotsPerGame = 4;
        m_sRecordsDir = m_Dir.filePath(QStringLiteral("server-records"));
        CTableProcesses::SetUp();
    }

    static std::optional<gr::GameRecord> ReadOnly(const QString& folder) {
        const QStringList files = records::KeptRecords(folder);
        if (files.size() != 1)
            return std::nullopt;
        gr::ReadResult read = gr::ReadFile(QFile::encodeName(files[0]).toStdString());
        EXPECT_TRUE(read.Ok()) << read.error;
        return read.record;
    }

    // Each verdict's balls as "x,y,status" per ball.
    static std::vector<std::string> Verdicts(const gr::Hand& hand) {
        std::vector<std::string> out;
        for (const gr::Event& e : hand.events)
            if (const auto* shot = std::get_if<gr::Shot>(&e)) {
                std::string balls;
                for (const auto& b : shot->verdict.balls)
                    balls += std::to_string(b.m_nX) + "," + std::to_string(b.m_nY) + "," +
                             std::to_string(b.m_nStatus) + " ";
                out.push_back(balls);
            }
        return out;
    }

    static std::optional<QRect> ReviewBar(const Player& player) {
        return TracedRect(player, QStringLiteral("reviewbar"));
    }

    // Whether `painted` ("paint" for the desk, "window paint") was traced
    // after the last line matching `after`: what that line announced is on
    // the screen, ready for a screenshot.
    static bool PaintedAfter(const Player& player, const QRegularExpression& after,
                             const QString& painted = QStringLiteral("paint")) {
        const QStringList trace = Trace(player);
        qsizetype line = trace.size() - 1;
        while (line >= 0 && !after.match(trace[line]).hasMatch())
            --line;
        if (line < 0)
            return false;
        return std::any_of(trace.begin() + line + 1, trace.end(), [&](const QString& l) {
            return l.section(QLatin1Char(' '), 1) == painted;
        });
    }
};

TEST_F(ReviewProcesses, ARecordedBotGameReviewedEndsOnItsLastVerdict) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool to press the review bar";
    Player& live = StartPlayer(11, 0, 12, Role::Autopilot);
    // The bot leaves after the game: the autopilot's agreement to another
    // would start a second record in each folder while they are read.
    StartBot(12, 1, 1);
    ASSERT_TRUE(
        waitUntil([&] { return ServerLine(QStringLiteral("game 1 over")).has_value(); }, 240000))
        << Trace(live).join(u'\n').toStdString();

    // The server's record and the program's hold the same verdicts: the ones
    // the program received.
    const auto server = ReadOnly(m_sRecordsDir);
    ASSERT_TRUE(server.has_value());
    const QString programRecords = live.DataPath() + QStringLiteral("/billiards/records");
    std::optional<gr::GameRecord> program;
    ASSERT_TRUE(waitUntil(
        [&] {
            program = ReadOnly(programRecords);
            return program && !program->hands.empty() && program->hands[0].scores.has_value();
        },
        10000));
    ASSERT_FALSE(server->hands.empty());
    const std::vector<std::string> verdicts = Verdicts(server->hands[0]);
    ASSERT_FALSE(verdicts.empty());
    EXPECT_EQ(Verdicts(program->hands[0]), verdicts);
    EXPECT_EQ(program->recorder, "program");
    EXPECT_EQ(program->ownSeat, 0);
    live.Stop();

    Player& review = StartReview(records::KeptRecords(m_sRecordsDir).front());
    const std::size_t steps = server->hands[0].events.size();
    const QString opened = QStringLiteral("review 0 0 of %1").arg(steps);
    ASSERT_TRUE(waitUntil([&] { return TraceTime(review, opened).has_value(); }, kStartMs))
        << Trace(review).join(u'\n').toStdString();
    ASSERT_TRUE(waitUntil(
        [&] { return TraceTime(review, QStringLiteral("window paint")).has_value(); }, kStartMs));
    const QRegularExpression openedLine(QStringLiteral(" %1$").arg(opened));
    EXPECT_TRUE(waitUntil([&] { return PaintedAfter(review, openedLine); }, kStartMs))
        << Trace(review).join(u'\n').toStdString();
    Screenshot(QStringLiteral("review-start"));

    // "结尾" on the review bar; a click before the window takes input is
    // lost, so the player clicks again until the review is at its end.
    // The last verdict's position: every ball on the table or off it as
    // recorded, and in place to the desk's precision (a few millionths).
    const QRegularExpression last(QStringLiteral(" review shown %1 %2 apart 0 offset ([0-9]+)$")
                                      .arg(server->hands.size() - 1)
                                      .arg(server->hands.back().events.size()));
    const auto lastOffset = [&]() -> std::optional<int> {
        for (const QString& line : Trace(review))
            if (const auto m = last.match(line); m.hasMatch())
                return m.captured(1).toInt();
        return std::nullopt;
    };
    bool atEnd = false;
    for (int attempt = 0; attempt < 4 && !atEnd; ++attempt) {
        ASSERT_TRUE(waitUntil([&] { return ReviewBar(review).has_value(); }, 10000));
        const QRect bar = *ReviewBar(review);
        ASSERT_TRUE(ClickAt(bar.topLeft() + QPoint(10 + 4 * 52 + 26, bar.height() / 2)));
        atEnd = waitUntil([&] { return lastOffset().has_value(); }, 5000);
    }
    ASSERT_TRUE(atEnd) << last.pattern().toStdString() << "\n"
                       << Trace(review).join(u'\n').toStdString();
    EXPECT_LE(*lastOffset(), 8);
    EXPECT_TRUE(waitUntil([&] { return PaintedAfter(review, last); }, 10000))
        << Trace(review).join(u'\n').toStdString();
    Screenshot(QStringLiteral("review-end"));
}

TEST_F(ReviewProcesses, ADamagedRecordShowsWhyAndTheProgramStays) {
    QFile damaged(m_Dir.filePath(QStringLiteral("damaged.bgrec")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("BGRC") + QByteArray(300, '\x7f'));
    damaged.close();
    Player& review = StartReview(damaged.fileName());
    // Named, and open until closed: the notice that closes the table.
    const QRegularExpression notice(QStringLiteral("^\\d+ end 无法打开录像: %1 \\(.{8,}")
                                        .arg(QRegularExpression::escape(damaged.fileName())));
    ASSERT_TRUE(waitUntil([&] { return !Trace(review).filter(notice).isEmpty(); }, kStartMs))
        << Trace(review).join(u'\n').toStdString();
    EXPECT_TRUE(waitUntil(
        [&] { return PaintedAfter(review, notice, QStringLiteral("window paint")); }, kStartMs))
        << Trace(review).join(u'\n').toStdString();
    EXPECT_TRUE(Trace(review).filter(QRegularExpression(QStringLiteral(" review "))).isEmpty());
    // The program is still there behind its notice.
    EXPECT_TRUE(waitUntil([&] { return ProgramPid(review) > 0; }, 10000));
    Screenshot(QStringLiteral("review-damaged"));
}

} // namespace
} // namespace billiards::tablewnd::testing
