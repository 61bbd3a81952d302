// The local player's mouse on a desk made by the registry: aiming and its
// reports, the spin selector, the power bar, charging, placing the cue ball
// by hand, the start button and the turn clock.
#include "CDeskHost.h"
#include "desk/model/CViewGeometry.h"
#include "desk/model/CuePlacement.h"
#include "desk/model/Units.h"

#include <QSize>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>

namespace desk::test {
namespace {

using control::DeskScene;
using sound::Effect;

// The cue ball at the window centre, one object ball on the table.
class DeskInputTest : public DeskFixture {
protected:
    static constexpr int kCueX = 400;
    static constexpr int kCueY = 300;

    void Aim(int16_t status = DeskStatus::Aiming) {
        Rack(0, status, tableWith(0, 0, {{4, 10, 5}}));
        desk.StartChoice(0);
        host.sink.clear();
    }
    WorldPoint WorldAt(int px, int py) const { return CViewGeometry().ScreenToWorld(px, py); }
    void Charge(int ms) {
        host.Press(kCueX, 100);
        timers.Advance(ms);
    }
};

TEST_F(DeskInputTest, PointerStraightAboveTheCueBallReportsTheTurn) {
    ASSERT_EQ(CViewGeometry().WorldToScreen(0, 0).x, 400.0);
    Aim(DeskStatus::BreakAiming);
    host.Move(kCueX, 100);
    ASSERT_EQ(host.sink.Names(), std::vector<std::string>{"Turn_OnStart"});
    EXPECT_EQ(host.sink.events[0].args, std::vector<int64_t>{-4712389});
    const DeskScene s = Scene();
    EXPECT_TRUE(s.cue.shown);
    EXPECT_FLOAT_EQ(static_cast<float>(s.cue.angle), -4.712389f);
    EXPECT_TRUE(s.aimLine.shown);
    EXPECT_NEAR(s.aimLine.to.y, WorldAt(kCueX, 100).y, 1e-9);
}

TEST_F(DeskInputTest, TheOtherDesksHearOfTheCueOnlyPastThirtyDegrees) {
    Aim();
    auto at = [](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        // Short of the console under the table, which never aims.
        return QPoint(kCueX + static_cast<int>(std::lround(150 * std::cos(a))),
                      kCueY + static_cast<int>(std::lround(150 * std::sin(a))));
    };
    host.Move(at(0).x(), at(0).y());
    host.Move(at(29).x(), at(29).y());
    EXPECT_EQ(host.sink.Count("Turn_OnPlay"), 0);
    host.Move(at(31).x(), at(31).y());
    ASSERT_EQ(host.sink.Names(), std::vector<std::string>{"Turn_OnPlay"});
    const double reported = -std::atan2(at(31).y() - 300.0, at(31).x() - 400.0) * 1e6;
    EXPECT_NEAR(static_cast<double>(host.sink.events[0].args[0]), reported, 2);
    // Measured from the last report now: 31° → 59° is 28°.
    host.Move(at(59).x(), at(59).y());
    EXPECT_EQ(host.sink.Count("Turn_OnPlay"), 1);
    host.Move(at(62).x(), at(62).y());
    EXPECT_EQ(host.sink.Count("Turn_OnPlay"), 2);
}

TEST_F(DeskInputTest, AimingAidMarksTheBallUnderThePointer) {
    Aim();
    desk.SetMyColor(1); // ball 4 (the 5) is not ours
    const QPoint near = host.PixelAt(10 - 1.5, 5);
    host.Move(near.x(), near.y());
    DeskScene s = Scene();
    EXPECT_EQ(s.targetBall, 4);
    EXPECT_FALSE(s.targetLegal);
    EXPECT_TRUE(s.arrow.shown);
    EXPECT_NEAR(s.arrow.ball.x, 10, 1e-5);
    EXPECT_GT(s.arrow.tip.x, 55); // 50 beyond the ball, away from the pointer
    const QPoint onIt = host.PixelAt(10, 5);
    host.Move(onIt.x(), onIt.y());
    EXPECT_FALSE(Scene().arrow.shown);
    host.Move(kCueX, 100);
    EXPECT_EQ(Scene().targetBall, -1);
}

TEST_F(DeskInputTest, NoInputOnAWatchingDeskOrForTheOtherTurn) {
    Aim();
    desk.StartChoice(1);
    host.Move(kCueX, 100);
    Charge(500);
    host.Release(kCueX, 100);
    EXPECT_TRUE(host.sink.events.empty());

    desk.StartChoice(0);
    desk.SetWatchStyle(1);
    host.Move(kCueX, 100);
    Charge(500);
    host.Release(kCueX, 100);
    desk.SetStatus(DeskStatus::BeforeGame);
    host.Press(420, 260);
    EXPECT_TRUE(host.sink.events.empty());
}

TEST_F(DeskInputTest, NoInputStatusStopsTheMouseWithoutHidingAnything) {
    Aim();
    const DeskScene before = Scene();
    desk.SetStatus(DeskStatus::NoInput);
    host.Move(kCueX, 100);
    Charge(1000);
    host.Release(kCueX, 100);
    host.Press(700, 500); // the spin selector too
    EXPECT_TRUE(host.sink.events.empty());
    const DeskScene after = Scene();
    EXPECT_TRUE(after.cue.shown);
    EXPECT_EQ(after.aimLine.shown, before.aimLine.shown);
    EXPECT_EQ(after.cue.angle, before.cue.angle);
    EXPECT_EQ(after.power, 0);
}

TEST_F(DeskInputTest, SpinSelectorSetsTheTipOffsetSentWithTheShot) {
    Aim();
    host.Press(730, 495 + 23);
    host.Release(730, 495 + 23);
    EXPECT_EQ(Scene().spinMark, (control::PixelPoint{726, 514}));
    EXPECT_TRUE(host.sink.events.empty());
    Charge(0);
    host.Release(kCueX, 100);
    ASSERT_NE(host.sink.Last("Begin_OnPlay"), nullptr);
    EXPECT_EQ(host.sink.Last("Begin_OnPlay")->args[4], -75000);
}

TEST_F(DeskInputTest, ReleaseOverTheSpinSelectorKeepsCharging) {
    Aim();
    Charge(150);
    host.Move(710, 510);
    host.Release(710, 510);
    EXPECT_EQ(host.sink.Count("StartCrash"), 0);
    timers.Advance(100);
    EXPECT_EQ(Scene().power, 500);
    host.Move(kCueX, 100);
    host.Release(kCueX, 100);
    EXPECT_EQ(host.sink.Last("Begin_OnPlay")->args[1], 500);
}

TEST_F(DeskInputTest, PowerBarClickSetsThePowerWithoutAShot) {
    Aim();
    host.Press(30, 584 - 30);
    host.Release(30, 584 - 30);
    timers.Advance(1000);
    const DeskScene s = Scene();
    EXPECT_EQ(s.power, 600);
    EXPECT_DOUBLE_EQ(s.cue.pullBack, 1.8);
    EXPECT_TRUE(host.sink.events.empty());
    EXPECT_FALSE(host.site->IsShotRunning());
}

// The controls answer on all of their drawn artwork: the bar's frame and
// scale, the selector's ring; the frame's ends count as the bar's ends and
// the ring as the selector's nearest edge.
TEST_F(DeskInputTest, ControlsAnswerOnTheirWholeArtwork) {
    Aim();
    struct Case {
        int x, y;
        int power;
    };
    for (const Case& c : {Case{21, 481, 2000}, Case{52, 534, 1000}, Case{43, 587, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        host.Press(c.x, c.y);
        host.Release(c.x, c.y);
        EXPECT_EQ(Scene().power, c.power);
    }
    struct Spin {
        int x, y;
        int32_t tip;
        control::PixelPoint mark;
    };
    for (const Spin& c : {Spin{719, 490, 500000, {715, 491}}, Spin{719, 550, -750000, {715, 541}},
                          Spin{690, 515, 0, {690, 511}}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        host.Press(c.x, c.y);
        host.Release(c.x, c.y);
        EXPECT_EQ(Scene().spinMark, c.mark);
        Charge(0);
        host.Release(kCueX, 100);
        ASSERT_NE(host.sink.Last("Begin_OnPlay"), nullptr);
        EXPECT_EQ(host.sink.Last("Begin_OnPlay")->args[4], c.tip);
        host.WaitForShot();
        Aim();
    }
    EXPECT_TRUE(host.sink.events.empty());
}

// Presses and moves all over the console under the table, at three window
// sizes: the cue keeps its aim, and nothing strikes.
TEST(DeskInputConsole, NoPressOnTheConsoleAimsOrStrikes) {
    for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(640, 480)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        platform::CManualTimerDriver timers;
        CDeskHost host(size.width(), size.height());
        IDesk& desk = *host.desk;
        desk.SetStatus(DeskStatus::Aiming);
        desk.StartOneHand(0, 16, tableWith(0, 0));
        desk.StartChoice(0);
        host.Move(size.width() / 2, size.height() / 8);
        const double angle = host.Scene().cue.angle;
        host.sink.clear();
        const int top = size.height() * 454 / 600;
        for (int y = top; y < size.height(); y += 5)
            for (int x = 0; x < size.width(); x += 7) {
                host.Move(x, y);
                host.Press(x, y);
                timers.Advance(100);
                host.Release(x, y);
            }
        EXPECT_EQ(host.sink.Count("StartCrash"), 0);
        EXPECT_EQ(host.sink.Count("Begin_OnPlay"), 0);
        EXPECT_EQ(host.sink.Count("Turn_OnPlay"), 0);
        EXPECT_FALSE(host.site->IsShotRunning());
        EXPECT_EQ(host.Scene().cue.angle, angle);
        // The table above the console still charges and strikes.
        host.Press(size.width() / 2, size.height() / 8);
        host.Release(size.width() / 2, size.height() / 8);
        EXPECT_EQ(host.sink.Count("Begin_OnPlay"), 1);
        host.WaitForShot();
    }
}

// Ball in hand: the cue ball stops at the edge of the legal area, never goes
// into the console or onto another ball, and says so to the others.
TEST_F(DeskInputTest, BallInHandFollowsThePointerOnlyWithinTheLegalArea) {
    const WorldPoint blocker = WorldAt(120, 200);
    Placing({{3, blocker.x, blocker.y}});
    const auto cueAt = [this] {
        const Vec3 p = Scene().balls[kCueBall].position; // scene() is a copy
        return WorldPoint{p.x, p.y};
    };
    host.Move(100, 300);
    host.Move(400, 300); // past the head string: held at the area's edge
    EXPECT_NEAR(cueAt().x, WorldAt(190, 300).x, 1e-9);
    EXPECT_NEAR(cueAt().y, WorldAt(190, 300).y, 1e-9);
    const WorldPoint reported{fromInterface(int32_t(host.sink.Last("Moving")->args[0])),
                              fromInterface(int32_t(host.sink.Last("Moving")->args[1]))};
    EXPECT_NEAR(reported.x, WorldAt(190, 300).x, 1e-5);
    host.Move(5, 20); // beyond the top-left rails
    EXPECT_NEAR(cueAt().x, WorldAt(72, 76).x, 1e-9);
    EXPECT_NEAR(cueAt().y, WorldAt(72, 76).y, 1e-9);
    host.Move(100, 520); // over the console: the ball stays
    EXPECT_NEAR(cueAt().x, WorldAt(72, 76).x, 1e-9);
    const int moving = host.sink.Count("Moving");
    host.Move(120, 200); // onto the other ball: the ball stays
    EXPECT_NEAR(cueAt().x, WorldAt(72, 76).x, 1e-9);
    EXPECT_EQ(host.sink.Count("Moving"), moving);
    EXPECT_EQ(host.sink.Count("Moved"), 0);
}

// Every region of the table, as the pointer visits it in turn while the
// player places the cue ball: where the ball is shown and whether a click
// puts it down there.
TEST_F(DeskInputTest, PlacementByRegion) {
    const WorldPoint blocker = WorldAt(150, 150);
    struct Case {
        const char* region;
        QPoint pointer;
        QPoint ballShownAt; // the ball waits at the last legal place
        bool clickPlaces;
    };
    const Case cases[] = {
        {"inside", {100, 300}, {100, 300}, true},
        {"beyond the head string", {300, 250}, {190, 250}, false},
        {"on the head string's row, just inside", {190, 200}, {190, 200}, true},
        {"over the left rail", {30, 280}, {72, 280}, false},
        {"over the top rail", {120, 20}, {120, 76}, false},
        {"over the bottom rail", {120, 440}, {120, 375}, false},
        {"over another ball", {150, 150}, {120, 375}, false},
        {"over the panel", {60, 560}, {120, 375}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        Placing({{3, blocker.x, blocker.y}});
        host.Move(120, 380); // the last legal place is (120, 375)
        host.Move(c.pointer.x(), c.pointer.y());
        const DeskScene s = Scene();
        ASSERT_TRUE(s.balls[kCueBall].shown);
        const WorldPoint shown = WorldAt(c.ballShownAt.x(), c.ballShownAt.y());
        EXPECT_NEAR(s.balls[kCueBall].position.x, shown.x, 1e-9);
        EXPECT_NEAR(s.balls[kCueBall].position.y, shown.y, 1e-9);
        host.Press(c.pointer.x(), c.pointer.y());
        EXPECT_EQ(host.sink.Count("Moved"), c.clickPlaces ? 1 : 0);
    }
}

// Another window size puts the ball where a design-sized desk would accept
// it: never past the design area, whatever the rounding.
TEST(DeskPlacementSize, ASmallWindowKeepsTheBallWithinTheDesignArea) {
    platform::CManualTimerDriver timers;
    platform::CScopedMessageBoxHook boxes;
    CDeskHost host(212, 159);
    ASSERT_NE(host.desk, nullptr);
    host.desk->SetStatus(DeskStatus::Aiming);
    host.desk->StartOneHand(0, 16, tableWith(10, 10));
    host.desk->EndCrashWithStatus(0, 1, 16, tableWith(10, 10), 1, DeskStatus::BallInHand);
    host.Move(30, 100);
    host.Move(5, 115); // far down and left, above the panel: held at the area's corner
    const Rect design = cuePlacementArea();
    const Vec3 p = host.Scene().balls[kCueBall].position;
    EXPECT_GE(p.x, design.left - 1e-9);
    EXPECT_GE(p.y, design.bottom - 1e-9);
    host.Press(5, 115);
    EXPECT_EQ(host.sink.Count("Moved"), 0);
}

// The aiming guide is an aid for practice: off unless the host turns it on,
// and then only while the local player aims.
TEST_F(DeskInputTest, TheAimingGuideIsOffUnlessTheHostTurnsItOn) {
    Aim(); // the cue ball at (0, 0), ball 4 at (10, 5)
    const QPoint ball = host.PixelAt(10, 5);
    host.Move(ball.x(), ball.y());
    DeskScene s = Scene();
    EXPECT_FALSE(s.aimGuide.shown);
    EXPECT_NEAR(s.aimLine.to.x, WorldAt(ball.x(), ball.y()).x, 1e-9) << "up to the pointer";

    host.site->SetAimingGuide(true);
    s = Scene();
    ASSERT_TRUE(s.aimGuide.shown);
    const AimGuide& g = s.aimGuide.guide;
    EXPECT_EQ(g.contact, GuideContact::Ball);
    EXPECT_EQ(g.ball, 4);
    // The ghost ball touches ball 4 on the line of the cue, and the aim
    // line stops there.
    EXPECT_NEAR(std::hypot(g.ghost.x - 10, g.ghost.y - 5), 2 * kBallRadius, 1e-9);
    EXPECT_NEAR(std::atan2(g.ghost.y, g.ghost.x), std::remainder(s.cue.angle, 2 * std::numbers::pi),
                1e-9);
    EXPECT_TRUE(s.aimLine.shown);
    EXPECT_NEAR(s.aimLine.to.x, g.ghost.x, 1e-12);
    EXPECT_NEAR(s.aimLine.to.y, g.ghost.y, 1e-12);

    // Not on a watcher's desk, not in the other player's turn, not while
    // placing the cue ball, and off again when the host says so.
    desk.SetWatchStyle(1);
    EXPECT_FALSE(Scene().aimGuide.shown);
    desk.SetWatchStyle(0);
    Rack(1, DeskStatus::Aiming, tableWith(0, 0, {{4, 10, 5}}));
    desk.StartChoice(1);
    EXPECT_FALSE(Scene().aimGuide.shown);
    Placing();
    EXPECT_FALSE(Scene().aimGuide.shown);
    Aim();
    EXPECT_TRUE(Scene().aimGuide.shown);
    host.site->SetAimingGuide(false);
    EXPECT_FALSE(Scene().aimGuide.shown);
}

// The guide only looks: the same shot with it on reports the same strike
// and ends in the same records.
TEST_F(DeskInputTest, TheAimingGuideLeavesTheShotAsItIs) {
    std::vector<FiredEvent> begins;
    std::vector<FiredEvent> ends;
    for (const bool guide : {false, true}) {
        SCOPED_TRACE(guide);
        host.site->SetAimingGuide(guide);
        Aim();
        const QPoint ball = host.PixelAt(10, 5.4);
        host.Move(ball.x(), ball.y());
        Charge(300);
        host.Release(ball.x(), ball.y());
        host.WaitForShot();
        ASSERT_NE(host.sink.Last("Begin_OnPlay"), nullptr);
        ASSERT_NE(host.sink.Last("End_OnPlay"), nullptr);
        begins.push_back(*host.sink.Last("Begin_OnPlay"));
        ends.push_back(*host.sink.Last("End_OnPlay"));
    }
    EXPECT_EQ(begins[0].args, begins[1].args);
    EXPECT_EQ(std::memcmp(ends[0].records.data(), ends[1].records.data(), sizeof ends[0].records),
              0);
    EXPECT_EQ(std::memcmp(&ends[0].judge, &ends[1].judge, sizeof ends[0].judge), 0);
}

TEST_F(DeskInputTest, ChargingSwingsThePowerEveryFiftyMilliseconds) {
    Aim();
    Charge(350);
    EXPECT_EQ(Scene().power, 700);
    EXPECT_NEAR(Scene().cue.pullBack, 2.1, 1e-9);
    timers.Advance(1100 - 350); // up to 2000 in 20 ticks, then down
    EXPECT_EQ(Scene().power, 1800);
}

// No pull-back is left over from a strike or a charge given up: the cue
// comes back to the ball.
TEST_F(DeskInputTest, TheCueComesBackToTheBallAfterTheStrike) {
    Aim();
    Charge(350);
    ASSERT_GT(Scene().cue.pullBack, 2.0);
    host.Release(kCueX, 100);
    host.WaitForShot();
    EXPECT_DOUBLE_EQ(Scene().cue.pullBack, kBallRadius);

    Aim();
    Charge(350);
    desk.GuoInPlay(1, 0, 1);
    EXPECT_DOUBLE_EQ(Scene().cue.pullBack, kBallRadius);
    host.Release(kCueX, 100);
    host.WaitForShot();
}

TEST_F(DeskInputTest, AReleaseWithoutPowerStillShoots) {
    Aim();
    host.Move(kCueX, 100);
    host.sink.clear();
    Charge(0);
    host.Release(kCueX, 100);
    EXPECT_EQ(host.sink.Names(), (std::vector<std::string>{"StartCrash", "Begin_OnPlay"}));
    EXPECT_EQ(host.sink.Last("Begin_OnPlay")->args, (std::vector<int64_t>{-4712389, 100, 0, 0, 0}));
    EXPECT_EQ(Scene().status, DeskStatus::InFlight);
    host.WaitForShot();
}

TEST_F(DeskInputTest, LButtonUpReleasesOnlyACharge) {
    Aim();
    desk.LButtonUp();
    EXPECT_TRUE(host.sink.events.empty());
    Charge(100);
    desk.LButtonUp();
    EXPECT_EQ(host.sink.Names(), (std::vector<std::string>{"StartCrash", "Begin_OnPlay"}));
    EXPECT_EQ(host.sink.Last("Begin_OnPlay")->args[1], 200);
    host.WaitForShot();
}

TEST_F(DeskInputTest, GiveUpWhileChargingStopsThePowerSwing) {
    Aim();
    Charge(200);
    desk.GuoInPlay(1, 0, 1); // the turn comes back to us, the button still down
    timers.Advance(500);
    EXPECT_EQ(Scene().power, 0);
    host.Release(kCueX, 100);
    EXPECT_EQ(host.sink.Last("Begin_OnPlay")->args[1], 100);
    host.WaitForShot();
}

TEST_F(DeskInputTest, StartButtonAgreesToStart) {
    desk.StartGame();
    host.Press(399, 260);
    EXPECT_TRUE(host.sink.events.empty());
    host.Press(464, 282);
    EXPECT_EQ(host.sink.Names(), std::vector<std::string>{"AgreeStart"});
    Aim();
    host.Press(420, 260); // while aiming it is just a click that charges
    EXPECT_EQ(host.sink.Count("AgreeStart"), 0);
}

TEST_F(DeskInputTest, BallInHandDragsTheCueBallAndReportsEveryTwentyPixels) {
    Placing();
    EXPECT_EQ(Scene().banner.text, gbk("请Ann开始摆放白球"));
    host.Move(100, 300);
    ASSERT_EQ(host.sink.Names(), std::vector<std::string>{"Moving"});
    const WorldPoint p = WorldAt(100, 300);
    EXPECT_EQ(host.sink.events[0].args,
              (std::vector<int64_t>{toInterface(p.x), toInterface(p.y), 0}));
    DeskScene s = Scene();
    EXPECT_TRUE(s.balls[kCueBall].shown);
    EXPECT_TRUE(s.balls[kCueBall].placedByHand);
    EXPECT_NEAR(s.balls[kCueBall].position.x, p.x, 1e-9);
    EXPECT_TRUE(s.cue.shown);
    host.Move(120, 320); // 20 each way: not more than 20
    EXPECT_EQ(host.sink.Count("Moving"), 1);
    host.Move(100, 321);
    EXPECT_EQ(host.sink.Count("Moving"), 2);

    host.Press(150, 300);
    ASSERT_EQ(host.sink.Names().back(), "Moved");
    const WorldPoint q = WorldAt(150, 300);
    EXPECT_EQ(host.sink.events.back().args,
              (std::vector<int64_t>{toInterface(q.x), toInterface(q.y), 0}));
    EXPECT_EQ(Scene().status, DeskStatus::NoInput);
    host.Move(60, 300);
    host.Press(120, 300);
    EXPECT_EQ(host.sink.Count("Moved"), 1);
}

TEST_F(DeskInputTest, PlacementKeepsTwoRadiiFromTheObjectBalls) {
    const WorldPoint p = WorldAt(120, 300);
    // The nearest record values at 1.9 and at no less than 2.0 to the right.
    // Where a ball ends up once its record has been read.
    auto placed = [](int32_t v) { return fromInterface(toInterface(fromInterface(v))); };
    const int32_t at19 = toInterface(p.x + 1.9);
    int32_t at20 = toInterface(p.x + 2.0);
    while (placed(at20) - p.x < 2.0)
        ++at20;
    ASSERT_LT(placed(at20) - p.x, 2.00001);
    Placing({{3, fromInterface(at19), p.y}});
    host.Move(120, 300);
    EXPECT_EQ(host.frames->pointerPictures.back(), 2);
    host.Press(120, 300);
    EXPECT_EQ(host.sink.Count("Moved"), 0);

    Placing({{3, fromInterface(at20), p.y}});
    host.Move(121, 300);
    host.Move(120, 300);
    EXPECT_EQ(host.frames->pointerPictures.back(), 1);
    host.Press(120, 300);
    EXPECT_EQ(host.sink.Count("Moved"), 1);
}

TEST_F(DeskInputTest, PlacementStopsShortOfTheHeadString) {
    Placing();
    host.Move(191, 300);
    EXPECT_EQ(host.frames->pointerPictures.back(), 2);
    host.Press(191, 300);
    EXPECT_EQ(host.sink.Count("Moved"), 0);
    host.Press(190, 300);
    EXPECT_EQ(host.sink.Count("Moved"), 1);
}

TEST_F(DeskInputTest, PointerPictureFollowsWhatAClickWouldDo) {
    desk.StartGame();
    host.Move(300, 300);
    Aim();
    host.Move(300, 301);
    host.Move(710, 510); // over the spin selector
    host.Move(300, 300);
    desk.SetWatchStyle(1);
    host.Move(301, 300);
    EXPECT_EQ(host.frames->pointerPictures, (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST_F(DeskInputTest, LocalTurnHurriesThenGivesUpTheShot) {
    Aim();
    timers.Advance(14000);
    EXPECT_TRUE(host.sounds->Played().empty());
    timers.Advance(1000);
    EXPECT_EQ(host.sounds->Played(), std::vector<Effect>{Effect::Hurry});
    EXPECT_EQ(Scene().clockSeconds, 15);
    timers.Advance(14000);
    EXPECT_TRUE(host.sink.events.empty());
    timers.Advance(1000);
    EXPECT_EQ(host.sink.Names(), std::vector<std::string>{"Guo"});
    timers.Advance(60000);
    EXPECT_EQ(host.sink.Count("Guo"), 1);
    EXPECT_EQ(Scene().clockSeconds, 30);
}

// The host may close the table in answer to the time-out.
TEST_F(DeskInputTest, TheDeskMayGoAwayWithItsTimeOut) {
    Aim();
    host.sink.onEvent = [this](const FiredEvent& e) {
        if (e.name == "Guo")
            host.widget.reset();
    };
    timers.Advance(40000);
    EXPECT_FALSE(host.widget);
    EXPECT_EQ(host.sink.Names(), std::vector<std::string>{"Guo"});
    EXPECT_EQ(timers.ActiveCount(), 0);
}

TEST_F(DeskInputTest, LocalTurnWithBallInHandTimesOutAsMoving) {
    Placing();
    timers.Advance(30000);
    EXPECT_EQ(host.sink.Names(), std::vector<std::string>{"Guo_Moving"});
}

TEST_F(DeskInputTest, TheOtherPlayersClockRunsSilentlyAndStopsAtEighty) {
    Aim();
    desk.StartChoice(1);
    timers.Advance(79000);
    EXPECT_EQ(Scene().clockSeconds, 79);
    timers.Advance(1000);
    EXPECT_EQ(Scene().clockSeconds, 80);
    timers.Advance(60000);
    EXPECT_EQ(Scene().clockSeconds, 80);
    EXPECT_TRUE(host.sink.events.empty());
    EXPECT_TRUE(host.sounds->Played().empty());
}

TEST_F(DeskInputTest, ExitChoiceStopsTheClock) {
    Aim();
    timers.Advance(5000);
    desk.ExitChoice();
    EXPECT_EQ(Scene().clockSeconds, 0);
    timers.Advance(40000);
    EXPECT_TRUE(host.sink.events.empty());
}

// The same input on a smaller window lands in the same design places.
TEST(DeskInputSmallWindow, RegionsScaleWithTheWindow) {
    platform::CManualTimerDriver timers;
    CDeskHost host(624, 468);
    IDesk& desk = *host.desk;
    desk.SetStatus(DeskStatus::Aiming);
    desk.StartOneHand(0, 16, tableWith(0, 0));
    desk.StartChoice(0);
    // 30 design pixels above the bottom of the bar: 584 × 468 / 600 = 455, 23 up.
    host.Press(20, 455 - 23);
    EXPECT_EQ(host.Scene().power, 23 * 2000 / 78);
    host.Press(312, 195); // the start button's corner, but aiming: charges from there
    timers.Advance(100);
    EXPECT_EQ(host.Scene().power, 23 * 2000 / 78 + 200);
}

} // namespace
} // namespace desk::test
