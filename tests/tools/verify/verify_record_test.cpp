// The server's records against the verifier: one game between two bots on
// loopback, recorded with --records, must give one readable file whose last
// hand has a winner and which billiards-verify passes; each change a forger
// could make to it must fail, naming the shot.

#include "game/gamerecord/GameRecord.h"
#include "desk/model/Balls.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/faults/CChildProcess.h"
#include "tools/verify/RecordVerifier.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;
using Child = faults::CChildProcess;
using gamerecord::GameRecord;

// Upper bound in milliseconds for every wait in this file: the server's first output line, both
// bots finishing, the server exiting after termination, and each verifier run.
constexpr int kTimeoutMs = 60000;

// Result of one verifier run; the tests below expect exit code 0 when all shots match, 1 on a
// mismatch and 2 when a file cannot be read.
struct VerifyRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts VERIFY_BIN with the given arguments and waits until it finishes; the checks are non-fatal
// EXPECTs, so a child that fails to start or times out still returns whatever exit code and output
// it has.
VerifyRun RunVerify(const QStringList& args) {
    Child verify(QStringLiteral(VERIFY_BIN), args);
    EXPECT_TRUE(verify.Started());
    EXPECT_TRUE(test_support::waitUntil([&] { return verify.Finished(); }, kTimeoutMs));
    return {verify.ExitCode(), verify.Out().toStdString(), verify.Err().toStdString()};
}

// Collects pointers to the Shot events of every hand, in hand order, and skips placements and
// other events; the pointers point into this record's vectors, so each copied record needs its own
// call.
std::vector<gamerecord::Shot*> Shots(GameRecord& record) {
    std::vector<gamerecord::Shot*> shots;
    for (gamerecord::Hand& hand : record.hands)
        for (gamerecord::Event& e : hand.events)
            if (auto* shot = std::get_if<gamerecord::Shot>(&e))
                shots.push_back(shot);
    return shots;
}

// One game is played once for the whole suite.
class ServerRecord : public ::testing::Test {
protected:
    // Plays the single game shared by every test: it writes a config, starts the server with
    // --records, runs two bots until they finish, stops the server and keeps the path of the one
    // record file in s_file; if an ASSERT fails here, s_file stays empty and SetUp reports it.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_dir->isValid());
        const QString config = s_dir->filePath(u"server.json"_s);
        {
            QFile file(config);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The limit only guards against a game the black never decides.
            file.write(R"({"maxShotsPerGame": 200, "seed": 77})");
        }
        const QString records = s_dir->filePath(u"records"_s);
        // Port 0 lets the system choose a port; the real address is read back from the server's
        // "listening host:port" line.
        Child server(QStringLiteral(SERVER_BIN),
                     {u"--port"_s, u"0"_s, u"--config"_s, config, u"--records"_s, records});
        ASSERT_TRUE(server.Started());
        // Waits for a whole first line, or for the server to exit; in the exit case the regex
        // below finds no match and the server's error output is printed.
        ASSERT_TRUE(test_support::waitUntil(
            [&] { return server.Out().contains(u'\n') || server.Finished(); }, kTimeoutMs));
        const auto match = QRegularExpression(u"listening ([\\d.]+:\\d+)"_s).match(server.Out());
        ASSERT_TRUE(match.hasMatch()) << server.Err().toStdString();
        // Each bot joins desk 5 with --games 1, so it exits after one game, which is what the wait
        // below relies on.
        const auto bot = [&](const char* id, const char* seat, const char* level) {
            return std::make_unique<Child>(
                QStringLiteral(BOT_BIN),
                QStringList{u"--server"_s, match.captured(1), u"--desk"_s, u"5"_s, u"--id"_s,
                            QLatin1String(id), u"--seat"_s, QLatin1String(seat), u"--level"_s,
                            QLatin1String(level), u"--games"_s, u"1"_s});
        };
        // Seat 0 gets id 301 and level 5, and seat 1 gets id 302 and level 2;
        // HoldsTheWholeGameAndVerifies expects persons[0] and persons[1] in this order.
        auto strong = bot("301", "0", "5");
        auto weak = bot("302", "1", "2");
        ASSERT_TRUE(strong->Started() && weak->Started());
        ASSERT_TRUE(test_support::waitUntil([&] { return strong->Finished() && weak->Finished(); },
                                            kTimeoutMs))
            << server.Err().toStdString();
        // The records folder is listed only after the server has exited, so the file count and
        // name checks see its final contents.
        server.Terminate();
        ASSERT_TRUE(test_support::waitUntil([&] { return server.Finished(); }, kTimeoutMs));

