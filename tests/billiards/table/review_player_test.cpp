// The review of a recorded game: the desk gets the live table's calls, and
// any way of reaching a position gives the position a straight replay gives.
#include "game/protocol/TableCodes.h"
#include "tests/billiards/table/ReviewFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace review_testing {
namespace {

// The position a straight replay (every shot watched to its end) reaches at
// `cursor`, on a table of its own.
DeskPosition straightReplayTo(Cursor cursor) {
    struct Replay : ReviewFixture {
        void TestBody() override {}
    } replay;
    replay.Open();
    while (replay.Where() != cursor && !replay.player->AtEnd())
        replay.Step();
    EXPECT_EQ(replay.Where(), cursor);
    return replay.Position();
}

const std::vector<Cursor>& everyCursor() {
    static const std::vector<Cursor> all = [] {
        std::vector<Cursor> out;
        const gr::GameRecord r = sampleGame();
        for (std::size_t h = 0; h < r.hands.size(); ++h)
            for (std::size_t s = 0; s <= r.hands[h].events.size(); ++s)
                out.emplace_back(h, s);
        return out;
    }();
    return all;
}

TEST_F(ReviewFixture, OpensOnTheFirstRackWithTheRecordsPlayers) {
    Open();
    EXPECT_EQ(Where(), (Cursor{0, 0}));
    EXPECT_EQ(Position().balls[1][0], 100000 * 1 + 1);
    EXPECT_EQ(Position().turnLoc, 0);
    ASSERT_NE(settings.m_Me, nullptr);
    EXPECT_EQ(settings.m_Me->id, 11u);
    EXPECT_EQ(listing.title, "第 1 局");
    ASSERT_EQ(listing.rows.size(), 7u);
    EXPECT_EQ(listing.current, -1);
    EXPECT_NE(listing.rows[0].find("安妮"), std::string::npos);
    EXPECT_NE(listing.rows[0].find("进 3"), std::string::npos);
    EXPECT_NE(listing.rows[1].find("犯规"), std::string::npos);
    EXPECT_NE(listing.rows[1].find("进 白"), std::string::npos);
    EXPECT_NE(listing.rows[4].find("超时"), std::string::npos);
    // Balls by the numbers on them: the black is the 8.
    EXPECT_NE(listing.rows[6].find("进 8"), std::string::npos) << listing.rows[6];
}

// The hall lists its viewer (and whoever it made up) at the seats: in review
// they watch, and the desk names the recorded players.
TEST_F(ReviewFixture, WhomTheHallSeatedWatchesTheRecordedPlayers) {
    TablePerson viewer;
    viewer.id = 1;
    viewer.seatno = 1;
    viewer.status = protocol::PersonState::AtSeat;
    platform::gbk::copyToField(viewer.nickname, platform::gbk::fromUtf8("看客"));
    settings.m_Me = settings.m_Persons.AddRecord(viewer);
    Open();
    ASSERT_EQ(settings.m_Me->id, 1u);
    EXPECT_EQ(settings.m_Me->status, protocol::PersonState::Watcher);
    EXPECT_EQ(settings.m_Me->seatno, 0); // the recording seat
    const auto& calls = Desk().calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetPersonInfo 0 安妮 0 0"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetPersonInfo 1 鲍勃 0 0"), calls.end());
}

// A shot goes as another player's shot went in the live game: the desk's
// status from the begin message, the strike animated, and the verdict only
// once the desk has shown it.
TEST_F(ReviewFixture, AShotIsAnimatedThenJudgedAsLive) {
    Open();
    Desk().calls.clear();
    player->Next();
    EXPECT_TRUE(player->Animating());
    EXPECT_EQ(Desk().calls,
              (std::vector<std::string>{"SetStatus 2", "StartCrash 0 2000 3000000 0 0 0"}));
    EXPECT_EQ(Where(), (Cursor{0, 0}));
    Desk().calls.clear();
    ShotShown();
    EXPECT_FALSE(player->Animating());
    EXPECT_EQ(Where(), (Cursor{0, 1}));
    ASSERT_FALSE(Desk().calls.empty());
    EXPECT_EQ(Desk().calls[0].rfind("EndCrashWithStatus 0 1 16 balls x0=200000", 0), 0u);
    EXPECT_EQ(listing.current, 0);
}

TEST_F(ReviewFixture, NextDuringAShotCutsItShortToItsVerdict) {
    Open();
    player->Next();
    player->Next();
    EXPECT_FALSE(player->Animating());
    EXPECT_EQ(Where(), (Cursor{0, 1}));
    EXPECT_EQ(Position(), straightReplayTo({0, 1}));
}

TEST_F(ReviewFixture, PreviousDuringAShotGoesBackToWhereItWasStruck) {
    Open();
    Step();
    player->Next();
    player->Previous();
    EXPECT_FALSE(player->Animating());
    EXPECT_EQ(Where(), (Cursor{0, 1}));
    EXPECT_EQ(Position(), straightReplayTo({0, 1}));
}

