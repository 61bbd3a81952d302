// The IDesk methods through a control made by the registry: what each one
// shows, whose turn it gives, and what it refuses.
#include "CDeskHost.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/Gbk.h"
#include "platform/timers/CWindowTimers.h"

#include <QImage>
#include <gtest/gtest.h>

namespace desk::test {
namespace {

using control::DeskScene;
using sound::Effect;

using DeskMethodsTest = DeskFixture;

void expectStartOrientation(const Rotation& r) {
    for (std::size_t k = 0; k < r.size(); ++k)
        EXPECT_NEAR(r[k], startOrientation()[k], 1e-6) << k;
}

// The host here is built without the fixture, so the table is only sized by the InitTable call
// below; until then GetTableSize must report zero for both sides.
TEST(DeskTableSize, ZeroBeforeInitTableThenTheSizeGiven) {
    platform::CManualTimerDriver timers;
    CDeskHost host(800, 600, false);
    // Both outputs start at -1, so a zero read afterwards proves GetTableSize wrote them rather
    // than left them alone.
    int16_t w = -1;
    int16_t h = -1;
    host.desk->GetTableSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // A null resource directory is passed, which is why the frame sink's directory stays empty
    // below.
    host.desk->InitTable(nullptr, 0, 624, 468, 0);
    host.desk->GetTableSize(&w, &h);
    EXPECT_EQ(w, 624);
    EXPECT_EQ(h, 468);
    // Null output pointers are accepted; the call simply has nowhere to write.
    host.desk->GetTableSize(nullptr, nullptr);
    // The frames the desk draws take their width from the table size given to InitTable.
    EXPECT_EQ(host.frames->width, 624);
    EXPECT_TRUE(host.frames->resourceDir.empty()); // no directory was set
}

// Only GetTableSize and SetSubtype are meant for a desk without a table, but
// a host calling anything else too early must not bring the program down.
TEST(DeskTableSize, EveryMethodBeforeInitTableIsHarmless) {
    // Manual timers let Advance below fire any timer that one of these early calls might have
    // started.
    platform::CManualTimerDriver timers;
    // The hook collects message boxes instead of showing them, so a call that complains cannot
    // block the test.
    platform::CScopedMessageBoxHook boxes;
    CDeskHost host(800, 600, false);
    IDesk& d = *host.desk;
    const SphereRecords recs = standardRack(1);
    const CScoreListItem items[2]{};
    PersonInfo info{"Ann", 1, 1};
    // Every IDesk method in turn, with arguments a real game could send, before any table exists.
    d.CrashLoop();
    d.StartDeal(0);
    d.StartGame();
    d.StartOneHand(0, 16, recs);
    d.SetStatus(DeskStatus::Aiming);
    d.TurnCue(0, 1000);
    d.StartCrash(1, 0, 500, 0, 0, 0);
    d.EndCrash(0, 1, 16, recs, 0);
    d.EndCrashWithStatus(0, 1, 16, recs, 0, DeskStatus::Aiming);
    d.SetMyColor(1);
    d.BallMoving(0, 0, 0, 0);
    d.BallMoved(0, 0, 0, 0);
    d.GuoInPlay(0, 1, 1);
    d.GuoInMoving(0, 1, 1);
    d.SetScoreItem(0, 2, items);
    d.StartChoice(0);
    d.SetChance(0, 2);
    d.ExitChoice();
    d.SetPersonInfo(0, &info);
    d.SetScore(0, 1, 1, 2);
    d.LButtonUp();
    d.StartOneHandInRecover(0, 16, recs);
    // The pointer gets a press, drag and release too, as a shot attempt would.
    host.Press(500, 300);
    host.Move(510, 300);
    host.Release(510, 300);
    // A full minute: far past the banner's five seconds and any turn clock.
    timers.Advance(60000);
    // No frame was ever drawn and no shot began, so none of the calls above reached the scene.
    EXPECT_EQ(host.frames->frames, 0);
    EXPECT_EQ(host.sink.Count("Begin_OnPlay"), 0);
    int16_t w = -1;
    d.GetTableSize(&w, nullptr);
    EXPECT_EQ(w, 0);
}

TEST_F(DeskMethodsTest, StartGameClearsTheTableForTheStartButton) {
    Rack(0);
    desk.SetMyColor(0);
    desk.StartDeal(0);
    desk.StartDeal(1);
    // The frame count is taken first to show StartGame draws exactly one frame.
    const int before = host.frames->frames;
    desk.StartGame();
    const DeskScene s = Scene();
    EXPECT_EQ(host.frames->frames, before + 1);
    EXPECT_EQ(s.status, DeskStatus::BeforeGame);
    for (const auto& ball : s.balls)
        EXPECT_FALSE(ball.shown);
    EXPECT_FALSE(s.cue.shown);
    // The group chosen by SetMyColor above is dropped back to -1, meaning no group.
    EXPECT_EQ(s.myGroup, -1);
    EXPECT_FALSE(s.players[0].ready);
    EXPECT_FALSE(s.players[1].ready);
}

TEST_F(DeskMethodsTest, StartDealMarksOneSeatReady) {
    desk.StartDeal(1);
    EXPECT_TRUE(Scene().players[1].ready);
    EXPECT_FALSE(Scene().players[0].ready);
    const int before = host.frames->frames;
    // Seats 2 and -1 are outside the two seats, so neither marks anyone ready and no frame is
    // drawn.
    desk.StartDeal(2);
    desk.StartDeal(-1);
    EXPECT_EQ(host.frames->frames, before);
}

TEST_F(DeskMethodsTest, StartOneHandDealsTheRackToTheBreaker) {
    const SphereRecords records = standardRack(3);
    Rack(0, DeskStatus::BreakAiming, records);
    const DeskScene s = Scene();
    for (int i = 0; i < kBallCount; ++i) {
        SCOPED_TRACE(i);
        const auto& ball = s.balls[static_cast<std::size_t>(i)];
        EXPECT_TRUE(ball.shown);
        // Positions are compared at single precision, the precision fromInterface gives the
        // record's coordinate.
        EXPECT_FLOAT_EQ(static_cast<float>(ball.position.x),
                        fromInterface(records[static_cast<std::size_t>(i)].m_nX));
        // Every ball takes the start orientation, whatever rotation the rack record carried.
        expectStartOrientation(ball.rotation);
    }
    EXPECT_EQ(s.players[0].chances, 1);
    EXPECT_EQ(s.players[1].chances, 0);
    EXPECT_TRUE(s.banner.shown);
    EXPECT_EQ(s.banner.text, gbk("请Ann开始击球"));
    EXPECT_TRUE(s.cue.shown);
    EXPECT_EQ(s.cue.ballPoint, s.balls[kCueBall].position);
    EXPECT_TRUE(s.aimLine.shown);
    EXPECT_TRUE(s.arrow.shown);
    // The clock waits for StartChoice.
    EXPECT_EQ(s.turnLoc, -1);
    // Only the banner's five-second timer is running; the turn clock is not counted here.
    EXPECT_EQ(timers.ActiveCount(), 1); // the banner's
}

TEST_F(DeskMethodsTest, StartOneHandForTheOtherSeatOrWithBallInHand) {
    Rack(1);
    // With seat 1 to play, the local desk draws no aim line, while the chance still goes to seat
    // 1.
    EXPECT_FALSE(Scene().aimLine.shown);
    EXPECT_EQ(Scene().players[1].chances, 1);
    EXPECT_EQ(Scene().players[0].chances, 0);
    Rack(1, DeskStatus::BallInHand);
    EXPECT_EQ(Scene().banner.text, gbk("请Bob开始摆放白球"));
    // A cue ball pocketed in the last shot is not drawn.
    Rack(0, DeskStatus::Aiming, tableWith(0, 0, {}, kPocketedThisShot));
    EXPECT_FALSE(Scene().balls[kCueBall].shown);
}

// The three chances set before StartOneHandInRecover survive it, where a plain rack gives the
// breaker one.
TEST_F(DeskMethodsTest, RecoveredRackKeepsChancesAndTakesTheStartOrientation) {
    SphereRecords records = standardRack(5);
    records[4].rotation[0] = 0; // whatever was sent, the start orientation is taken
    desk.SetChance(0, 3);
    desk.StartOneHandInRecover(0, 16, records);
    EXPECT_EQ(Scene().players[0].chances, 3);
    expectStartOrientation(Scene().balls[4].rotation);
}

TEST_F(DeskMethodsTest, ScoreListGoesAwayWithTheFrameAfterTheNextRack) {
    CScoreListItem items[2]{};
    std::snprintf(items[0].m_szNickname, sizeof items[0].m_szNickname, "Ann");
    items[0].m_nGameScore = 1;
    items[1].m_nWins = 7;
    // Showing the list needs no rack; it is shown at once.
    desk.SetScoreItem(0, 2, items);
    ASSERT_TRUE(Scene().scoreList.shown);
    Rack(0);
    EXPECT_TRUE(host.frames->last.scoreList.shown); // the rack's own frame still has it
    EXPECT_FALSE(Scene().scoreList.shown);
}

TEST_F(DeskMethodsTest, SetScoreItemEndsTheGame) {
    Rack(0);
    CScoreListItem items[2]{};
    std::snprintf(items[0].m_szNickname, sizeof items[0].m_szNickname, "Ann");
    items[0].m_nTotalScore = 12;
    // The second nickname fills its whole buffer with no terminator, so the desk must bound the
    // copy itself.
    std::memset(items[1].m_szNickname, 'x', sizeof items[1].m_szNickname); // no terminator
    desk.SetScoreItem(1, 2, items);
    const DeskScene s = Scene();
    EXPECT_TRUE(s.scoreList.shown);
    ASSERT_EQ(s.scoreList.rowCount, 2);
    EXPECT_STREQ(s.scoreList.rows[0].m_szNickname, "Ann");
    EXPECT_EQ(s.scoreList.rows[0].m_nTotalScore, 12);
    // The copy keeps 31 characters, one fewer than the buffer holds, and ends the string itself.
    EXPECT_EQ(std::string(s.scoreList.rows[1].m_szNickname), std::string(31, 'x'));
    EXPECT_EQ(s.players[1].score, 6);
    EXPECT_EQ(s.players[0].score, 3);
    // Ending the game plays GameOver and no other effect.
    EXPECT_EQ(host.sounds->Played(), std::vector<Effect>{Effect::GameOver});
    // Every ball is drawn at the origin, resting at its own radius above the cloth.
    for (const auto& ball : s.balls) {
        EXPECT_TRUE(ball.shown);
        EXPECT_EQ(ball.position, (Vec3{0, 0, kBallRadius}));
    }
}

// The list says who won in words and knows the local side's row by its
// name, whichever seat the host lists first; a watcher is never "you".
TEST_F(DeskMethodsTest, ScoreListSaysWhoWonAndWhichRowIsOwn) {
    // Each case sets the watch style, the winning seat and the two listed names, and gives the
    // verdict expected and the row taken as the local side's, -1 where no single row matches.
    struct Case {
        const char* what;
        bool watching;
        int16_t winloc;
        const char* rows[2];
        const char* verdict; // UTF-8, empty for no line
        int ownRow;
    };
    const Case cases[] = {
        {"own win", false, 0, {"Ann", "Bob"}, "本局您获胜", 0},
        {"own win, own seat listed second", false, 0, {"Bob", "Ann"}, "本局您获胜", 1},
        {"other wins", false, 1, {"Ann", "Bob"}, "本局Bob获胜", 0},
        {"watcher, watched seat wins", true, 0, {"Bob", "Ann"}, "本局Ann获胜", 1},
        {"watcher, other seat wins", true, 1, {"Ann", "Bob"}, "本局Bob获胜", 0},
        {"no winner", false, 2, {"Ann", "Bob"}, "", 0},
        {"both rows carry the own name", false, 0, {"Ann", "Ann"}, "本局您获胜", -1},
        {"own name in no row", false, 1, {"Cy", "Bob"}, "本局Bob获胜", -1},
    };
    // All cases run on the same desk; each SetScoreItem replaces the list left by the previous
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk.SetWatchStyle(c.watching ? 1 : 0);
        CScoreListItem items[2]{};
        for (std::size_t n = 0; n < 2; ++n)
            std::snprintf(items[n].m_szNickname, sizeof items[n].m_szNickname, "%s", c.rows[n]);
        // A winloc of 2 names no seat, so that case expects an empty verdict line.
        desk.SetScoreItem(c.winloc, 2, items);
        EXPECT_EQ(Scene().scoreList.verdict, gbk(c.verdict));
        EXPECT_EQ(Scene().scoreList.ownRow, c.ownRow);
    }
}

// The list has two rows: more items than that, or fewer than announced,
// are never read past.
TEST_F(DeskMethodsTest, SetScoreItemCopiesOnlyWhatTheListHolds) {
    // Only the third item is nonzero, so a read past the second one would show up.
    CScoreListItem items[3]{};
    items[2].m_nGameScore = 99;
    struct Case {
        int count;
        std::size_t given;
        int rows;
    };
    // Rows are the smallest of the announced count, the items given and two, and never below zero:
    // 3/3 gives 2, 5/2 gives 2, 2/1 gives 1, -1 or an empty span gives 0.
    for (const Case& c :
         {Case{3, 3, 2}, Case{5, 2, 2}, Case{2, 1, 1}, Case{-1, 2, 0}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.count);
        desk.SetScoreItem(0, c.count, std::span<const CScoreListItem>(items, c.given));
        EXPECT_EQ(Scene().scoreList.rowCount, c.rows);
        // The list is shown even when it holds no rows.
        EXPECT_TRUE(Scene().scoreList.shown);
    }
    desk.SetScoreItem(0, 2, std::span<const CScoreListItem>());
    EXPECT_EQ(Scene().scoreList.rowCount, 0);
}

// One shot's end: the seat whose turn it becomes, the new status, the cue ball's record status,
// whether the cue and the aim aids should show, and the prompt expected.
struct AfterShotCase {
    int16_t loc;
    int16_t status;
    int16_t cueStatus;
    bool cue;
    bool aids;
    const char* prompt;
};

TEST_F(DeskMethodsTest, EndCrashShowsTheVerdictToEachSide) {
    // Aim aids show only for the local seat 0 aiming with its cue ball on the table; for seat 1
    // the cue alone is drawn, even with the cue ball pocketed.
    for (const AfterShotCase& c : {
             AfterShotCase{0, DeskStatus::Aiming, kOnTable, true, true,
                           "请Ann开始击球,获得2次机会"},
             AfterShotCase{0, DeskStatus::BallInHand, kOnTable, false, false, "请Ann开始摆放白球"},
             AfterShotCase{0, DeskStatus::Aiming, kPocketedThisShot, false, false,
                           "请Ann开始击球,获得2次机会"},
             AfterShotCase{1, DeskStatus::Aiming, kOnTable, true, false,
                           "请Bob开始击球,获得2次机会"},
             AfterShotCase{1, DeskStatus::BallInHand, kOnTable, false, false, "请Bob开始摆放白球"},
             AfterShotCase{1, DeskStatus::Aiming, kPocketedThisShot, true, false,
                           "请Bob开始击球,获得2次机会"},
         }) {
        SCOPED_TRACE(testing::Message() << c.loc << "/" << c.status << "/" << c.cueStatus);
        // A fresh rack each case keeps one case's state from leaking into the next.
        Rack(0, DeskStatus::Aiming);
        const SphereRecords after = tableWith(3, 4, {{2, -5, 6}}, c.cueStatus);
        desk.EndCrashWithStatus(c.loc, 2, 16, after, 0, c.status);
        const DeskScene s = Scene();
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.cue.shown, c.cue);
        EXPECT_EQ(s.aimLine.shown, c.aids);
        EXPECT_EQ(s.arrow.shown, c.aids);
        EXPECT_EQ(s.balls[kCueBall].shown, c.cueStatus != kPocketedThisShot);
        // The position is expected after a round trip through interface units, which is exactly
        // what the record carries.
        EXPECT_EQ(s.balls[2].position.x, fromInterface(toInterface(-5)));
        EXPECT_EQ(s.banner.text, gbk(c.prompt));
        EXPECT_EQ(s.players[c.loc].chances, 2);
        EXPECT_EQ(s.players[1 - c.loc].chances, 0);
        EXPECT_EQ(s.turnLoc, c.loc);
        EXPECT_EQ(s.power, 0);
        // Power returns to zero and the spin mark to pixel (715, 516) after every shot's end.
        EXPECT_EQ(s.spinMark, (control::PixelPoint{715, 516}));
    }
}

