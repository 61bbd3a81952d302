// The practice table's host answering a desk made by the Bexlo plugin, as a
// player meets it: the start button racks, each shot's own result becomes
// the position, a pocketed cue ball gives ball in hand, a cleared table is
// racked again and a time-out hands the turn back.

#include "tools/desk-practice/CPracticeHost.h"

#include "desk/control/Prompts.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"
#include "tests/desk/control/CDeskHost.h"

#include <QCoreApplication>
#include <cstring>

namespace practice {
namespace {

using desk::DeskStatus::Aiming;
using desk::DeskStatus::BallInHand;
using desk::DeskStatus::BeforeGame;
using desk::DeskStatus::BreakAiming;
using desk::test::BallAt;
using desk::test::tableWith;

constexpr uint32_t kSeed = 3;

CPracticeHost::Settings settings() {
    CPracticeHost::Settings s;
    s.resourceDir = "/nowhere/res";
    s.seed = kSeed;
    s.name = "Ann";
    s.sound = false;
    return s;
}

class PracticeHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(host.desk, nullptr);
        m_practice = std::make_unique<CPracticeHost>(*host.desk, settings(), host.site);
        m_practice->Start();
    }
    // The host answers from the event loop, as a server's answer arrives.
    void Settle() { QCoreApplication::processEvents(); }
    void StartGame() {
        host.Press(420, 260);
        host.Release(420, 260);
        Settle();
    }
    CPracticeHost& Practice() { return *m_practice; }
    desk::control::DeskScene Scene() const { return host.Scene(); }

    platform::CManualTimerDriver timers;
    platform::CScopedMessageBoxHook boxes;
    desk::test::CDeskHost host{800, 600, false};
    std::unique_ptr<CPracticeHost> m_practice;
};