TEST_F(ReviewFixture, AStraightReplayEndsOnTheLastVerdict) {
    Open();
    while (!player->AtEnd())
        Step();
    EXPECT_EQ(Where(), (Cursor{1, 2}));
    EXPECT_EQ(Position().balls[5][0], 100000 * 9 + 5);
    EXPECT_EQ(Position().balls[1][2], 2);
    // The first hand's win stays on the desk's score.
    EXPECT_EQ(Position().scores, (std::array<int32_t, 2>{1, 0}));
}

// A whole position is reported once the desk has it, however it was
// reached, and before the scores are shown over it.
TEST_F(ReviewFixture, WholePositionsAreReportedBeforeTheScores) {
    Open();
    std::vector<std::pair<std::size_t, int32_t>> shown; // step, ball 1's x
    bool scoreListWhenShown = true;
    player->SetPositionShown([&](std::size_t step, const desk::SphereRecords& balls) {
        shown.emplace_back(step, balls[1].m_nX);
        scoreListWhenShown = Position().scoreList;
    });
    player->End();
    player->JumpTo(0, 7);
    player->JumpTo(0, 3); // the verdict's position, then the placement over it
    player->JumpTo(0, 6); // a rebuilt table
    Step();
    player->JumpTo(0, 0); // the rack is no recorded position
    EXPECT_EQ(shown, (std::vector<std::pair<std::size_t, int32_t>>{{2, 100000 * 9 + 1},
                                                                   {7, 100000 * 6 + 1},
                                                                   {2, 100000 * 3 + 1},
                                                                   {6, 100000 * 5 + 1},
                                                                   {7, 100000 * 6 + 1}}));
    EXPECT_FALSE(scoreListWhenShown);
}

// ...and under them the hand's last position, however it was reached: the
// desk clears its table for the next game with the scores.
TEST_F(ReviewFixture, TheEndOfAHandShowsItsScoresAsTheLiveTableDid) {
    Open();
    player->JumpTo(0, 6);
    Step();
    EXPECT_TRUE(Position().scoreList);
    EXPECT_EQ(Position().balls[1][0], 100000 * 6 + 1);
    EXPECT_EQ(Position().balls[desk::kBlackBall][2], 2);
    const DeskPosition stepped = Position();
    player->Home();
    player->JumpTo(0, 7);
    EXPECT_EQ(Position(), stepped);
    player->End();
    for (int back = 0; back < 3; ++back) // to the next hand's rack, then over it
        player->Previous();
    EXPECT_EQ(Where(), (Cursor{0, 7}));
    EXPECT_EQ(Position(), stepped);
    EXPECT_EQ(table->ScoreList()[0].m_nGameScore, 10);
    EXPECT_EQ(table->ScoreList()[1].m_nTotalScore, 90);
    EXPECT_EQ(platform::gbk::toUtf8(table->ScoreList()[1].m_szNickname), "鲍勃");
}

// Every position, reached by a jump, is the one a straight replay reaches.
TEST_F(ReviewFixture, EveryJumpMatchesTheStraightReplay) {
    Open();
    for (const Cursor& c : everyCursor()) {
        SCOPED_TRACE(testing::Message() << "hand " << c.first << " step " << c.second);
        player->JumpTo(c.first, c.second);
        EXPECT_EQ(Position(), straightReplayTo(c));
    }
}

// Sequences of moves: after each, the position equals the straight replay's
// at the same cursor.
TEST_F(ReviewFixture, SteppingBackAndForthMatchesTheStraightReplay) {
    enum Move { N, P, Home, End, Far };
    const std::vector<std::vector<Move>> sequences = {
        {N, N, N, P, P, N, N, N, N},        // into ball in hand and back out
        {End, P, P, P, P, N, N},            // back over the hand boundary
        {Far, P, P, N, P, N, N, N},         // around the rebuilt table
        {N, N, N, N, N, N, N, N, P, P, N},  // the scores and the next rack
        {End, Home, N, End, P, Home, P, N}, // the ends, and past them
    };
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        Open();
        for (std::size_t k = 0; k < sequences[i].size(); ++k) {
            switch (sequences[i][k]) {
            case N:
                Step();
                break;
            case P:
                player->Previous();
                break;
            case Home:
                player->Home();
                break;
            case End:
                player->End();
                break;
            case Far:
                player->JumpTo(0, 6);
                break;
            }
            SCOPED_TRACE(testing::Message() << "sequence " << i << " move " << k);
            EXPECT_EQ(Position(), straightReplayTo(Where()));
        }
    }
}

TEST_F(ReviewFixture, PlayingPausesBetweenStepsAtThePaceChosen) {
    Open();
    player->SetPace(2);
    EXPECT_EQ(Desk().calls.back(), "SetPace 2");
    player->SetPlaying(true);
    EXPECT_TRUE(player->Animating());
    EXPECT_TRUE(pauses.empty());
    ShotShown();
    EXPECT_EQ(pauses, std::vector<int>{CReviewPlayer::kPauseMs / 2});
    player->PauseOver();
    EXPECT_TRUE(player->Animating());
    player->SetPlaying(false);
    ShotShown();
    EXPECT_EQ(pauses.size(), 1u);
    player->PauseOver();
    EXPECT_EQ(Where(), (Cursor{0, 2}));
}

