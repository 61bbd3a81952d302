// The autopilot on a desk made by the Bexlo plugin: from what the desk shows
// it plays the local player's turns with pointer events alone, so the desk
// fires the events a person's clicks make, with the values the brain chose
// (as near as the desk's pixels allow); and it keeps its hands off turns that
// are not its own.
#include "billiards/autopilot/CAutopilot.h"

#include "desk/model/CViewGeometry.h"
#include "desk/model/CuePlacement.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"
#include "tests/desk/control/CDeskHost.h"
#include "tests/support/WaitUntil.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <algorithm>
#include <gtest/gtest.h>

namespace autopilot {
namespace {

using desk::test::BallAt;
using desk::test::tableWith;
namespace DeskStatus = desk::DeskStatus;

// Quick hands: the test waits for events, not for a person's pace.
AutopilotSettings quickHands() {
    AutopilotSettings s;
    s.pollMs = 5;
    s.thinkMs = 0;
    s.stepMs = 1;
    s.moveSteps = 3;
    s.startRetryMs = 1000; // well apart from the test's 150 ms look
    return s;
}

class AutopilotTest : public desk::test::DeskFixture {
protected:
    void Attach(AutopilotSettings settings = quickHands()) {
        pilot = new CAutopilot(host.widget.get(), desk, 0, settings); // the widget owns it
        pilot->onPlanned = [this](const PlannedTurn& p) { plans.push_back(p); };
    }
    bool WaitFor(const char* event, int count = 1) {
        return test_support::waitUntil([&] { return host.sink.Count(event) >= count; }, 10000);
    }
    // Whether the desk's arc, speed and tip are the brain's, within what one
    // pixel of each control changes.
    static void ExpectPlayed(const desk::test::FiredEvent& e, const PlannedTurn& plan) {
        ASSERT_TRUE(plan.strike);
        const desk::Strike& sent = plan.strike->sent;
        EXPECT_EQ(e.args, (std::vector<int64_t>{sent.arc, sent.speed, 0, 0, sent.tip}));
        const desk::Strike& chosen = plan.choice.strike;
        EXPECT_LE(arcDistance(sent.arc, chosen.arc), 1500);
        EXPECT_LE(std::abs(sent.speed - chosen.speed), 10);
        EXPECT_LE(std::abs(sent.tip - chosen.tip), 12500);
    }

    CAutopilot* pilot = nullptr;
    std::vector<PlannedTurn> plans;
};

TEST_F(AutopilotTest, BreaksARackThroughThePointer) {
    Rack(0, DeskStatus::BreakAiming);
    desk.StartChoice(0);
    Attach();
    ASSERT_TRUE(WaitFor("Begin_OnStart"));
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].status, DeskStatus::BreakAiming);
    ExpectPlayed(*host.sink.Last("Begin_OnStart"), plans[0]);
    // As from a person: StartCrash first, the strike once, nothing else struck.
    EXPECT_EQ(host.sink.Count("StartCrash"), 1);
    EXPECT_EQ(host.sink.Count("Begin_OnPlay"), 0);
    EXPECT_EQ(Scene().status, DeskStatus::BreakInFlight);
    EXPECT_EQ(pilot->TurnsPlayed(), 1);
}