// The shot that decides the game comes back with no input for anybody and no
// chances: the table shows the balls where they stopped and asks nobody to
// play, for the shooter's side and the other's alike.
TEST_F(DeskMethodsTest, TheShotThatEndsTheRackAsksNobodyToPlay) {
    // Both shooters are tried: the result must not depend on whose shot ended the rack.
    for (const int16_t loc : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(loc);
        Rack(0, DeskStatus::Aiming);
        desk.SetStatus(DeskStatus::Aiming);
        ASSERT_TRUE(Scene().banner.shown);
        desk.EndCrashWithStatus(loc, 0, 16, tableWith(3, 4, {{2, -5, 6}}), 0, DeskStatus::NoInput);
        const DeskScene s = Scene();
        // On failure the stray banner text is printed, converted from GBK.
        EXPECT_FALSE(s.banner.shown) << platform::gbk::toUnicode(s.banner.text).toStdString();
        EXPECT_EQ(s.turnLoc, -1);
        EXPECT_FALSE(s.cue.shown);
        EXPECT_FALSE(s.aimLine.shown);
        EXPECT_TRUE(s.balls[kCueBall].shown);
        EXPECT_EQ(s.balls[2].position.x, fromInterface(toInterface(-5)));
        EXPECT_EQ(s.players[0].chances, 0);
        EXPECT_EQ(s.players[1].chances, 0);
        // No timer survives: neither the banner's nor a turn clock.
        EXPECT_EQ(timers.ActiveCount(), 0);
    }
}