        const QStringList files = QDir(records).entryList({u"*.bgrec"_s}, QDir::Files);
        ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
        // The table number 5 in the name matches the --desk 5 given to both bots.
        ASSERT_TRUE(
            QRegularExpression(u"^table5-\\d{8}-\\d{6}-1\\.bgrec$"_s).match(files[0]).hasMatch())
            << files[0].toStdString();
        s_file = QDir(records).filePath(files[0]).toStdString();
        // Nothing but the record is left in the folder (no temporary file).
        ASSERT_EQ(QDir(records).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // Deleting the QTemporaryDir removes the config, the record and every file that Save writes.
    static void TearDownTestSuite() { s_dir.reset(); }

    // Each test reads the file again into its own m_record, so the changes made by one test never
    // reach another.
    void SetUp() override {
        ASSERT_FALSE(s_file.empty()) << "the recorded game is missing";
        const gamerecord::ReadResult read = gamerecord::ReadFile(s_file);
        ASSERT_TRUE(read.Ok()) << read.error;
        m_record = *read.record;
    }

    // The record written beside the original, for the program to read.
    std::string Save(const GameRecord& record, const char* name) const {
        const std::string path = s_dir->filePath(QLatin1String(name)).toStdString();
        std::string error;
        EXPECT_TRUE(gamerecord::WriteFile(path, record, &error)) << error;
        return path;
    }

    // Inline statics shared by all tests of the suite, set once by SetUpTestSuite.
    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::string s_file;
    GameRecord m_record;
};

TEST_F(ServerRecord, HoldsTheWholeGameAndVerifies) {
    EXPECT_EQ(m_record.recorder, "server");
    EXPECT_EQ(m_record.tableId, 5u);
    // A server record belongs to no seat; AProgramsRecordVerifiesToo sets 0 to turn it into a
    // program's record.
    EXPECT_EQ(m_record.ownSeat, -1);
    ASSERT_GE(m_record.persons.size(), 2u);
    EXPECT_EQ(m_record.persons[0].id, 301u);
    EXPECT_EQ(m_record.persons[1].id, 302u);
    ASSERT_FALSE(m_record.hands.empty());
    const gamerecord::Hand& last = m_record.hands.back();
    EXPECT_GE(last.winner, 0);
    EXPECT_FALSE(last.endReason.empty());
    ASSERT_TRUE(last.scores.has_value());
    EXPECT_EQ(last.scores->winner, static_cast<uint16_t>(last.winner));
    const auto shots = Shots(m_record);
    ASSERT_GT(shots.size(), 3u);
    EXPECT_TRUE(shots.front()->isBreak);
    // Shot times, counted from the start of the hand, must never go down; the first shot may be at
    // 0.
    uint32_t lastMs = 0;
    for (const gamerecord::Shot* shot : shots) {
        EXPECT_TRUE(shot->report.has_value()) << "a bot reports every shot it plays";
        EXPECT_GE(shot->msFromHandStart, lastMs);
        lastMs = shot->msFromHandStart;
    }

    const VerifyRun run = RunVerify({QString::fromStdString(s_file)});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Without --quiet the verifier prints one line per shot, beginning with hand 1 shot 1, then a
    // total that must equal the shot count read here.
    EXPECT_NE(run.out.find("hand 1 shot 1 (seat "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(std::to_string(shots.size()) + " shot(s), all match"), std::string::npos)
        << run.out;
    // With --quiet the ok lines are left out, but the exit code stays 0.
    const VerifyRun quiet = RunVerify({u"--quiet"_s, QString::fromStdString(s_file)});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out.find("shot 1 "), std::string::npos) << "quiet prints no ok lines";
}

// A record as a program keeps it: its own seat, no report of the other
// player's shots.
TEST_F(ServerRecord, AProgramsRecordVerifiesToo) {
    m_record.recorder = "program";
    m_record.ownSeat = 0;
    int dropped = 0;
    // Removes the report from each seat-1 shot, so the verifier must accept a shot that has a
    // verdict but no report.
    for (gamerecord::Shot* shot : Shots(m_record))
        if (shot->shooter != 0) {
            shot->report.reset();
            ++dropped;
        }
    // If no shot had been dropped, this test would only repeat the server-record check.
    ASSERT_GT(dropped, 0);
    desk::CShotEngine engine;
    const verify::Outcome out = verify::VerifyRecord(m_record, engine);
    EXPECT_TRUE(out.Ok()) << (out.lines.empty() ? "" : out.lines.front().text);
}

TEST_F(ServerRecord, EveryForgeryIsNamed) {
    std::vector<gamerecord::Shot*> shots = Shots(m_record);
    // For example, with 10 shots at is 5, so the forged shot is named "shot 6"; any record with
    // two or more shots gives an index past the break.
    const std::size_t at = shots.size() / 2; // a shot in play, not the break
    // Expected prefix of the verifier's mismatch line, for example "hand 1 shot 6 (seat 1):
    // MISMATCH: ".
    const std::string name = "hand " + std::to_string(1) + " shot " + std::to_string(at + 1) +
                             " (seat " + std::to_string(shots[at]->shooter) + "): MISMATCH: ";
    // The names count shots within one hand, which equals the index into Shots only while the
    // record has exactly one hand.
    ASSERT_EQ(m_record.hands.size(), 1u) << "the names below count shots in hand 1";
    struct Case {
        const char* name;
        std::function<void(gamerecord::Shot&)> forge;
        std::string message;
    };
    // Each case changes one field of the chosen shot, and its message is a fragment that the first
    // mismatch line must contain.
    const Case cases[] = {
        // Balls are named by the numbers on them: record 5 is the 6.
        {"a verdict ball moved", [](gamerecord::Shot& s) { s.verdict.balls[5].m_nX += 1000; },
         "ball 6 of the verdict differs from the report"},
        {"the verdict's cue ball moved",
         [](gamerecord::Shot& s) { s.verdict.balls[desk::kCueBall].m_nX += 1000; },
         "the cue ball of the verdict differs from the report"},
        {"a stronger strike", [](gamerecord::Shot& s) { s.strike.speed += 500; },
         "of the report differs from the replay"},
        {"a ball reported back on the table",
         [](gamerecord::Shot& s) {
             // A ball pocketed long before is reported on the table again.
             for (SphereRecord& r : s.report->balls)
                 if (r.m_nStatus == 1) {
                     // Status 1 is taken as pocketed here; turning it back to 0 puts the ball on
                     // the table again.
                     r.m_nStatus = 0;
                     return;
                 }
             // If the report has no ball with status 1, ball record 1 gets status 7 instead, so
             // the report is still changed.
             s.report->balls[1].m_nStatus = 7;
         },
         "the report is impossible"},
        {"the turn given away", [](gamerecord::Shot& s) { s.verdict.nextSeat ^= 1; },
         "the verdict hands the table to"},
        {"an extra chance", [](gamerecord::Shot& s) { s.verdict.chances += 1; },
         "chance(s), the rules"},
        {"a foul called", [](gamerecord::Shot& s) { s.verdict.foul ^= 1; }, "the verdict calls"},
        {"the groups swapped",
         [](gamerecord::Shot& s) { std::swap(s.verdict.solidsSeat, s.verdict.stripesSeat); },
         "the verdict gives the solids to"},
        {"the wrong shooter", [](gamerecord::Shot& s) { s.shooter ^= 1; }, "was to play"},
    };
    desk::CShotEngine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one forgery from adding to the next.
        GameRecord forged = m_record;
        gamerecord::Shot& shot = *Shots(forged)[at];
        if (std::string(c.name) == "the groups swapped" && shot.verdict.solidsSeat == 0xFFFF)
            continue; // still open: nothing to swap
        c.forge(shot);
        const verify::Outcome out = verify::VerifyRecord(forged, engine);
        ASSERT_FALSE(out.Ok());
        // Only the first line flagged as a mismatch is checked: it must name shot at+1 and contain
        // the case's message.
        const verify::Line* first = nullptr;
        for (const verify::Line& line : out.lines)
            if (line.mismatch) {
                first = &line;
                break;
            }
        ASSERT_NE(first, nullptr);
        const std::string shotName = "shot " + std::to_string(at + 1) + " (seat ";
        EXPECT_NE(first->text.find(shotName), std::string::npos) << first->text;
        EXPECT_NE(first->text.find(c.message), std::string::npos) << first->text;
    }