TEST_F(AutopilotTest, PlacesTheCueBallInHandThenShoots) {
    const desk::SphereRecords table =
        tableWith(0, 0, {{1, 5, 3}, {9, -8, 6}, {8, 12, -4}, {12, 20, 10}}, desk::kPocketedEarlier);
    Rack(0, DeskStatus::Aiming, table);
    desk.EndCrashWithStatus(0, 1, 16, table, 1, DeskStatus::BallInHand);
    host.sink.clear();
    Attach();

    ASSERT_TRUE(WaitFor("Moved"));
    ASSERT_EQ(plans.size(), 1u);
    ASSERT_TRUE(plans[0].placement);
    ASSERT_TRUE(plans[0].choice.placement);
    const desk::test::FiredEvent& moved = *host.sink.Last("Moved");
    const desk::WorldPoint at{desk::fromInterface(static_cast<int32_t>(moved.args[0])),
                              desk::fromInterface(static_cast<int32_t>(moved.args[1]))};
    // Dragged there: the cue ball followed the pointer on the way.
    EXPECT_GE(host.sink.Count("Moving"), 1);
    // Legal, and where the brain wanted it to one pixel.
    EXPECT_TRUE(desk::cuePlacementArea().Contains(at.x, at.y));
    desk::BallCentres balls{};
    for (int i = 0; i < desk::kObjectBallCount; ++i) {
        const auto& r = table[static_cast<std::size_t>(i)];
        balls[static_cast<std::size_t>(i)] = {desk::fromInterface(r.m_nX),
                                              desk::fromInterface(r.m_nY)};
    }
    EXPECT_TRUE(desk::clearOfBalls(balls, at));
    EXPECT_NEAR(at.x, plans[0].choice.placement->x / 1e6, 0.1);
    EXPECT_NEAR(at.y, plans[0].choice.placement->y / 1e6, 0.1);
    EXPECT_EQ(Scene().status, DeskStatus::NoInput);

    // The server confirms the place; the turn goes on with the shot.
    desk.BallMoved(0, static_cast<int32_t>(moved.args[0]), static_cast<int32_t>(moved.args[1]), 0);
    desk.SetStatus(DeskStatus::Aiming);
    ASSERT_TRUE(WaitFor("Begin_OnPlay"));
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[1].status, DeskStatus::Aiming);
    ExpectPlayed(*host.sink.Last("Begin_OnPlay"), plans[1]);
    EXPECT_EQ(pilot->TurnsPlayed(), 2);
}

// ---- from the keyboard alone --------------------------------------------------------

AutopilotSettings quickKeys() {
    AutopilotSettings s = quickHands();
    s.keys = true;
    s.keyStepMs = 0;
    return s;
}

// The arc, speed and tip the keys promised, and the brain's as near as the
// keys' steps go: 0.1° of aim, 100 of power, an eighth of the tip's span.
void expectKeyed(const desk::test::FiredEvent& e, const PlannedTurn& plan) {
    ASSERT_TRUE(plan.keyStrike);
    const desk::Strike& sent = plan.keyStrike->sent;
    const desk::Strike& chosen = plan.choice.strike;
    EXPECT_LE(arcDistance(int32_t(e.args[0]), sent.arc), 2); // from the float angle shown
    EXPECT_EQ(e.args[1], sent.speed);
    EXPECT_EQ(e.args[4], sent.tip);
    EXPECT_LE(arcDistance(sent.arc, chosen.arc), 900);
    EXPECT_LE(std::abs(sent.speed - std::clamp(chosen.speed, 100, 2000)), 50);
    EXPECT_LE(std::abs(sent.tip - chosen.tip), 62500);
}

TEST_F(AutopilotTest, FromTheKeyboardAloneItStartsBreaksPlacesAndShoots) {
    desk.SetStatus(DeskStatus::BeforeGame);
    Attach(quickKeys());
    ASSERT_TRUE(WaitFor("AgreeStart"));
    desk.StartDeal(0);

    Rack(0, DeskStatus::BreakAiming);
    desk.StartChoice(0);
    ASSERT_TRUE(WaitFor("Begin_OnStart"));
    ASSERT_EQ(plans.size(), 1u);
    expectKeyed(*host.sink.Last("Begin_OnStart"), plans[0]);
    EXPECT_FALSE(plans[0].strike); // no pointer gesture planned
    host.WaitForShot();

    const desk::SphereRecords table =
        tableWith(0, 0, {{1, 5, 3}, {9, -8, 6}, {8, 12, -4}, {12, 20, 10}}, desk::kPocketedEarlier);
    Rack(0, DeskStatus::Aiming, table);
    desk.EndCrashWithStatus(0, 1, 16, table, 1, DeskStatus::BallInHand);
    ASSERT_TRUE(WaitFor("Moved"));
    ASSERT_EQ(plans.size(), 2u);
    ASSERT_TRUE(plans[1].placementKeys);
    const desk::test::FiredEvent& moved = *host.sink.Last("Moved");
    const desk::WorldPoint at{desk::fromInterface(static_cast<int32_t>(moved.args[0])),
                              desk::fromInterface(static_cast<int32_t>(moved.args[1]))};
    EXPECT_TRUE(desk::cuePlacementArea().Contains(at.x, at.y));
    EXPECT_NEAR(at.x, plans[1].choice.placement->x / 1e6, 0.15);
    EXPECT_NEAR(at.y, plans[1].choice.placement->y / 1e6, 0.15);

    desk.BallMoved(0, static_cast<int32_t>(moved.args[0]), static_cast<int32_t>(moved.args[1]), 0);
    desk.SetStatus(DeskStatus::Aiming);
    ASSERT_TRUE(WaitFor("Begin_OnPlay"));
    ASSERT_EQ(plans.size(), 3u);
    expectKeyed(*host.sink.Last("Begin_OnPlay"), plans[2]);
    EXPECT_EQ(pilot->TurnsPlayed(), 3);
}