TEST_F(DeskMethodsTest, BallInHandWinsOverTheFoulPrompt) {
    Rack(0, DeskStatus::Aiming);
    // The foul flag is 1, yet the placing prompt is shown rather than the foul prompt.
    desk.EndCrashWithStatus(0, 2, 16, tableWith(3, 4), 1, DeskStatus::BallInHand);
    EXPECT_EQ(Scene().banner.text, gbk("请Ann开始摆放白球"));
    EXPECT_FALSE(Scene().cue.shown);
}

TEST_F(DeskMethodsTest, FoulPromptNamesTheOtherSeatAsTheFouler) {
    Rack(0, DeskStatus::Aiming);
    desk.SetStatus(DeskStatus::Aiming);
    // EndCrash without a status, a foul, and the turn passing to seat 1: the prompt names seat 0
    // as the one who fouled.
    desk.EndCrash(1, 2, 16, tableWith(3, 4), 1);
    EXPECT_EQ(Scene().banner.text, gbk("Ann犯规,Bob开始击球,获得2次机会"));
}

TEST_F(DeskMethodsTest, TransmittedOrientationsAreKeptAfterAShot) {
    Rack(0, DeskStatus::Aiming);
    SphereRecords after = tableWith(3, 4, {{2, -5, 6}});
    // A rotation unlike the start orientation, so keeping it cannot be mistaken for a reset.
    const Rotation quarter{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    after[2] = makeSphereRecord(2, -5, 6, kOnTable, quarter);
    desk.EndCrashWithStatus(0, 1, 16, after, 0, DeskStatus::Aiming);
    const Rotation r = Scene().balls[2].rotation;
    EXPECT_NEAR(r[1], -1, 1e-6);
    EXPECT_NEAR(r[4], 1, 1e-6);
}

// A record address that is null or too short for sixteen balls is refused:
// nothing is read and nothing changes.
TEST_F(DeskMethodsTest, ShortOrMissingBallArraysAreRefused) {
    Rack(0, DeskStatus::Aiming);
    const DeskScene before = Scene();
    const int frames = host.frames->frames;
    const SphereRecords other = tableWith(1, 1);
    // Fifteen records, one short of the sixteen balls the desk needs.
    const SphereRecordSpan shortArray(other.data(), 15);
    desk.StartOneHand(1, 16, shortArray);
    desk.StartOneHandInRecover(1, 16, SphereRecordSpan());
    desk.EndCrash(1, 2, 16, shortArray, 0);
    desk.EndCrashWithStatus(1, 2, 16, SphereRecordSpan(), 0, DeskStatus::BallInHand);
    const DeskScene after = Scene();
    // Not one of the four calls drew a frame.
    EXPECT_EQ(host.frames->frames, frames);
    EXPECT_EQ(after.status, before.status);
    EXPECT_EQ(after.balls[kCueBall].position, before.balls[kCueBall].position);
    EXPECT_EQ(after.players[1].chances, 0);
    EXPECT_EQ(after.banner.text, before.banner.text);
}

// Seats other than 0 and 1 exist on no desk: nothing outside the two player
// entries is ever written or read for them.
TEST_F(DeskMethodsTest, LocsOutsideTheTwoSeatsTouchNoPlayerEntry) {
    Rack(0, DeskStatus::Aiming);
    const auto players = Scene().players;
    PersonInfo eve{"Eve", 9, 9};
    // Seats just past the two, negative ones and both ends of the int16 range.
    for (int16_t loc : {int16_t(2), int16_t(-1), int16_t(32767), int16_t(-32768)}) {
        SCOPED_TRACE(loc);
        desk.SetPersonInfo(loc, &eve);
        desk.SetChance(loc, 4);
        // Both seat arguments are out of range here.
        desk.SetScore(loc, 8, loc, 8);
        desk.SetScoreItem(loc, 0, {});
        desk.GuoInPlay(loc, loc, 3);
        desk.GuoInMoving(loc, loc, 3);
        desk.StartOneHand(loc, 16, standardRack(2));
        desk.EndCrashWithStatus(loc, 2, 16, standardRack(2), 1, DeskStatus::Aiming);
        desk.BallMoved(loc, 0, 0, 0);
        const DeskScene s = Scene();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(s.players[i].name, players[i].name);
            EXPECT_EQ(s.players[i].score, players[i].score);
        }
        // None of the calls gave a turn, not even the rack or the shot's end.
        EXPECT_EQ(s.turnLoc, -1);
    }
    // A null person record is ignored and the name stays.
    desk.SetPersonInfo(0, nullptr);
    EXPECT_EQ(Scene().players[0].name, "Ann");
}

