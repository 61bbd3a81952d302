// The local player's keyboard on a desk made by the registry: a keyboard
// shot sends exactly what the pointer's shot sends, the aim keys and their
// reports, power and tip by steps, the cue ball in hand moved and placed by
// keys only where a click could place it, the start button, the help line,
// the list of shots to choose by ear, and no keys for another's turn.
#include "CDeskHost.h"
#include "desk/control/Aiming.h"
#include "desk/control/CInputRegions.h"
#include "desk/model/CViewGeometry.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>

namespace desk::test {
namespace {

using control::DeskScene;

// Everything a sink heard, byte for byte: names, arguments and the records
// and verdict of a shot's end.
void expectSameEvents(const std::vector<FiredEvent>& a, const std::vector<FiredEvent>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].name);
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].args, b[i].args);
        EXPECT_EQ(0, std::memcmp(&a[i].records, &b[i].records, sizeof a[i].records));
        EXPECT_EQ(0, std::memcmp(&a[i].judge, &b[i].judge, sizeof a[i].judge));
    }
}

// The cue angle (single precision, as the interface carries it) points the
// way of `world`, whole turns apart.
::testing::AssertionResult sameDirection(double angle, double world) {
    const double apart = std::remainder(angle - world, 2 * std::numbers::pi);
    if (std::fabs(apart) < 2e-6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << angle << " is " << apart << " off " << world;
}

class DeskKeysTest : public DeskFixture {
protected:
    static constexpr int kCueX = 400;
    static constexpr int kCueY = 300;

    // The cue ball at the window centre with two object balls on the table.
    void Aim(int16_t status = DeskStatus::Aiming) {
        Rack(0, status, tableWith(0, 0, {{4, 10, 5}, {9, -8, 6}}));
        desk.StartChoice(0);
        host.sink.clear();
    }
    double CueAngle() const { return Scene().cue.angle; }
    WorldPoint CueBall() const {
        const Vec3 p = Scene().balls[kCueBall].position;
        return {p.x, p.y};
    }
};

// The same shot twice on the same rack: once with the pointer alone (aim,
// a click on the power bar, a click on the spin selector, a click to
// strike), once with the keys after the pointer's aim (a fine and a coarse
// turn there and back, ↑ to the power, S to the tip, Space). Every event, the
// records and verdict of the shot's end included, is the same.
TEST_F(DeskKeysTest, AKeyboardShotSendsExactlyWhatThePointerShotSends) {
    const SphereRecords rack = standardRack(11);
    const QPoint aim(kCueX - 250, kCueY - 37);
    const control::CInputRegions regions;
    const control::PixelPoint spinCentre =
        control::CInputRegions::SpinPointOf(regions.CentredSpinMark());
    const auto deal = [&rack](CDeskHost& on) {
        on.desk->SetStatus(DeskStatus::Aiming);
        on.desk->StartOneHand(0, 16, rack);
        on.desk->StartChoice(0);
    };

    CDeskHost mouse;
    deal(mouse);
    mouse.Move(aim.x(), aim.y());
    mouse.Press(32, 484 + 65); // 35 of 100 rows: power 700
    mouse.Release(32, 484 + 65);
    mouse.Press(spinCentre.x, spinCentre.y + 5); // one key step below the centre
    mouse.Release(spinCentre.x, spinCentre.y + 5);
    mouse.Press(aim.x(), aim.y());
    mouse.Release(aim.x(), aim.y());
    mouse.WaitForShot();
    ASSERT_NE(mouse.sink.Last("End_OnPlay"), nullptr);

    CDeskHost keys;
    deal(keys);
    keys.Move(aim.x(), aim.y());
    keys.Key(Qt::Key_Right, Qt::NoModifier, 3);
    keys.Key(Qt::Key_Left, Qt::ShiftModifier);
    keys.Key(Qt::Key_Right, Qt::ShiftModifier);
    keys.Key(Qt::Key_Left, Qt::NoModifier, 3);
    keys.Key(Qt::Key_Up, Qt::NoModifier, 7);
    keys.Key(Qt::Key_S);
    EXPECT_EQ(keys.Scene().power, 700);
    keys.Key(Qt::Key_Space);
    keys.WaitForShot();

    expectSameEvents(keys.sink.events, mouse.sink.events);
    const FiredEvent* begin = keys.sink.Last("Begin_OnPlay");
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->args[1], 700);
    EXPECT_EQ(begin->args[4], -250000);
    EXPECT_EQ(keys.sink.Count("Turn_OnPlay"), 1); // the pointer's own move there
}