TEST_F(ReviewFixture, PlayingStopsAtTheEnd) {
    Open();
    player->JumpTo(1, 1);
    player->SetPlaying(true);
    ShotShown();
    EXPECT_TRUE(player->AtEnd());
    EXPECT_FALSE(player->Playing());
    player->SetPlaying(true);
    EXPECT_FALSE(player->Playing());
}

TEST_F(ReviewFixture, PacesOutsideTheSettingsAreClamped) {
    Open();
    for (auto [asked, got] : {std::pair{0, 1}, {3, 2}, {9, 4}, {-4, 1}}) {
        player->SetPace(asked);
        EXPECT_EQ(player->Pace(), got);
    }
}

TEST_F(ReviewFixture, ARecordWithoutHandsLeavesTheDeskEmpty) {
    gr::GameRecord empty = sampleGame();
    empty.hands.clear();
    Open(empty);
    player->Next();
    player->Previous();
    player->End();
    player->SetPlaying(true);
    EXPECT_FALSE(player->Playing());
    for (const std::string& call : Desk().calls)
        EXPECT_EQ(call.find("balls"), std::string::npos) << call;
}

// ---- loading through the table ---------------------------------------------------------

class ReviewLoading : public ReviewFixture {
public:
    QTemporaryDir dir;
    std::string Path(const char* name) {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }
};

TEST_F(ReviewLoading, TheTableShowsTheRecordTheReviewFileNameNames) {
    std::string error;
    ASSERT_TRUE(gr::WriteFile(Path("game.bgr"), sampleGame(), &error)) << error;
    settings.m_sReviewFileName = Path("game.bgr");
    OpenTable();
    ASSERT_TRUE(table->LoadReview());
    ASSERT_NE(table->Review(), nullptr);
    EXPECT_EQ(table->Review()->HandCount(), 2u);
    EXPECT_EQ(Position().balls[1][0], 100000 + 1);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ReviewLoading, ARecordThatCannotBeReadLeavesTheDeskEmptyAndSaysWhy) {
    const std::vector<std::pair<const char*, std::string>> files = {
        {"missing.bgr", ""},
        {"short.bgr", "BGR"},
        {"junk.bgr", std::string(4000, '\xff')},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        if (!bytes.empty()) {
            QFile f(QString::fromStdString(Path(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes.data(), qint64(bytes.size()));
        }
        ui.Clear();
        settings.m_sReviewFileName = Path(name);
        OpenTable();
        Desk().calls.clear();
        EXPECT_FALSE(table->LoadReview());
        EXPECT_EQ(table->Review(), nullptr);
        // Named, and open until the player closes it (which closes the table).
        ASSERT_EQ(ui.shown.size(), 1u);
        const std::string named = "end:无法打开录像: " + Path(name) + " (";
        EXPECT_EQ(ui.shown[0].rfind(named, 0), 0u) << ui.shown[0];
        EXPECT_GT(ui.shown[0].size(), named.size() + 8);
        EXPECT_TRUE(Desk().calls.empty());
    }
}

TEST_F(ReviewLoading, WithoutARecordNamedTheDeskStaysEmptyWithoutANotice) {
    OpenTable();
    Desk().calls.clear();
    EXPECT_FALSE(table->LoadReview());
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(Desk().calls.empty());
}

// A damaged record's texts reach the board as plain texts, however they are
// made: a cut is made at the field's end.
TEST(ReviewTexts, TheReadersReasonIsShownAsPlainPrintableText) {
    const std::string shown = platform::gbk::toUtf8(
        review::CannotOpen("/r/g.bgrec", "bad <b>file</b>\n\x01" + std::string(400, 'x')));
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_EQ(shown.find('\x01'), std::string::npos);
    EXPECT_LT(shown.size(), 280u);
}

// The file is named once, as plain characters, with its own name whole.
TEST(ReviewTexts, TheFileIsNamedAsPlainTextWithItsNameWhole) {
    const std::string deep = "/" + std::string(300, 'd') + "/录像\n\x1b[2J.bgrec";
    const struct {
        std::string file;
        std::string reason;
        std::string shown;
    } cases[] = {
        {"/home/u/game.bgrec", "cannot open /home/u/game.bgrec: No such file or directory",
         "无法打开录像: /home/u/game.bgrec (cannot open it: No such file or directory)"},
        {"/tmp/x.bgrec", "not a game record (bad magic)",
         "无法打开录像: /tmp/x.bgrec (not a game record (bad magic))"},
        {deep, "bad", "无法打开录像: …" + std::string(105, 'd') + "/录像??[2J.bgrec (bad)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::gbk::toUtf8(review::CannotOpen(c.file, c.reason)), c.shown);
}

} // namespace
} // namespace review_testing