TEST_F(DeskMethodsTest, ATurnForAnUnknownSeatStopsTheClockAndSaysSo) {
    Rack(0, DeskStatus::Aiming);
    desk.StartChoice(0);
    // Three seconds let the clock count, so its reset to zero below can be seen.
    timers.Advance(3000);
    desk.StartChoice(2);
    // Exactly one message box, naming the bad seat.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("loc=2"));
    EXPECT_EQ(Scene().turnLoc, -1);
    EXPECT_EQ(Scene().clockSeconds, 0);
    // With the clock stopped, a minute passes and no timeout Guo is sent.
    timers.Advance(60000);
    EXPECT_EQ(host.sink.Count("Guo"), 0);
    desk.EndCrash(-3, 1, 16, standardRack(1), 0);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("loc=-3"));
}

TEST_F(DeskMethodsTest, SetScoreKeepsSixteenBits) {
    desk.SetScore(0, 70000, 1, -2);
    // 70000 does not fit in sixteen bits: 70000 − 65536 = 4464 is what remains.
    EXPECT_EQ(Scene().players[0].score, 4464);
    EXPECT_EQ(Scene().players[1].score, -2);
}

TEST_F(DeskMethodsTest, SetMyColorTellsTheGroup) {
    desk.SetMyColor(1);
    EXPECT_EQ(Scene().myGroup, 1);
    // Group 1's prompt names the striped balls and group 0's the solids.
    EXPECT_EQ(Scene().banner.text, gbk("本局您的目标是花球"));
    desk.SetMyColor(0);
    EXPECT_EQ(Scene().myGroup, 0);
    EXPECT_EQ(Scene().banner.text, gbk("本局您的目标是单色球"));
}