// A shot aimed by keys alone, at an angle no pixel gives, is replayed by the
// other desk from its Begin_OnPlay values to exactly the same end.
TEST_F(DeskKeysTest, TheOtherDeskReplaysAKeyboardShotToTheSameEnd) {
    const SphereRecords rack = standardRack(11);
    Rack(0, DeskStatus::Aiming, rack);
    desk.StartChoice(0);
    host.sink.clear();
    host.Key(Qt::Key_Right, Qt::ControlModifier);
    host.Key(Qt::Key_Right, Qt::NoModifier, 7);
    host.Key(Qt::Key_Up, Qt::NoModifier, 12);
    host.Key(Qt::Key_W, Qt::NoModifier, 2);
    host.Key(Qt::Key_Return);
    host.WaitForShot();
    const FiredEvent* begin = host.sink.Last("Begin_OnPlay");
    const FiredEvent* end = host.sink.Last("End_OnPlay");
    ASSERT_NE(begin, nullptr);
    ASSERT_NE(end, nullptr);

    CDeskHost other;
    other.desk->SetStatus(DeskStatus::Aiming);
    other.desk->StartOneHand(1, 16, rack);
    other.desk->StartChoice(1);
    other.desk->SetStatus(DeskStatus::InFlight);
    other.desk->StartCrash(1, int32_t(begin->args[0]), int32_t(begin->args[1]), 0, 0,
                           int32_t(begin->args[4]));
    other.WaitForShot();
    EXPECT_EQ(other.sink.Count("EndCrash"), 1);
    const DeskScene replayed = other.Scene();
    for (std::size_t i = 0; i < std::size_t(kBallCount); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toInterface(replayed.balls[i].position.x), end->records[i].m_nX);
        EXPECT_EQ(toInterface(replayed.balls[i].position.y), end->records[i].m_nY);
        EXPECT_EQ(replayed.balls[i].status, end->records[i].m_nStatus);
    }
}

// Fine and coarse turns move the pointer angle by 0.1° and 2°, and the
// others hear of the cue exactly as from the pointer: past 30° since the
// last report, with the arc the cue holds.
TEST_F(DeskKeysTest, AimKeysTurnByStepsAndReportPastThirtyDegrees) {
    Aim();
    host.Move(kCueX, kCueY + 150); // straight down: pointer angle π/2
    host.sink.clear();
    const double down = -std::numbers::pi / 2;
    host.Key(Qt::Key_Right);
    EXPECT_TRUE(sameDirection(CueAngle(), down - control::kFineTurn));
    host.Key(Qt::Key_Left, Qt::NoModifier, 2);
    EXPECT_TRUE(sameDirection(CueAngle(), down + control::kFineTurn));
    host.Key(Qt::Key_Right);
    host.Key(Qt::Key_Right, Qt::ShiftModifier, 15); // 30° is not past 30°
    EXPECT_EQ(host.sink.Count("Turn_OnPlay"), 0);
    host.Key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(host.sink.Names(), std::vector<std::string>{"Turn_OnPlay"});
    const int32_t reported = int32_t(host.sink.events[0].args[0]);
    EXPECT_TRUE(sameDirection(reported / 1e6, down - 16 * control::kCoarseTurn));
    host.Key(Qt::Key_Space);
    ASSERT_NE(host.sink.Last("Begin_OnPlay"), nullptr);
    EXPECT_EQ(host.sink.Last("Begin_OnPlay")->args[0], reported);
    host.WaitForShot();
}