TEST_F(PracticeHostTest, TheStartButtonRacksForABreak) {
    EXPECT_EQ(Scene().status, BeforeGame);
    EXPECT_EQ(Scene().players[0].name, "Ann");
    StartGame();
    const auto s = Scene();
    EXPECT_EQ(s.status, BreakAiming);
    EXPECT_EQ(s.turnLoc, 0);
    EXPECT_TRUE(s.players[0].ready);
    EXPECT_EQ(Practice().Racks(), 1);
    const desk::SphereRecords rack = desk::standardRack(kSeed);
    for (int i = 0; i < desk::kBallCount; ++i) {
        SCOPED_TRACE(i);
        const auto k = static_cast<std::size_t>(i);
        EXPECT_TRUE(s.balls[k].shown);
        EXPECT_NEAR(s.balls[k].position.x, desk::fromInterface(rack[k].m_nX), 1e-5);
        EXPECT_NEAR(s.balls[k].position.y, desk::fromInterface(rack[k].m_nY), 1e-5);
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(PracticeHostTest, AShotIsPlacedFromTheShootersOwnResult) {
    StartGame();
    const desk::BallPosition foot = desk::footSpot();
    const QPoint apex = host.PixelAt(foot.x, foot.y);
    host.Move(apex.x(), apex.y());
    host.Press(apex.x(), apex.y());
    timers.Advance(800);
    host.Release(apex.x(), apex.y());
    host.WaitForShot();
    const desk::test::FiredEvent* end = host.sink.Last("End_OnStart");
    ASSERT_NE(end, nullptr);
    Settle();

    EXPECT_EQ(Practice().Shots(), 1);
    const auto s = Scene();
    const bool cueBallDown = end->records[desk::kCueBall].m_nStatus != desk::kOnTable;
    EXPECT_EQ(s.status, cueBallDown ? BallInHand : Aiming);
    for (int i = 0; i < desk::kBallCount; ++i) {
        SCOPED_TRACE(i);
        const auto k = static_cast<std::size_t>(i);
        if (end->records[k].m_nStatus != desk::kOnTable)
            continue;
        EXPECT_NEAR(s.balls[k].position.x, desk::fromInterface(end->records[k].m_nX), 1e-5);
        EXPECT_NEAR(s.balls[k].position.y, desk::fromInterface(end->records[k].m_nY), 1e-5);
    }
    EXPECT_EQ(s.turnLoc, 0);
}

TEST_F(PracticeHostTest, APocketedCueBallGivesBallInHand) {
    StartGame();
    const desk::SphereRecords after =
        tableWith(-10, 0, {{3, 5, 5}, {9, 12, -2}}, desk::kPocketedThisShot);
    Practice().EndOnPlay(16, after, JudgeRecord{});
    Settle();
    EXPECT_EQ(Scene().status, BallInHand);
    EXPECT_FALSE(Scene().balls[desk::kCueBall].shown);

    // The player puts the ball down behind the head string.
    host.Move(140, 250);
    host.Move(150, 240);
    host.Press(150, 240);
    host.Release(150, 240);
    Settle();
    const auto s = Scene();
    EXPECT_EQ(s.status, Aiming);
    EXPECT_TRUE(s.balls[desk::kCueBall].shown);
    const desk::WorldPoint placed = desk::CViewGeometry(800, 600).ScreenToWorld(150, 240);
    EXPECT_NEAR(s.balls[desk::kCueBall].position.x, placed.x, 1e-5);
    EXPECT_NEAR(s.balls[desk::kCueBall].position.y, placed.y, 1e-5);
    EXPECT_TRUE(s.cue.shown);
}

TEST_F(PracticeHostTest, AClearedTableIsRackedAgain) {
    StartGame();
    EXPECT_FALSE(tableCleared(desk::standardRack(kSeed)));
    const desk::SphereRecords cleared = tableWith(-10, 0);
    ASSERT_TRUE(tableCleared(cleared));
    Practice().EndOnPlay(16, cleared, JudgeRecord{});
    Settle();
    const auto s = Scene();
    EXPECT_EQ(Practice().Racks(), 2);
    EXPECT_EQ(Practice().Pocketed(), 15);
    EXPECT_EQ(s.players[0].score, 15);
    EXPECT_EQ(s.status, BreakAiming);
    EXPECT_TRUE(s.banner.shown);
    EXPECT_EQ(s.banner.text, rackedAgainPrompt());
    // On the screen at once, not only with the next move of the pointer.
    EXPECT_EQ(host.frames->last.banner.text, rackedAgainPrompt());
    for (int i = 0; i < desk::kBallCount; ++i)
        EXPECT_TRUE(s.balls[static_cast<std::size_t>(i)].shown) << i;
    // The next rack is another shuffle.
    const desk::SphereRecords first = desk::standardRack(kSeed);
    const desk::SphereRecords second = desk::standardRack(kSeed + 1);
    EXPECT_NE(std::memcmp(first.data(), second.data(), sizeof first), 0);
    for (int i = 0; i < desk::kObjectBallCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_NEAR(s.balls[k].position.x, desk::fromInterface(second[k].m_nX), 1e-5) << i;
    }
}

// Alone at the table nothing is timed: no clock, no hurry, no time-out.
TEST_F(PracticeHostTest, NoTurnClockWhenPractisingAlone) {
    StartGame();
    const std::string banner = Scene().banner.text;
    timers.Advance(120000);
    Settle();
    const auto s = Scene();
    EXPECT_EQ(host.sink.Count("Guo"), 0);
    EXPECT_EQ(s.clockSeconds, 0);
    EXPECT_EQ(s.turnLoc, 0);
    EXPECT_EQ(s.status, BreakAiming);
    EXPECT_TRUE(host.sounds->Played().empty());
    EXPECT_NE(s.banner.text, desk::control::prompts::gaveUp("Ann", "Ann", 1));
    // Still the player's turn: a shot is taken as ever.
    host.Press(400, 100);
    host.Release(400, 100);
    EXPECT_EQ(host.sink.Count("Begin_OnStart"), 1);
    host.WaitForShot();
}

// Alone at the table the desk shows one player: one row and no clock in the
// panel, and prompts that hand out no chances, whatever way the turn comes.
TEST_F(PracticeHostTest, APlayerAloneSeesOnePlayersView) {
    EXPECT_TRUE(Scene().solo);
    StartGame();
    const std::string play = desk::control::prompts::playShot("Ann");
    EXPECT_EQ(Scene().banner.text, play);

    const desk::SphereRecords fair = tableWith(-10, 0, {{3, 5, 5}, {9, 12, -2}});
    Practice().EndOnPlay(16, fair, JudgeRecord{});
    Settle();
    EXPECT_EQ(Scene().status, Aiming);
    EXPECT_EQ(Scene().banner.text, play);

    const desk::SphereRecords cueDown =
        tableWith(-10, 0, {{3, 5, 5}, {9, 12, -2}}, desk::kPocketedThisShot);
    Practice().EndOnPlay(16, cueDown, JudgeRecord{});
    Settle();
    host.Move(140, 250);
    host.Move(150, 240);
    host.Press(150, 240);
    host.Release(150, 240);
    Settle();
    EXPECT_EQ(Scene().status, Aiming);
    EXPECT_EQ(Scene().banner.text, play);
    EXPECT_TRUE(Scene().solo);
    EXPECT_EQ(host.frames->last.banner.text, play);
    EXPECT_TRUE(host.frames->last.solo);
}

// On a timed desk the host still hands a timed-out turn back.
TEST_F(PracticeHostTest, ATimeOutHandsTheTurnBack) {
    host.site->SetTimedTurns(true);
    StartGame();
    timers.Advance(30000);
    ASSERT_EQ(host.sink.Count("Guo"), 1);
    Settle();
    const auto s = Scene();
    EXPECT_EQ(s.turnLoc, 0);
    EXPECT_EQ(s.clockSeconds, 0);
    EXPECT_EQ(s.status, BreakAiming);
    EXPECT_TRUE(s.banner.shown);
}

// The aiming guide is the practice host's to give: off unless asked for,
// on and off again with a word in the banner.
TEST_F(PracticeHostTest, TheAimingGuideComesOnlyWhenAskedFor) {
    StartGame();
    EXPECT_FALSE(Scene().aimGuide.shown);
    Practice().SetGuide(true);
    EXPECT_TRUE(Practice().Guide());
    EXPECT_TRUE(Scene().aimGuide.shown);
    EXPECT_EQ(Scene().banner.text, guidePrompt(true));
    EXPECT_TRUE(host.frames->last.aimGuide.shown) << "drawn at once";
    EXPECT_EQ(host.frames->last.banner.text, guidePrompt(true));
    Practice().SetGuide(false);
    EXPECT_FALSE(Scene().aimGuide.shown);
    EXPECT_EQ(Scene().banner.text, guidePrompt(false));
}

TEST(PracticeHostGuide, OnFromTheStartWhenTheSettingsSaySo) {
    platform::CManualTimerDriver timers;
    platform::CScopedMessageBoxHook boxes;
    desk::test::CDeskHost host{800, 600, false};
    CPracticeHost::Settings s = settings();
    s.guide = true;
    CPracticeHost practice(*host.desk, s, host.site);
    practice.Start();
    host.Press(420, 260);
    host.Release(420, 260);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.Scene().status, BreakAiming);
    EXPECT_TRUE(host.Scene().aimGuide.shown);
}

// The table made again at another size keeps the game where it was: the
// balls, whose turn it is, ball in hand, and no clock.
TEST_F(PracticeHostTest, ResizingKeepsTheGameWhereItWas) {
    StartGame();
    Practice().EndOnPlay(16, tableWith(-10, 0, {{3, 5, 5}, {9, 12, -2}}), JudgeRecord{});
    Settle();
    ASSERT_EQ(Scene().status, Aiming);
    const auto before = Scene();

    ASSERT_TRUE(Practice().Resize(1024, 768));
    int16_t width = 0;
    int16_t height = 0;
    host.desk->GetTableSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    auto s = Scene();
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.status, Aiming);
    EXPECT_EQ(s.turnLoc, 0);
    EXPECT_EQ(s.clockSeconds, 0);
    EXPECT_EQ(s.players[0].name, "Ann");
    for (int i = 0; i < desk::kBallCount; ++i) {
        SCOPED_TRACE(i);
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(s.balls[k].shown, before.balls[k].shown);
        if (s.balls[k].shown) {
            EXPECT_NEAR(s.balls[k].position.x, before.balls[k].position.x, 1e-5);
            EXPECT_NEAR(s.balls[k].position.y, before.balls[k].position.y, 1e-5);
        }
    }
    timers.Advance(60000);
    EXPECT_EQ(host.sink.Count("Guo"), 0);

    // Ball in hand survives a new size, and the ball goes down where the
    // player puts it on the new one.
    Practice().EndOnPlay(16, tableWith(-10, 0, {{3, 5, 5}}, desk::kPocketedThisShot),
                          JudgeRecord{});
    Settle();
    ASSERT_EQ(Scene().status, BallInHand);
    ASSERT_TRUE(Practice().Resize(640, 480));
    EXPECT_EQ(Scene().status, BallInHand);
    EXPECT_FALSE(Scene().balls[desk::kCueBall].shown);
    host.Move(110, 230);
    host.Move(120, 240);
    host.Press(120, 240);
    host.Release(120, 240);
    Settle();
    const desk::WorldPoint placed = desk::CViewGeometry(640, 480).ScreenToWorld(120, 240);
    ASSERT_EQ(Scene().status, Aiming);
    ASSERT_TRUE(Practice().Resize(800, 600));
    s = Scene();
    EXPECT_EQ(s.status, Aiming);
    EXPECT_TRUE(s.balls[desk::kCueBall].shown);
    EXPECT_NEAR(s.balls[desk::kCueBall].position.x, placed.x, 1e-5);
    EXPECT_NEAR(s.balls[desk::kCueBall].position.y, placed.y, 1e-5);
}