TEST_F(DeskMethodsTest, TurnCueFollowsTheOtherPlayer) {
    Rack(1, DeskStatus::Aiming);
    // The angle comes in millionths of a radian: -1570796 is -1.570796, about straight up or down.
    desk.TurnCue(1, -1570796);
    const DeskScene s = Scene();
    EXPECT_TRUE(s.cue.shown);
    EXPECT_FLOAT_EQ(static_cast<float>(s.cue.angle), -1.570796f);
    EXPECT_EQ(s.cue.ballPoint, s.balls[kCueBall].position);
    // The cue follows the other player, but no aim line is drawn for their turn.
    EXPECT_FALSE(s.aimLine.shown);
    desk.TurnCue(0, 0);
    EXPECT_TRUE(Scene().arrow.shown);
}

TEST_F(DeskMethodsTest, BallMovingThenBallMovedPlaceTheOtherPlayersCueBall) {
    Rack(0, DeskStatus::Aiming);
    desk.SetStatus(DeskStatus::BallInHand);
    desk.EndCrash(1, 1, 16, tableWith(10, 4), 1);
    // Coordinates in millionths: -20000000 is -20 in world units; the cue ball shows while being
    // placed, with cue and aids hidden.
    desk.BallMoving(1, -20000000, 3500000, 0);
    DeskScene s = Scene();
    EXPECT_TRUE(s.balls[kCueBall].shown);
    EXPECT_TRUE(s.balls[kCueBall].placedByHand);
    EXPECT_FLOAT_EQ(static_cast<float>(s.balls[kCueBall].position.x), -20.0f);
    EXPECT_FALSE(s.cue.shown);
    EXPECT_FALSE(s.aimLine.shown);
    EXPECT_FALSE(s.arrow.shown);

    // Five seconds on the clock, so the reset when the ball is placed can be seen.
    timers.Advance(5000);
    desk.SetStatus(DeskStatus::Aiming);
    desk.BallMoved(1, -21000000, 3000000, 0);
    s = Scene();
    EXPECT_FLOAT_EQ(static_cast<float>(s.balls[kCueBall].position.x), -21.0f);
    EXPECT_EQ(s.balls[kCueBall].status, kOnTable);
    EXPECT_TRUE(s.cue.shown);
    EXPECT_EQ(s.cue.ballPoint, s.balls[kCueBall].position);
    // Placing the ball restarts the turn with the one chance given by the shot's end.
    EXPECT_EQ(s.banner.text, gbk("请Bob开始击球,获得1次机会"));
    EXPECT_EQ(s.turnLoc, 1);
    EXPECT_EQ(s.clockSeconds, 0);
}