// Ctrl turns to the next object ball's centre line in the arrow's direction
// and rings it; the break reports with Turn_OnStart.
TEST_F(DeskKeysTest, CtrlTurnsToTheNextBallsCentreLine) {
    Aim(DeskStatus::BreakAiming);
    const double toFive = std::atan2(5.0, 10.0); // ball 4, up and to the right
    const double toTen = std::atan2(6.0, -8.0);  // ball 9, up and to the left
    host.Key(Qt::Key_Left, Qt::ControlModifier); // from 0 against the clock on screen
    EXPECT_TRUE(sameDirection(CueAngle(), toFive));
    EXPECT_EQ(Scene().targetBall, 4);
    host.Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(sameDirection(CueAngle(), toTen));
    EXPECT_EQ(Scene().targetBall, 9);
    host.Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(sameDirection(CueAngle(), toFive));
    EXPECT_GE(host.sink.Count("Turn_OnStart"), 1);
    EXPECT_EQ(host.sink.Count("Turn_OnPlay"), 0);
}

// Power by steps of 100 within 0 … 2000; a strike without power is the
// pointer's soft shot.
TEST_F(DeskKeysTest, PowerKeysStepWithinTheSwingAndStrikeSoftWithout) {
    Aim();
    host.Key(Qt::Key_Up, Qt::NoModifier, 25);
    EXPECT_EQ(Scene().power, 2000);
    host.Key(Qt::Key_Down, Qt::NoModifier, 30);
    EXPECT_EQ(Scene().power, 0);
    host.Key(Qt::Key_Enter);
    ASSERT_NE(host.sink.Last("Begin_OnPlay"), nullptr);
    EXPECT_EQ(host.sink.Last("Begin_OnPlay")->args[1], control::releasePower(0));
    host.WaitForShot();
}

// W/A/S/D move the mark over the selector in steps a click reaches too,
// never off its disc; the tip is the height's, as for a click there.
TEST_F(DeskKeysTest, TipKeysStayOnTheSelectorsDisc) {
    Aim();
    const control::CInputRegions regions;
    host.Key(Qt::Key_W, Qt::NoModifier, 12);
    control::PixelPoint at = control::CInputRegions::SpinPointOf(Scene().spinMark);
    EXPECT_EQ(at.y, regions.SpinSelector().top);
    host.Key(Qt::Key_D, Qt::NoModifier, 12);
    at = control::CInputRegions::SpinPointOf(Scene().spinMark);
    EXPECT_TRUE(regions.SpinSelector().Contains(at.x, at.y));
    EXPECT_LT(at.x, regions.SpinSelector().right); // pulled round the disc
    host.Key(Qt::Key_S, Qt::NoModifier, 20);
    at = control::CInputRegions::SpinPointOf(Scene().spinMark);
    EXPECT_LE(at.y, regions.SpinSelector().bottom);
    host.Key(Qt::Key_Space);
    ASSERT_NE(host.sink.Last("Begin_OnPlay"), nullptr);
    EXPECT_EQ(host.sink.Last("Begin_OnPlay")->args[4], regions.TipOffsetAt(at.y));
    host.WaitForShot();
}

