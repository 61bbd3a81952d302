// The record a table keeps with --records: every event in the order the
// desks saw it, with the values they were sent, and a record that the
// offline verifier passes. A record that cannot be written never stops the
// game.

#include "CTableFixture.h"
#include "game/gamerecord/GameRecord.h"
#include "game/protocol/TableCodes.h"
#include "game/referee/CEightBallReferee.h"
#include "tools/server/CTableRecorder.h"
#include "tools/verify/RecordVerifier.h"

#include <QTemporaryDir>
#include <filesystem>

namespace server::testing {
namespace {

using namespace protocol;
using Reach = TableTest::Reach;
namespace fs = std::filesystem;

class RecordsTest : public TableTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        config.recordsDir = m_dir.path();
    }

    // The table's only record file, read back.
    gamerecord::GameRecord ReadRecord() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(m_dir.path().toStdString()))
            files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u) << "one file, no temporary left";
        if (files.empty())
            return {};
        EXPECT_EQ(files[0].extension(), ".bgrec");
        EXPECT_EQ(files[0].filename().string().rfind("table4-", 0), 0u) << files[0];
        const gamerecord::ReadResult read = gamerecord::ReadFile(files[0]);
        EXPECT_TRUE(read.Ok()) << read.error;
        return read.record.value_or(gamerecord::GameRecord{});
    }

    void ExpectVerifies(const gamerecord::GameRecord& record) {
        desk::CShotEngine engine;
        const verify::Outcome out = verify::VerifyRecord(record, engine);
        for (const verify::Line& line : out.lines)
            EXPECT_FALSE(line.mismatch) << line.text;
    }

    QTemporaryDir m_dir;
};

template <class T> const T& eventAt(const gamerecord::Hand& hand, std::size_t i) {
    static const T none{};
    if (i >= hand.events.size() || !std::holds_alternative<T>(hand.events[i])) {
        ADD_FAILURE() << "event " << i << " is not of the expected kind";
        return none;
    }
    return std::get<T>(hand.events[i]);
}

TEST_F(RecordsTest, EveryEventAsTheDesksSawIt) {
    PlayTo(Reach::BallInHand, true);
    const CCrash_End_InStart_Server verdict = *b->Last<CCrash_End_InStart_Server>();
    // On top of ball 1: refused, and every desk rebuilds its table.
    CBall_Moved onABall;
    onABall.m_nSeatNo = 1;
    onABall.x = verdict.m_Sphere[1].m_nX;
    onABall.y = verdict.m_Sphere[1].m_nY;
    Send(*b, onABall);
    const CRecover_Moving shown = *b->Last<CRecover_Moving>();
    PlaceCueBall(1, verdict.m_Sphere);
    const CBall_Moved placed = *a->Last<CBall_Moved>();
    clock.Advance(config.limits.turnMs); // seat 1 lets his clock run out
    const CGuo_InPlay_Server timeOut = *a->Last<CGuo_InPlay_Server>();
    Send(*a, CExit_Game{}); // seat 0 leaves: the table ends

    const gamerecord::GameRecord record = ReadRecord();
    EXPECT_EQ(record.recorder, "server");
    EXPECT_EQ(record.tableId, kDesk);
    ASSERT_EQ(record.persons.size(), 3u);
    EXPECT_EQ(record.persons[0].id, kIdA);
    EXPECT_EQ(record.persons[2].id, kIdW);
    EXPECT_EQ(record.persons[2].status, 5) << "the watcher";
    ASSERT_EQ(record.hands.size(), 1u);
    const gamerecord::Hand& hand = record.hands[0];
    EXPECT_EQ(hand.breaker, 0);
    ASSERT_EQ(hand.events.size(), 4u);

    const auto& shot = eventAt<gamerecord::Shot>(hand, 0);
    EXPECT_TRUE(shot.isBreak);
    EXPECT_EQ(shot.shooter, 0);
    EXPECT_EQ(shot.strike.arc, kBreak.arc);
    EXPECT_EQ(shot.strike.speed, kBreak.speed);
    EXPECT_EQ(shot.beginStatus, desk::DeskStatus::BreakInFlight);
    ASSERT_TRUE(shot.report.has_value());
    EXPECT_TRUE(sameBalls(shot.verdict.balls, verdict.m_Sphere));
    EXPECT_EQ(shot.verdict.nextSeat, verdict.m_nSeatNo);
    EXPECT_EQ(shot.verdict.chances, verdict.gan_num);
    EXPECT_EQ(shot.verdict.status, verdict.m_nStatus);
    EXPECT_EQ(shot.verdict.foul, verdict.iserror);
    EXPECT_EQ(shot.verdict.solidsSeat, verdict.m_nSeatNo_Mono);
    EXPECT_EQ(shot.verdict.stripesSeat, verdict.m_nSeatNo_Hua);

    const auto& rebuild = eventAt<gamerecord::Rebuild>(hand, 1);
    EXPECT_TRUE(sameBalls(rebuild.balls, shown.m_Sphere));
    EXPECT_EQ(rebuild.nextSeat, shown.m_nNext);

    const auto& placement = eventAt<gamerecord::Placement>(hand, 2);
    EXPECT_EQ(placement.seat, 1);
    EXPECT_EQ(placement.x, placed.x);
    EXPECT_EQ(placement.y, placed.y);

    const auto& out = eventAt<gamerecord::TimeOut>(hand, 3);
    EXPECT_EQ(out.seat, timeOut.m_nSeatNo);
    EXPECT_FALSE(out.placing);
    EXPECT_EQ(out.nextSeat, timeOut.m_nSeatNo_Next);
    EXPECT_EQ(out.chances, timeOut.num);

    // Who leaves a running game loses it.
    EXPECT_EQ(hand.winner, 1);
    EXPECT_FALSE(hand.endReason.empty());
    ASSERT_TRUE(hand.scores.has_value());
    const CScore_List_Server scores = *a->Last<CScore_List_Server>();
    EXPECT_EQ(hand.scores->winner, scores.m_nWinner);
    EXPECT_EQ(hand.scores->totalScore[1], scores.m_nTotalScore[1]);

    // The break's report put the cue ball in a pocket the strike never sent
    // it to: the server let the possible report stand, the verifier names it,
    // and finds everything after it in order.
    desk::CShotEngine engine;
    const verify::Outcome checked = verify::VerifyRecord(record, engine);
    ASSERT_EQ(checked.mismatches, 1);
    const std::string expected =
        "hand 1 shot 1 (seat 0): MISMATCH: the cue ball of the report differs from the replay";
    for (const verify::Line& line : checked.lines) {
        if (line.mismatch) {
            EXPECT_EQ(line.text, expected);
        }
    }
}