TEST_F(DeskMethodsTest, GiveUpAndTimeOutHandTheTurnOn) {
    Rack(0, DeskStatus::Aiming);
    desk.StartChoice(0);
    // GuoInPlay hands the turn from seat 0 to seat 1 with two chances; GuoInMoving below does the
    // same for a timeout.
    desk.GuoInPlay(0, 1, 2);
    DeskScene s = Scene();
    EXPECT_EQ(s.banner.text, gbk("Ann放弃击球,Bob获得2次机会"));
    EXPECT_EQ(s.players[1].chances, 2);
    EXPECT_EQ(s.players[0].chances, 0);
    EXPECT_EQ(s.turnLoc, 1);
    EXPECT_FALSE(s.aimLine.shown);
    desk.GuoInMoving(1, 0, 1);
    s = Scene();
    EXPECT_EQ(s.banner.text, gbk("Bob超时,Ann获得1次机会"));
    EXPECT_EQ(s.turnLoc, 0);
    // Giving up and timing out play the same effect, once each.
    EXPECT_EQ(host.sounds->Played(), (std::vector<Effect>{Effect::GiveUp, Effect::GiveUp}));
}

TEST_F(DeskMethodsTest, StartChoiceWithBallInHandHidesTheCueBall) {
    Rack(0, DeskStatus::BallInHand);
    desk.StartChoice(0);
    const DeskScene s = Scene();
    EXPECT_FALSE(s.cue.shown);
    EXPECT_FALSE(s.aimLine.shown);
    EXPECT_FALSE(s.balls[kCueBall].shown);
    EXPECT_EQ(s.turnLoc, 0);
}