TEST_F(PracticeHostTest, ResizingBeforeTheFirstRackKeepsTheStartButton) {
    ASSERT_TRUE(Practice().Resize(1024, 768));
    EXPECT_EQ(Scene().status, BeforeGame);
    host.Press(420 * 1024 / 800, 260 * 768 / 600);
    host.Release(420 * 1024 / 800, 260 * 768 / 600);
    Settle();
    EXPECT_EQ(Scene().status, BreakAiming);
    EXPECT_EQ(Practice().Racks(), 1);
}

// While a shot runs, or its result is on its way, the table keeps its size.
TEST_F(PracticeHostTest, NoNewSizeWhileAShotRuns) {
    StartGame();
    host.site->SetShotClock(std::make_shared<desk::test::CVirtualShotClock>());
    host.Press(400, 100);
    host.Release(400, 100);
    ASSERT_TRUE(host.site->IsShotRunning());
    EXPECT_FALSE(Practice().Resize(1024, 768));
    EXPECT_EQ(Practice().Width(), 800);
    host.WaitForShot();
    EXPECT_FALSE(Practice().Resize(1024, 768)) << "the result is not placed yet";
    Settle();
    EXPECT_TRUE(Practice().Resize(1024, 768));
    EXPECT_EQ(Scene().width, 1024);
}

// Records handed over with fewer than sixteen balls are not a position.
TEST_F(PracticeHostTest, AShortResultIsIgnored) {
    StartGame();
    const desk::SphereRecords after = tableWith(-10, 0, {{3, 5, 5}});
    Practice().EndOnPlay(3, desk::SphereRecordSpan(after.data(), 3), JudgeRecord{});
    Settle();
    EXPECT_EQ(Practice().Shots(), 0);
    EXPECT_EQ(Scene().status, BreakAiming);
}

} // namespace
} // namespace practice