// A shot nobody reported is judged from the replay, and recorded without a
// report; the verifier holds its verdict to the replay's bits.
TEST_F(RecordsTest, ASilentShotHasNoReport) {
    PlayTo(Reach::BreakFlight);
    clock.Advance(config.limits.flightMs);
    const gamerecord::GameRecord record = ReadRecord();
    ASSERT_EQ(record.hands.size(), 1u);
    const auto& shot = eventAt<gamerecord::Shot>(record.hands[0], 0);
    EXPECT_FALSE(shot.report.has_value());
    ExpectVerifies(record);
}

TEST_F(RecordsTest, AFailedWriteIsLoggedOnceAndTheGameGoesOn) {
    // A folder under a file cannot be written to.
    const QString file = m_dir.filePath(QStringLiteral("plain"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    config.recordsDir = file + QStringLiteral("/records");
    PlayTo(Reach::Aim);
    EXPECT_EQ(Table().CurrentStage(), CTable::Stage::Aim);
    EXPECT_TRUE(a->Has(msg::Crash_End_InStart_Server));
    int failures = 0;
    for (const QString& line : logLines)
        failures += line.contains(QLatin1String("record not written"));
    EXPECT_EQ(failures, 1) << "one line, not one per shot";
}

// Two tables of one desk started within the same second still write two
// files; the names sort by desk and time. Every game has a file.
TEST_F(RecordsTest, EveryRecordHasAFileOfItsOwn) {
    CTableRoster roster(kDesk);
    CTableRecorder first(config.recordsDir, kDesk);
    CTableRecorder second(config.recordsDir, kDesk);
    first.StartHand(roster, 0, desk::SphereRecords{});
    second.StartHand(roster, 1, desk::SphereRecords{});
    EXPECT_NE(first.File(), second.File());
    EXPECT_LT(first.File().filename(), second.File().filename());
    EXPECT_TRUE(fs::exists(first.File()) && fs::exists(second.File()));

    // A re-rack stays in its game's file; the next game has a file of its own.
    const fs::path game = first.File();
    first.EndHand(referee::kNoSeat, QStringLiteral("the black on the break"), std::nullopt);
    first.StartHand(roster, 1, desk::SphereRecords{});
    EXPECT_EQ(first.File(), game);
    first.EndHand(1, QStringLiteral("the black"), std::nullopt);
    first.StartHand(roster, 0, desk::SphereRecords{});
    EXPECT_NE(first.File(), game);
    const gamerecord::ReadResult reread = gamerecord::ReadFile(game);
    ASSERT_TRUE(reread.Ok()) << reread.error;
    EXPECT_EQ(reread.record->hands.size(), 2u);
    EXPECT_EQ(reread.record->hands.back().winner, 1);

    CTableRecorder off(QString(), kDesk); // without --records
    off.StartHand(roster, 0, desk::SphereRecords{});
    off.Add(gamerecord::TimeOut{});
    EXPECT_TRUE(off.File().empty());
    EXPECT_EQ(
        std::distance(fs::directory_iterator(m_dir.path().toStdString()), fs::directory_iterator()),
        3);
}

} // namespace
} // namespace server::testing
