// The record a playing table keeps of its games: what it received, in order,
// read back from the file; the folder keeps only the newest records; a record
// that cannot be written never disturbs the game.
#include "billiards/recordstore/RecordStore.h"
#include "billiards/table/CGameRecorder.h"
#include "tests/billiards/table/TableFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <variant>

namespace table_testing {
namespace {

namespace gr = gamerecord;
using namespace protocol;

// Checks the game record a table writes while it plays. A scripted hand reaches the table through
// the fixture's Receive and the desk sink, and gamerecord's ReadFile parses the recorder's file
// back. The events must come out in arrival order with the fields they carried. The recorder is
// null for an empty folder or with the mode flag set, so the table tests open the table and then
// set a folder. Further tests show that each game gets its own file, that a folder that cannot be
// created leaves scoring and the UI untouched, and that the record store prunes all but the newest
// files while sparing the one being written.
SphereArray tagged(int tag) {
    SphereArray balls{};
    for (int i = 0; i < 16; ++i) {
        balls[std::size_t(i)].index = int16_t(i);
        // Ball i of tag t sits at x = 100000·t + i and y = 7000·i, so ball 5 of tag 3 is at
        // (300005, 35000). Snapshots with different tags differ in x for every ball, which lets
        // sameBalls tell which message a stored snapshot came from. The status stays zero.
        balls[std::size_t(i)].m_nX = 100000 * tag + i;
        balls[std::size_t(i)].m_nY = 7000 * i;
    }
    return balls;
}

// Ball by ball: the place and the status, as the desk reads them.
::testing::AssertionResult sameBalls(const desk::SphereRecords& a, const SphereArray& b) {
    // Walks the size of the record side and compares only x, y and status; the ball index is not
    // compared.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].m_nX != b[i].m_nX || a[i].m_nY != b[i].m_nY || a[i].m_nStatus != b[i].m_nStatus)
            return ::testing::AssertionFailure() << "ball " << i << " differs";
    return ::testing::AssertionSuccess();
}

class GameRecorderTest : public TableFixture {
public:
    // Each test gets a fresh folder that is removed with the fixture, so files from one test never
    // count in another.
    QTemporaryDir dir;

    // Parses the file the table's recorder names. EXPECT is used rather than ASSERT because
    // gtest's ASSERT macros only work in functions returning void. On a missing recorder or a
    // failed read an empty record is returned, so later size ASSERTs fail instead of the code
    // dereferencing an empty result.
    gr::GameRecord ReadBack() {
        const CGameRecorder* recorder = table->Recorder();
        EXPECT_NE(recorder, nullptr);
        if (!recorder)
            return {};
        // encodeName gives the path in the local 8-bit file-name encoding that a std::string path
        // needs.
        const gr::ReadResult read = gr::ReadFile(QFile::encodeName(recorder->File()).toStdString());
        EXPECT_TRUE(read.Ok()) << read.error;
        return read.Ok() ? *read.record : gr::GameRecord{};
    }