// The cue ball in hand moves by keys only to pixels where a click may put
// it: never past the area's edge, never onto a ball; Enter places it with
// the very Moved a click on that pixel sends.
TEST_F(DeskKeysTest, BallInHandMovesByKeysOnlyWithinTheLegalArea) {
    const CViewGeometry view;
    const control::CInputRegions regions;
    const control::PixelRect& area = regions.PlacementArea();
    const QPoint middle((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    const WorldPoint blocker = view.ScreenToWorld(middle.x() + 40, middle.y());
    Placing({{3, blocker.x, blocker.y}});

    host.Key(Qt::Key_Right); // the first key shows the ball in the middle
    EXPECT_NEAR(CueBall().x, view.ScreenToWorld(middle.x(), middle.y()).x, 1e-9);
    host.Key(Qt::Key_Right); // a radius on: still clear of the ball
    const WorldPoint beside = CueBall();
    EXPECT_NEAR(beside.x, view.ScreenToWorld(middle.x() + 13, middle.y()).x, 1e-9);
    host.Key(Qt::Key_Right); // onto the other ball: refused
    EXPECT_EQ(CueBall().x, beside.x);

    host.Key(Qt::Key_Up, Qt::NoModifier, 40); // up to the area's top edge and no further
    const ScreenPoint top = view.WorldToScreen(CueBall().x, CueBall().y);
    EXPECT_GE(std::lround(top.y), area.top);
    EXPECT_LT(std::lround(top.y), area.top + 14);
    host.Key(Qt::Key_Up, Qt::ShiftModifier, 20); // a pixel at a time, to the edge itself
    const ScreenPoint edge = view.WorldToScreen(CueBall().x, CueBall().y);
    EXPECT_EQ(std::lround(edge.y), area.top);
    EXPECT_EQ(host.sink.Count("Moved"), 0);
    EXPECT_GE(host.sink.Count("Moving"), 1);

    host.Key(Qt::Key_Return);
    ASSERT_EQ(host.sink.Count("Moved"), 1);
    const std::vector<int64_t> placed = host.sink.Last("Moved")->args;
    EXPECT_EQ(Scene().status, DeskStatus::NoInput);

    // The pointer's click on that pixel.
    Placing({{3, blocker.x, blocker.y}});
    host.Press(int(std::lround(edge.x)), int(std::lround(edge.y)));
    ASSERT_EQ(host.sink.Count("Moved"), 1);
    EXPECT_EQ(host.sink.Last("Moved")->args, placed);
}

// A ball on the middle of the area: the first key shows the cue ball at the
// nearest place it may lie, whichever arrow it was.
TEST_F(DeskKeysTest, TheFirstKeyShowsTheBallInHandNearestTheMiddle) {
    const CViewGeometry view;
    const control::CInputRegions regions;
    const control::PixelRect& area = regions.PlacementArea();
    const QPoint middle((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    const WorldPoint onIt = view.ScreenToWorld(middle.x(), middle.y());
    Placing({{3, onIt.x, onIt.y}});
    host.Key(Qt::Key_Left);
    ASSERT_TRUE(Scene().balls[kCueBall].shown);
    const WorldPoint shown = CueBall();
    const double apart = std::hypot(shown.x - onIt.x, shown.y - onIt.y);
    EXPECT_GE(apart, 2 * kBallRadius);
    EXPECT_LT(apart, 2 * kBallRadius + 0.2); // a pixel or so beyond touching
    host.Key(Qt::Key_Return);
    ASSERT_EQ(host.sink.Count("Moved"), 1);
}

TEST_F(DeskKeysTest, EnterIsTheStartButtonWhileItShows) {
    desk.StartGame();
    host.Key(Qt::Key_Return);
    EXPECT_EQ(host.sink.Names(), std::vector<std::string>{"AgreeStart"});
    desk.StartDeal(0); // marked ready: the button is gone
    host.Key(Qt::Key_Return);
    EXPECT_EQ(host.sink.Count("AgreeStart"), 1);
}

TEST_F(DeskKeysTest, F1TogglesTheHelpLineOnAnyDesk) {
    EXPECT_FALSE(Scene().keyHelp.shown);
    host.Key(Qt::Key_F1);
    EXPECT_TRUE(Scene().keyHelp.shown);
    EXPECT_EQ(Scene().keyHelp.text,
              gbk("←/→ 瞄准  Shift 粗调  Ctrl 下一个球  ↑/↓ 力度  W/A/S/D 杆法  "
                  "空格 击球  L 选球  F1 帮助"));
    desk.SetWatchStyle(1);
    host.Key(Qt::Key_F1);
    EXPECT_FALSE(Scene().keyHelp.shown);
    EXPECT_TRUE(host.sink.events.empty());
}

// Keys do nothing for the other player's turn, on a watching desk, or while
// the desk takes no input; the window gets them instead.
TEST_F(DeskKeysTest, NoKeysForAnotherTurnAWatcherOrNoInput) {
    Aim();
    const DeskScene before = Scene();
    const auto tryEverything = [this] {
        host.Key(Qt::Key_Right, Qt::ShiftModifier, 20);
        host.Key(Qt::Key_Up, Qt::NoModifier, 5);
        host.Key(Qt::Key_L);
        host.Key(Qt::Key_Space);
        host.Key(Qt::Key_Return);
    };
    desk.StartChoice(1);
    tryEverything();
    desk.StartChoice(0);
    desk.SetStatus(DeskStatus::NoInput);
    tryEverything();
    desk.SetStatus(DeskStatus::Aiming);
    desk.SetWatchStyle(1);
    tryEverything();
    EXPECT_TRUE(host.sink.events.empty());
    EXPECT_EQ(Scene().cue.angle, before.cue.angle);
    EXPECT_EQ(Scene().power, 0);
    EXPECT_FALSE(Scene().shotChoices.shown);
}

// L lists the shots to choose by ear; Up/Down move, Enter aims along the
// chosen ghost-ball line (nothing is struck), Escape closes.
TEST_F(DeskKeysTest, TheShotListAimsAlongTheChosenLineOnly) {
    // The 9 (a stripe) straight before the top-right pocket, the cue ball behind it.
    Rack(0, DeskStatus::Aiming, tableWith(12, 5.5, {{8, 20, 13}, {1, -20, 0}}));
    desk.StartChoice(0);
    desk.SetMyColor(1);
    host.sink.clear();
    const std::vector<ShotChoice> offered = host.site->ShotChoices();
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front().ball, 8);

    host.Key(Qt::Key_L);
    DeskScene s = Scene();
    ASSERT_TRUE(s.shotChoices.shown);
    ASSERT_EQ(s.shotChoices.rows.size(), offered.size());
    EXPECT_EQ(s.shotChoices.rows[0], gbk(shotChoiceText(offered[0]).c_str()));
    host.Key(Qt::Key_Down, Qt::NoModifier, 20);
    EXPECT_EQ(Scene().shotChoices.selected, int(offered.size()) - 1);
    host.Key(Qt::Key_Up, Qt::NoModifier, 20);
    EXPECT_EQ(Scene().power, 0); // the list had the arrows
    host.Key(Qt::Key_Return);
    s = Scene();
    EXPECT_FALSE(s.shotChoices.shown);
    EXPECT_TRUE(sameDirection(s.cue.angle, offered[0].angle));
    EXPECT_EQ(s.targetBall, 8);
    EXPECT_EQ(host.sink.Count("StartCrash"), 0);

    host.Key(Qt::Key_L);
    host.Key(Qt::Key_Escape);
    EXPECT_FALSE(Scene().shotChoices.shown);
    // A list left open goes with the turn.
    host.Key(Qt::Key_L);
    desk.StartChoice(1);
    EXPECT_FALSE(Scene().shotChoices.shown);
    EXPECT_TRUE(sameDirection(Scene().cue.angle, offered[0].angle));
}

TEST_F(DeskKeysTest, TheDeskTakesTheKeyboardFocusAndShowsIt) {
    EXPECT_EQ(host.widget->focusPolicy(), Qt::StrongFocus);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(host.widget.get(), &in);
    EXPECT_TRUE(Scene().keyFocus);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(host.widget.get(), &out);
    EXPECT_FALSE(Scene().keyFocus);
}

TEST_F(DeskKeysTest, HighContrastIsCarriedToTheScene) {
    EXPECT_FALSE(Scene().highContrast);
    host.site->SetHighContrast(true);
    EXPECT_TRUE(Scene().highContrast);
    host.site->SetHighContrast(false);
    EXPECT_FALSE(Scene().highContrast);
}

} // namespace
} // namespace desk::test