TEST_F(DeskMethodsTest, BannerHidesAfterFiveSecondsCountedFromTheLastPrompt) {
    Rack(0);
    timers.Advance(4000);
    // Any new prompt restarts the five seconds, so at eight seconds in the banner is still up.
    desk.SetMyColor(0); // a new prompt restarts the five seconds
    timers.Advance(4000);
    EXPECT_TRUE(Scene().banner.shown);
    const int frames = host.frames->frames;
    timers.Advance(1000);
    // Five seconds after the last prompt the banner goes, in one new frame.
    EXPECT_FALSE(Scene().banner.shown);
    EXPECT_EQ(host.frames->frames, frames + 1);
}

TEST_F(DeskMethodsTest, SettingsReachTheScene) {
    EXPECT_EQ(host.frames->resourceDir, "/nowhere/res");
    // A null directory leaves the one the fixture set.
    desk.SetResourceDir(nullptr); // ignored
    desk.PutBackColor(0x123456);
    EXPECT_EQ(desk.GetBackColor(), 0x123456u);
    desk.SetSubtype(2);
    EXPECT_EQ(Scene().subtype, 2);
    int frames = host.frames->frames;
    desk.SetDeskStyle(0);
    // Setting the style the desk already has draws no frame.
    EXPECT_EQ(host.frames->frames, frames); // unchanged: no frame
    desk.SetDeskStyle(3);
    EXPECT_EQ(host.frames->frames, frames + 1);
    EXPECT_EQ(Scene().deskStyle, 3);

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    desk.SetBkImageInBitmap(20, 10, picture);
    // The picture is taken at the size asked for, 20 by 10, not its own 40 by 30.
    EXPECT_EQ(Scene().background.size(), QSize(20, 10));
    // A null image clears the background.
    desk.SetBkImageInBitmap(20, 10, QImage());
    EXPECT_TRUE(Scene().background.isNull());

    desk.SetSound(0);
    EXPECT_FALSE(host.sounds->IsEnabled());
    desk.SetSound(2);
    // Only 1 turns sound on; 2 leaves it off just as 0 does.
    EXPECT_FALSE(host.sounds->IsEnabled());
    desk.SetSound(1);
    EXPECT_TRUE(host.sounds->IsEnabled());
    // Sounds are loaded once, when sound is first turned on.
    EXPECT_EQ(host.sounds->LoadCount(), 1);
}

} // namespace
} // namespace desk::test