// Turns that are not the local player's, or a desk that only watches: the
// autopilot sends nothing at all.
TEST_F(AutopilotTest, LeavesOtherTurnsAlone) {
    struct Case {
        const char* name;
        int16_t loc;
        int16_t status;
        bool watching;
    };
    const Case cases[] = {{"the other player breaks", 1, DeskStatus::BreakAiming, false},
                          {"the other player aims", 1, DeskStatus::Aiming, false},
                          {"waiting for the server", 0, DeskStatus::NoInput, false},
                          {"before the game, agreed already", 0, DeskStatus::BeforeGame, false},
                          {"a watching desk", 0, DeskStatus::Aiming, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desk.SetWatchStyle(c.watching ? 1 : 0);
        Rack(c.loc, c.status);
        desk.StartChoice(c.loc);
        desk.StartDeal(0); // the local player is ready
        host.sink.clear();
        Attach();
        test_support::runEventsFor(150);
        EXPECT_TRUE(host.sink.events.empty());
        EXPECT_TRUE(plans.empty());
        delete pilot;
        pilot = nullptr;
    }
}

TEST_F(AutopilotTest, AgreesToStartAgainOnlyWhenUnanswered) {
    desk.SetStatus(DeskStatus::BeforeGame);
    Attach();
    ASSERT_TRUE(WaitFor("AgreeStart"));
    EXPECT_TRUE(plans.empty());
    // The host has not answered yet: no second click at once...
    test_support::runEventsFor(150);
    EXPECT_EQ(host.sink.Count("AgreeStart"), 1);
    // ...but one after a while, as the click may never have reached the
    // server (a table not yet running, a connection lost).
    ASSERT_TRUE(WaitFor("AgreeStart", 2));
    // Answered: the player is ready and the button is not clicked again.
    desk.StartDeal(0);
    const int answered = host.sink.Count("AgreeStart");
    test_support::runEventsFor(1500);
    EXPECT_EQ(host.sink.Count("AgreeStart"), answered);
    // Up again after a game: one more click.
    Rack(0, DeskStatus::BreakAiming);
    desk.StartChoice(0);
    ASSERT_TRUE(WaitFor("Begin_OnStart"));
    host.WaitForShot();
    desk.StartGame();
    ASSERT_TRUE(WaitFor("AgreeStart", answered + 1));
}

// A turn taken away while the autopilot's hands are on the way (the other
// player's turn after a time-out): the rest of the gestures is dropped.
TEST_F(AutopilotTest, StopsWhenTheTurnIsGone) {
    Rack(0, DeskStatus::Aiming, tableWith(0, 0, {{4, 10, 5}}));
    desk.StartChoice(0);
    AutopilotSettings slow = quickHands();
    slow.stepMs = 40;
    Attach(slow);
    ASSERT_TRUE(test_support::waitUntil([&] { return !plans.empty(); }, 10000));
    desk.GuoInMoving(0, 1, 2); // the turn goes to the other player
    test_support::runEventsFor(600);
    EXPECT_EQ(host.sink.Count("Begin_OnPlay"), 0);
    EXPECT_EQ(host.sink.Count("StartCrash"), 0);
    EXPECT_EQ(pilot->TurnsPlayed(), 0);
}

// A modal message box (a network fault's) over the desk: the hands stay off
// the desk until the box is closed, as a person's, and the autopilot closes
// it after a moment's reading; then it plays its turn.
TEST_F(AutopilotTest, ClosesAMessageBoxBeforeItTouchesTheDesk) {
    Rack(0, DeskStatus::BreakAiming);
    desk.StartChoice(0);
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("network fault"),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    AutopilotSettings reading = quickHands();
    reading.thinkMs = 300;
    Attach(reading);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(test_support::waitUntil([&] { return !box.isVisible(); }, 10000));
    EXPECT_GE(t.elapsed(), reading.thinkMs);
    EXPECT_EQ(box.result(), QMessageBox::Ok);
    EXPECT_EQ(host.sink.Count("StartCrash"), 0);
    ASSERT_TRUE(WaitFor("Begin_OnStart"));
}

} // namespace
} // namespace autopilot