    // Through the program: exit 1 and the shot named.
    GameRecord forged = m_record;
    // The same forgery as the first case, this time run through the verify binary, which must exit
    // with 1.
    Shots(forged)[at]->verdict.balls[5].m_nX += 1000;
    const VerifyRun run = RunVerify({QString::fromStdString(Save(forged, "forged.bgrec"))});
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find(name + "ball 6 of the verdict differs from the report"),
              std::string::npos)
        << run.out;
    // The summary line must point at the first mismatch, using the same shot number.
    EXPECT_NE(run.out.find("the first at hand 1 shot " + std::to_string(at + 1)), std::string::npos)
        << run.out;
    GameRecord struck = m_record;
    // Changing the arc only requires the shot to be named, because the message checked is just the
    // prefix.
    Shots(struck)[at]->strike.arc += 3000;
    const VerifyRun strikeRun = RunVerify({QString::fromStdString(Save(struck, "struck.bgrec"))});
    EXPECT_EQ(strikeRun.exitCode, 1) << strikeRun.out;
    EXPECT_NE(strikeRun.out.find(name), std::string::npos) << strikeRun.out;
}

TEST_F(ServerRecord, AnUnreadableFileExitsWithTheReadersMessage) {
    const fs::path cut = s_dir->filePath(u"cut.bgrec"_s).toStdString();
    fs::copy_file(s_file, cut);
    // Cutting the copy to half its size makes it unreadable, and the reader's "truncated record"
    // message is expected.
    fs::resize_file(cut, fs::file_size(cut) / 2);
    // When several files are given, one unreadable file makes the exit code 2, yet the readable
    // file is still verified and reports "all match".
    const VerifyRun run = RunVerify({QString::fromStdString(s_file), QString::fromStdString(cut)});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(cut.string() + ": truncated record"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("all match"), std::string::npos) << "the readable file is still checked";

    // A path that does not exist also gives exit code 2, with a "cannot open" message on stderr.
    const VerifyRun missing = RunVerify({s_dir->filePath(u"absent.bgrec"_s)});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
}

} // namespace