    // A break by the own seat (with its report), a shot by the other seat
    // that decides the groups and the rebuilt table naming them, a
    // placement, a time-out, the scores.
    void PlayOneHand() {
        // The rack opens the hand: tag 1 becomes the hand's rack and seat 0 its breaker.
        COneHand_Start_Server rack;
        rack.m_Sphere = tagged(1);
        rack.m_nSeatNo = 0;
        Receive(rack);
        CCrash_Begin_InStart begin;
        begin.m_nSeatNo = 0;
        begin.arc = 1234;
        begin.speed = 3000000;
        begin.z = -50000;
        begin.m_nStatus = desk::DeskStatus::BreakInFlight;
        Receive(begin);
        const SphereArray reported = tagged(2);
        JudgeRecord judge{};
        judge.m_nFirst_Gone = 3;
        judge.m_nNum_TouchDesk = 4;
        // The own desk's report of the break goes through the desk sink, not the socket; it
        // becomes the break shot's report, with firstPocketed 3 and cushionBalls 4.
        Desk().sink->EndOnStart(16, reported, judge);
        CCrash_End_InStart_Server breakVerdict;
        breakVerdict.m_Sphere = tagged(3);
        breakVerdict.m_nSeatNo = 1;
        breakVerdict.gan_num = 1;
        // The break verdict names no group seats; the groups are named by the rebuilt table
        // further on.
        breakVerdict.m_nSeatNo_Mono = 0xFFFF;
        breakVerdict.m_nSeatNo_Hua = 0xFFFF;
        breakVerdict.m_nStatus = desk::DeskStatus::Aiming;
        Receive(breakVerdict);
        CCrash_Begin_InPlay shot;
        shot.m_nSeatNo = 1;
        shot.arc = 99;
        shot.speed = 2000000;
        shot.m_nStatus = desk::DeskStatus::InFlight;
        // A shot by seat 1 has no sink call after it, so its recorded shot carries no report.
        Receive(shot);
        CCrash_End_InPlay_Server verdict;
        verdict.m_Sphere = tagged(4);
        verdict.m_nSeatNo = 0;
        verdict.gan_num = 2;
        // BallInHand, iserror 1 and gan_num 2 come back as the verdict's status, foul 1 and
        // chances 2.
        verdict.m_nStatus = desk::DeskStatus::BallInHand;
        verdict.iserror = 1;
        Receive(verdict);
        CRecover_Turn_OnPlay rebuilt;
        rebuilt.m_Sphere = tagged(5);
        rebuilt.m_nNext = 1;
        rebuilt.num = 2;
        // Seat 1 for solids and 0 for stripes land in the preceding shot's verdict as well as in
        // the rebuild event.
        rebuilt.m_nSeatNo_Mono = 1;
        rebuilt.m_nSeatNo_Hua = 0;
        Receive(rebuilt);
        CBall_Moved moved;
        moved.m_nSeatNo = 0;
        moved.x = 400000;
        moved.y = 300000;
        moved.m_nStatus = desk::DeskStatus::Aiming;
        Receive(moved);
        CGuo_InPlay_Server guo;
        // The time-out is recorded with placing false and nextSeat 1, taken from m_nSeatNo_Next.
        guo.m_nSeatNo = 0;
        guo.m_nSeatNo_Next = 1;
        guo.num = 2;
        Receive(guo);
        CScore_List_Server scores;
        // Winner 1 and seat 1's total of 105 are what the tests read back as the hand's scores.
        scores.m_nWinner = 1;
        scores.m_nScore[0] = -5;
        scores.m_nScore[1] = 5;
        scores.m_nTotalScore[1] = 105;
        scores.m_nWin[1] = 1;
        Receive(scores);
    }
};

TEST_F(GameRecorderTest, TheFileReadsBackWithWhatTheTableReceived) {
    Open();
    table->SetRecordsFolder(dir.path());
    PlayOneHand();
    const gr::GameRecord r = ReadBack();
    EXPECT_EQ(r.recorder, "program");
    EXPECT_EQ(r.ownSeat, 0);
    EXPECT_EQ(r.tableId, 3u);
    ASSERT_GE(r.persons.size(), 2u);
    EXPECT_EQ(r.persons[0].id, kMe);
    EXPECT_EQ(r.persons[0].nickName, gbk("我"));
    ASSERT_EQ(r.hands.size(), 1u);
    const gr::Hand& h = r.hands[0];
    EXPECT_EQ(h.breaker, 0);
    EXPECT_TRUE(sameBalls(h.rack, tagged(1)));
    // Exactly five events: break, other shot, rebuild, placement, time-out. The rack, the begin
    // messages and the scores are not events of their own.
    ASSERT_EQ(h.events.size(), 5u);

    const auto& brk = std::get<gr::Shot>(h.events[0]);
    EXPECT_TRUE(brk.isBreak);
    EXPECT_EQ(brk.shooter, 0);
    EXPECT_EQ(brk.strike.arc, 1234);
    EXPECT_EQ(brk.strike.z, -50000);
    EXPECT_EQ(brk.beginStatus, desk::DeskStatus::BreakInFlight);
    ASSERT_TRUE(brk.report.has_value());
    EXPECT_TRUE(sameBalls(brk.report->balls, tagged(2)));
    EXPECT_EQ(brk.report->firstPocketed, 3);
    EXPECT_EQ(brk.report->cushionBalls, 4);
    EXPECT_TRUE(sameBalls(brk.verdict.balls, tagged(3)));
    EXPECT_EQ(brk.verdict.nextSeat, 1);

    const auto& other = std::get<gr::Shot>(h.events[1]);
    EXPECT_FALSE(other.isBreak);
    EXPECT_EQ(other.shooter, 1);
    EXPECT_FALSE(other.report.has_value()); // the other seat's desk reported it
    EXPECT_TRUE(sameBalls(other.verdict.balls, tagged(4)));
    EXPECT_EQ(other.verdict.status, desk::DeskStatus::BallInHand);
    EXPECT_EQ(other.verdict.foul, 1);
    EXPECT_EQ(other.verdict.chances, 2);
    // The rebuilt table that followed named the groups it decided.
    EXPECT_EQ(other.verdict.solidsSeat, 1);
    EXPECT_EQ(other.verdict.stripesSeat, 0);

    const auto& rebuild = std::get<gr::Rebuild>(h.events[2]);
    EXPECT_TRUE(sameBalls(rebuild.balls, tagged(5)));
    EXPECT_EQ(rebuild.nextSeat, 1);
    const auto& placed = std::get<gr::Placement>(h.events[3]);
    EXPECT_EQ(placed.x, 400000);
    const auto& timeOut = std::get<gr::TimeOut>(h.events[4]);
    EXPECT_FALSE(timeOut.placing);
    EXPECT_EQ(timeOut.nextSeat, 1);

    ASSERT_TRUE(h.scores.has_value());
    EXPECT_EQ(h.winner, 1);
    EXPECT_EQ(h.scores->totalScore[1], 105);
}

// Each game is a file of its own: the second game at the same table leaves
// the first game's file as it was, and its own holds one hand.
TEST_F(GameRecorderTest, TheNextGameAtTheTableIsANewFile) {
    Open();
    table->SetRecordsFolder(dir.path());
    PlayOneHand();
    // The first file's bytes are saved so the test can show that the second game leaves them
    // unchanged.
    const QString first = table->Recorder()->File();
    QFile firstFile(first);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = firstFile.readAll();
    firstFile.close();

    PlayOneHand();
    const QString second = table->Recorder()->File();
    // Each game gets a new path, and ReadBack now reads the second file, which holds only its own
    // hand.
    EXPECT_NE(second, first);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(firstFile.readAll(), firstBytes);
    const gr::GameRecord r = ReadBack();
    ASSERT_EQ(r.hands.size(), 1u);
    EXPECT_EQ(r.hands[0].events.size(), 5u);
    ASSERT_GE(r.persons.size(), 2u);
    EXPECT_EQ(r.persons[0].id, kMe);
    // Both games' files count as kept records in the folder.
    EXPECT_EQ(billiards::records::KeptRecords(dir.path()).size(), 2);
}

// A program brought back in the middle of a game starts its record from the
// rebuilt table.
TEST_F(GameRecorderTest, ARecordBegunByARebuiltTableStartsThere) {
    Open();
    table->SetRecordsFolder(dir.path());
    CRecover_Moving m;
    // With no rack received, the rebuilt table becomes the hand's rack and its m_nNext, seat 1,
    // becomes the breaker.
    m.m_Sphere = tagged(8);
    m.m_nNext = 1;
    Receive(m);
    const gr::GameRecord r = ReadBack();
    ASSERT_EQ(r.hands.size(), 1u);
    EXPECT_TRUE(sameBalls(r.hands[0].rack, tagged(8)));
    EXPECT_EQ(r.hands[0].breaker, 1);
}

TEST_F(GameRecorderTest, AFolderThatCannotBeWrittenChangesNothingElse) {
    Open();
    // A plain file named blocker stops the folder blocker/records from being created, so the
    // recorder cannot write.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    table->SetRecordsFolder(dir.filePath(QStringLiteral("blocker/records")));
    PlayOneHand();
    // The recorder still exists and names a path, but no file was made there. The scores still
    // reach the table, and nothing is shown to the user.
    EXPECT_FALSE(QFileInfo::exists(table->Recorder()->File()));
    EXPECT_EQ(table->ScoreList()[1].m_nTotalScore, 105);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(GameRecorderTest, ReviewAndAnEmptyFolderKeepNoRecord) {
    Open();
    // An empty folder gives no recorder; with the mode flag set to 1 there is none even for a
    // usable folder.
    table->SetRecordsFolder(QString());
    EXPECT_EQ(table->Recorder(), nullptr);
    settings.m_bReviewMode = 1;
    table->SetRecordsFolder(dir.path());
    EXPECT_EQ(table->Recorder(), nullptr);
}

TEST(RecordStore, KeepsTheNewestRecordsAndTheOneBeingWritten) {
    QTemporaryDir dir;
    // Times start a day back and step 60 seconds per file, so made.back() is the newest and
    // made[0] the oldest.
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
    QStringList made;
    for (int i = 0; i < 53; ++i) {
        // All 53 calls pass the same time and table, so NewRecordPath must return a fresh name
        // each time; otherwise files would overwrite each other and the count would not reach 53.
        const QString path = billiards::records::NewRecordPath(dir.path(), 1700000000000, 4);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush(); // written now, not when it closes after its time is set
        f.setFileTime(base.addSecs(i * 60), QFileDevice::FileModificationTime);
        made << QFileInfo(path).absoluteFilePath();
    }
    // This file is not a record: KeptRecords must skip it and KeepNewest must not delete it.
    QFile other(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_TRUE(made[0].endsWith(QStringLiteral("game-20231114-221320-table4-1.bgrec")));

    const QStringList kept = billiards::records::KeptRecords(dir.path());
    ASSERT_EQ(kept.size(), 53);
    // Kept records come newest first.
    EXPECT_EQ(kept.front(), made.back());

    // Keeping 50 of 53 keeps made[3] to made[52], plus made[0] because it is named as the file
    // being written. made[1] and made[2] are deleted, the return value 2 is the count removed, and
    // 51 files remain.
    EXPECT_EQ(billiards::records::KeepNewest(dir.path(), 50, made[0]), 2);
    const QStringList left = billiards::records::KeptRecords(dir.path());
    EXPECT_EQ(left.size(), 51);
    EXPECT_TRUE(left.contains(made[0]));
    EXPECT_FALSE(left.contains(made[1]));
    EXPECT_FALSE(left.contains(made[2]));
    EXPECT_TRUE(QFileInfo::exists(other.fileName()));
}

} // namespace
} // namespace table_testing
