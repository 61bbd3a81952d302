// Shots on desks made by the registry: the release and its report, the same
// shot replayed on other desks, the worker's hand-overs to the UI thread,
// CrashLoop, and a desk that goes away while its shot runs.
#include "CDeskHost.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <set>

namespace desk::test {
namespace {

using sound::Effect;

// ---- desk-sim, the reference for a shot ---------------------------------------------

struct SimShot {
    SphereRecords balls{};
    JudgeRecord judge{};
    std::vector<std::array<int32_t, 2 * kBallCount>> trace; // x, y of each ball per step
};

SimShot deskSim(uint32_t seed, int32_t arc, int32_t speed, int32_t tip, bool trace = false) {
    QStringList args{QStringLiteral("--seed"), QString::number(seed),     QStringLiteral("--arc"),
                     QString::number(arc),     QStringLiteral("--speed"), QString::number(speed),
                     QStringLiteral("--tip"),  QString::number(tip)};
    if (trace)
        args << QStringLiteral("--trace");
    QProcess sim;
    sim.start(QStringLiteral(DESK_SIM), args);
    EXPECT_TRUE(sim.waitForFinished(60000));
    const QJsonObject out = QJsonDocument::fromJson(sim.readAllStandardOutput()).object();
    SimShot shot;
    const QJsonArray balls = out.value(QLatin1String("balls")).toArray();
    EXPECT_EQ(balls.size(), kBallCount);
    for (int i = 0; i < kBallCount && i < balls.size(); ++i) {
        const QJsonObject b = balls[i].toObject();
        SphereRecord& r = shot.balls[static_cast<std::size_t>(i)];
        r.index = static_cast<int16_t>(b.value(QLatin1String("index")).toInt());
        r.m_nX = b.value(QLatin1String("x")).toInt();
        r.m_nY = b.value(QLatin1String("y")).toInt();
        r.m_nZ = 1000000;
        r.m_nStatus = static_cast<int16_t>(b.value(QLatin1String("status")).toInt());
        const QJsonArray rot = b.value(QLatin1String("rotation")).toArray();
        for (int k = 0; k < 12 && k < rot.size(); ++k)
            r.rotation[k] = rot[k].toInt();
    }
    const QJsonObject j = out.value(QLatin1String("judge")).toObject();
    const QJsonArray gone = j.value(QLatin1String("m_bGone")).toArray();
    for (int i = 0; i < 15 && i < gone.size(); ++i)
        shot.judge.m_bGone[i] = static_cast<int16_t>(gone[i].toInt());
    auto field = [&](const char* name) {
        return static_cast<int16_t>(j.value(QLatin1String(name)).toInt());
    };
    shot.judge.m_bWhiteGone = field("m_bWhiteGone");
    shot.judge.m_bOtherGone = field("m_bOtherGone");
    shot.judge.m_bIsTouch_Nothing = field("m_bIsTouch_Nothing");
    shot.judge.m_bIsTouch_Other = field("m_bIsTouch_Other");
    shot.judge.m_bIsTouch_No_Desk = field("m_bIsTouch_No_Desk");
    shot.judge.m_nFirst_Gone = field("m_nFirst_Gone");
    shot.judge.m_nNum_TouchDesk = field("m_nNum_TouchDesk");
    shot.judge.m_nFirst_Touch = field("m_nFirst_Touch");
    for (const QJsonValue& step : out.value(QLatin1String("trace")).toArray()) {
        std::array<int32_t, 2 * kBallCount> xy{};
        const QJsonArray points = step.toArray();
        for (int i = 0; i < kBallCount && i < points.size(); ++i) {
            xy[static_cast<std::size_t>(2 * i)] = points[i].toArray()[0].toInt();
            xy[static_cast<std::size_t>(2 * i + 1)] = points[i].toArray()[1].toInt();
        }
        shot.trace.push_back(xy);
    }
    return shot;
}

void expectSameBalls(const SphereRecords& actual, const SphereRecords& expected) {
    for (int i = 0; i < kBallCount; ++i) {
        SCOPED_TRACE(i);
        const SphereRecord& a = actual[static_cast<std::size_t>(i)];
        const SphereRecord& e = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.index, e.index);
        EXPECT_EQ(a.m_nX, e.m_nX);
        EXPECT_EQ(a.m_nY, e.m_nY);
        EXPECT_EQ(a.m_nZ, e.m_nZ);
        EXPECT_EQ(a.m_nStatus, e.m_nStatus);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(a.rotation[k], e.rotation[k]) << "rotation " << k;
    }
}

// The balls a desk shows at rest are where the records put them.
void expectSceneHolds(const control::DeskScene& scene, const SphereRecords& expected) {
    for (std::size_t i = 0; i < std::size_t(kBallCount); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toInterface(scene.balls[i].position.x), expected[i].m_nX);
        EXPECT_EQ(toInterface(scene.balls[i].position.y), expected[i].m_nY);
        EXPECT_EQ(scene.balls[i].status, expected[i].m_nStatus);
    }
}

void expectSameJudge(const JudgeRecord& a, const JudgeRecord& e) {
    EXPECT_EQ(0, std::memcmp(&a, &e, sizeof a));
}

std::vector<std::string> without(std::vector<std::string> names, const std::string& drop) {
    std::erase(names, drop);
    return names;
}

// ---- the local player's break ---------------------------------------------------------

constexpr uint32_t kSeed = 11;

class DeskShotTest : public DeskFixture {
protected:
    // The break dealt to loc 0 with its clock running.
    void DealBreak() {
        Rack(0, DeskStatus::BreakAiming, standardRack(kSeed));
        desk.StartChoice(0);
        host.sink.clear();
    }
};

TEST_F(DeskShotTest, ChargedBreakIsReportedAsDeskSimComputesIt) {
    DealBreak();
    const BallPosition foot = footSpot();
    const QPoint towardsRack = host.PixelAt(foot.x, foot.y + 0.4);
    host.Move(towardsRack.x(), towardsRack.y());
    ASSERT_EQ(host.sink.Names(), std::vector<std::string>{"Turn_OnStart"});
    const int64_t arc = host.sink.events[0].args[0];
    host.Press(towardsRack.x(), towardsRack.y());
    timers.Advance(650);
    host.Release(towardsRack.x(), towardsRack.y());

    ASSERT_EQ(host.sink.Names(),
              (std::vector<std::string>{"Turn_OnStart", "StartCrash", "Begin_OnStart"}));
    EXPECT_EQ(host.sink.events[2].args, (std::vector<int64_t>{arc, 1300, 0, 0, 0}));
    EXPECT_EQ(host.Scene().status, DeskStatus::BreakInFlight);
    EXPECT_TRUE(host.site->IsShotRunning());
    // The stick is only drawn finishing its stroke now, no longer aimed
    // (TheCueStrokesIntoTheBallAndWaitsAtItForTheNextShot follows it).
    EXPECT_FALSE(host.Scene().aimLine.shown);
    EXPECT_EQ(host.Scene().turnLoc, 0);
    EXPECT_EQ(host.Scene().clockSeconds, 0);

    host.WaitForShot();
    EXPECT_EQ(
        without(host.sink.Names(), "SendDetect"),
        (std::vector<std::string>{"Turn_OnStart", "StartCrash", "Begin_OnStart", "End_OnStart"}));
    const FiredEvent* end = host.sink.Last("End_OnStart");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->args, (std::vector<int64_t>{16, 16}));

    const SimShot reference = deskSim(kSeed, static_cast<int32_t>(arc), 1300, 0);
    expectSameBalls(end->records, reference.balls);
    expectSameJudge(end->judge, reference.judge);

    // Everything reached the host on its own thread; the worker only stepped.
    for (const FiredEvent& e : host.sink.events)
        EXPECT_EQ(e.thread, std::this_thread::get_id()) << e.name;
    EXPECT_EQ(host.frames->foreignThreadFrames, 0);
    EXPECT_GT(host.frames->frames, 100);
    EXPECT_EQ(host.sounds->Played().front(), Effect::Strike);
    EXPECT_EQ(host.Scene().status, DeskStatus::BreakInFlight); // until the verdict
}

// At the strike the stick is drawn moving from its pull-back into the ball
// for a moment, then leaves the table while the balls run; when the player's
// next turn comes it waits at the cue ball, no longer pulled back.
TEST_F(DeskShotTest, TheCueStrokesIntoTheBallAndWaitsAtItForTheNextShot) {
    DealBreak();
    const Vec3 cueBall = Scene().balls[kCueBall].position;
    const QPoint towardsRack = host.PixelAt(footSpot().x, footSpot().y + 0.4);
    host.Move(towardsRack.x(), towardsRack.y());
    host.Press(towardsRack.x(), towardsRack.y());
    timers.Advance(650);
    const control::SceneCue charged = Scene().cue;
    ASSERT_TRUE(charged.shown);
    ASSERT_GT(charged.pullBack, 3.0);
    host.frames->cues.clear();
    host.Release(towardsRack.x(), towardsRack.y());
    host.WaitForShot();

    const std::vector<control::SceneCue>& cues = host.frames->cues;
    ASSERT_GT(cues.size(), 20u);
    std::size_t stroke = 0;
    double last = charged.pullBack;
    for (; stroke < cues.size() && cues[stroke].shown; ++stroke) {
        SCOPED_TRACE(stroke);
        EXPECT_EQ(cues[stroke].angle, charged.angle);
        EXPECT_EQ(cues[stroke].ballPoint.x, cueBall.x);
        EXPECT_EQ(cues[stroke].ballPoint.y, cueBall.y);
        EXPECT_LE(cues[stroke].pullBack, last) << "the stick only moves into the ball";
        EXPECT_GE(cues[stroke].pullBack, kBallRadius);
        last = cues[stroke].pullBack;
    }
    EXPECT_GE(stroke, 3u) << "the stroke is seen over a few frames";
    EXPECT_LT(last, charged.pullBack);
    for (std::size_t k = stroke; k < cues.size(); ++k)
        ASSERT_FALSE(cues[k].shown) << "frame " << k << ": the stick stays off while balls run";

    const FiredEvent breakEnd = *host.sink.Last("End_OnStart");
    desk.EndCrashWithStatus(0, 1, 16, breakEnd.records, 0, DeskStatus::Aiming);
    const control::DeskScene next = Scene();
    ASSERT_TRUE(next.cue.shown);
    EXPECT_EQ(next.cue.pullBack, kBallRadius);
    EXPECT_NEAR(next.cue.ballPoint.x, next.balls[kCueBall].position.x, 1e-9);
    EXPECT_NEAR(next.cue.ballPoint.y, next.balls[kCueBall].position.y, 1e-9);
}

// One player's desk through a game's first turns, driven as the table logic
// drives it; the events come exactly in this order, all on the UI thread.
TEST_F(DeskShotTest, FromTheStartButtonToATimeOut) {
    desk.StartGame();
    host.Press(420, 260);
    desk.StartDeal(0);
    desk.StartDeal(1);

    // The break.
    Rack(0, DeskStatus::BreakAiming, standardRack(kSeed));
    desk.StartChoice(0);
    const QPoint rackSide = host.PixelAt(footSpot().x, footSpot().y + 0.5);
    host.Move(rackSide.x(), rackSide.y());
    host.Press(rackSide.x(), rackSide.y());
    timers.Advance(500);
    host.Release(rackSide.x(), rackSide.y());
    host.WaitForShot();
    const FiredEvent breakEnd = *host.sink.Last("End_OnStart");

    // The verdict: the breaker plays on with solids.
    desk.EndCrashWithStatus(0, 1, 16, breakEnd.records, 0, DeskStatus::Aiming);
    desk.SetMyColor(0);
    EXPECT_EQ(Scene().banner.text, gbk("本局您的目标是单色球"));
    EXPECT_EQ(Scene().turnLoc, 0);

    // A shot in play, aimed the other way round.
    const Vec3 cue = Scene().balls[kCueBall].position;
    const QPoint back = host.PixelAt(cue.x - 10, cue.y);
    host.Move(back.x(), back.y());
    host.Press(back.x(), back.y());
    host.Release(back.x(), back.y());
    host.WaitForShot();
    ASSERT_NE(host.sink.Last("End_OnPlay"), nullptr);

    // The other player fouled: ball in hand for Ann.
    desk.EndCrashWithStatus(0, 2, 16, tableWith(-20, 5, {{1, 10, 5}, {7, 12, 8}}, 2), 1,
                            DeskStatus::BallInHand);
    EXPECT_EQ(Scene().banner.text, gbk("请Ann开始摆放白球"));
    host.Move(100, 300);
    host.Move(150, 280);
    host.Press(150, 280);
    const FiredEvent moved = *host.sink.Last("Moved");
    desk.SetStatus(DeskStatus::Aiming);
    desk.BallMoved(0, static_cast<int32_t>(moved.args[0]), static_cast<int32_t>(moved.args[1]), 0);
    EXPECT_EQ(Scene().banner.text, gbk("请Ann开始击球,获得2次机会"));
    EXPECT_TRUE(Scene().cue.shown);
    EXPECT_TRUE(Scene().aimLine.shown);

    // Ann waits too long.
    timers.Advance(30000);
    desk.GuoInPlay(0, 1, 1);
    EXPECT_EQ(Scene().banner.text, gbk("Ann放弃击球,Bob获得1次机会"));
    EXPECT_EQ(Scene().turnLoc, 1);

    const std::vector<std::string> expected{
        "AgreeStart",  "Turn_OnStart", "StartCrash",   "Begin_OnStart", "End_OnStart",
        "Turn_OnPlay", "StartCrash",   "Begin_OnPlay", "End_OnPlay",    "Moving",
        "Moving",      "Moved",        "Guo"};
    EXPECT_EQ(without(host.sink.Names(), "SendDetect"), expected);
    EXPECT_EQ(host.sink.Last("Begin_OnStart")->args[1], 1000);
    EXPECT_EQ(host.sink.Last("Begin_OnPlay")->args,
              (std::vector<int64_t>{host.sink.Last("Turn_OnPlay")->args[0], 100, 0, 0, 0}));
    for (const FiredEvent& e : host.sink.events)
        EXPECT_EQ(e.thread, std::this_thread::get_id()) << e.name;
}

// Another desk replays the shot from StartCrash with the same values; a
// watcher ends it with EndCrash and the balls where the shooter had them.
TEST_F(DeskShotTest, WatcherReplaysTheShotAndEndsWithEndCrash) {
    constexpr int32_t kArc = -250000;
    constexpr int32_t kSpeed = 1700;
    constexpr int32_t kTip = 300000;
    CDeskHost watcher;
    watcher.desk->SetWatchStyle(1);
    watcher.desk->SetStatus(DeskStatus::BreakInFlight);
    watcher.desk->StartOneHand(1, 16, standardRack(kSeed));
    watcher.desk->StartCrash(1, kArc, kSpeed, 0, 0, kTip);
    EXPECT_EQ(watcher.sink.Names(), std::vector<std::string>{"StartCrash"});
    watcher.WaitForShot();
    EXPECT_EQ(without(watcher.sink.Names(), "SendDetect"),
              (std::vector<std::string>{"StartCrash", "EndCrash"}));

    expectSceneHolds(watcher.Scene(), deskSim(kSeed, kArc, kSpeed, kTip).balls);
    EXPECT_FALSE(watcher.Scene().cue.shown);
    EXPECT_TRUE(host.sink.events.empty()); // the other desk heard nothing of it
}

// Shown faster, the watched shot still runs step for step: it ends exactly
// where the simulator (and the real-time run) puts the balls.
TEST_F(DeskShotTest, AShotShownFasterEndsWhereTheRealTimeShotEnds) {
    constexpr int32_t kArc = 610000;
    constexpr int32_t kSpeed = 1700;
    const SimShot reference = deskSim(kSeed, kArc, kSpeed, 0);
    for (const int16_t pace : {int16_t(2), int16_t(4)}) {
        SCOPED_TRACE(pace);
        CDeskHost watcher;
        watcher.desk->SetWatchStyle(1);
        watcher.desk->SetPace(pace);
        watcher.desk->SetStatus(DeskStatus::BreakInFlight);
        watcher.desk->StartOneHand(1, 16, standardRack(kSeed));
        watcher.desk->StartCrash(1, kArc, kSpeed, 0, 0, 0);
        watcher.WaitForShot();
        expectSceneHolds(watcher.Scene(), reference.balls);
    }
}

// The other player's desk (not watching), given the in-flight status by the
// host, replays the shot in play with its tip offset.
TEST_F(DeskShotTest, ReplayedShotInPlayCarriesTheTipOffset) {
    constexpr int32_t kArc = -3000000;
    Rack(1, DeskStatus::Aiming, standardRack(kSeed));
    desk.StartChoice(1);
    desk.SetStatus(DeskStatus::InFlight);
    desk.StartCrash(1, kArc, 2400, 0, 0, -600000);
    host.WaitForShot();
    EXPECT_EQ(host.sink.Count("EndCrash"), 1);
    // above 2000 counts as 2000
    expectSceneHolds(Scene(), deskSim(kSeed, kArc, 2000, -600000).balls);
}

// Only the desk whose player struck a shot reports it; every other desk ends
// its replay with EndCrash, whatever status the host gave it and however
// long the verdict takes: the replay of the other seat's shot (608 or 616
// relayed) and of a shot in flight after a reconnect (643 or 645, which
// may name the own seat).
TEST_F(DeskShotTest, OnlyTheShootersDeskReportsTheShot) {
    struct Case {
        bool watching;
        int16_t aiming;
        int16_t inFlight;
        int16_t loc;
    };
    for (const Case& c : {
             Case{false, DeskStatus::BreakAiming, DeskStatus::BreakInFlight, 1},
             Case{false, DeskStatus::Aiming, DeskStatus::InFlight, 1},
             Case{false, DeskStatus::BreakAiming, DeskStatus::BreakInFlight, 0},
             Case{false, DeskStatus::Aiming, DeskStatus::InFlight, 0},
             Case{true, DeskStatus::BreakAiming, DeskStatus::BreakInFlight, 1},
             Case{true, DeskStatus::Aiming, DeskStatus::InFlight, 0},
         }) {
        SCOPED_TRACE(testing::Message() << "watching " << c.watching << ", status " << c.inFlight
                                        << ", loc " << c.loc);
        desk.SetWatchStyle(c.watching ? 1 : 0);
        Rack(c.loc, c.aiming, standardRack(kSeed));
        desk.StartChoice(c.loc);
        desk.SetStatus(c.inFlight);
        host.sink.clear();
        desk.StartCrash(c.loc, 250000, 1800, 0, 0, 0);
        host.WaitForShot();
        timers.Advance(120000); // the verdict is late
        QCoreApplication::processEvents();
        desk.EndCrashWithStatus(1, 1, 16, standardRack(kSeed), 0, c.aiming);
        EXPECT_EQ(without(host.sink.Names(), "SendDetect"),
                  (std::vector<std::string>{"StartCrash", "EndCrash"}));
    }
}

TEST_F(DeskShotTest, PocketedBallSoundsAndLightsItsPocket) {
    const SphereRecords table = tableWith(-20, 12, {{0, -25, 17}});
    for (int32_t speed : {500, 600}) {
        SCOPED_TRACE(speed);
        Rack(0, DeskStatus::Aiming, table);
        desk.SetStatus(DeskStatus::InFlight);
        host.sounds->Clear();
        host.sink.clear();
        desk.StartCrash(0, -3926990, speed, 0, 0, 0);
        host.WaitForShot();
        ASSERT_EQ(host.sink.Count("EndCrash"), 1);
        ASSERT_EQ(Scene().balls[0].status, kPocketedThisShot);
        const std::vector<Effect> played = host.sounds->Played();
        EXPECT_EQ(played.front() == Effect::Strike, speed > 500);
        EXPECT_NE(std::find(played.begin(), played.end(), Effect::BallDown), played.end());
        EXPECT_TRUE(host.Scene().pocketLights[0].shown);
        timers.Advance(399);
        EXPECT_TRUE(host.Scene().pocketLights[0].shown);
        EXPECT_EQ(host.Scene().pocketLights[0].frame, 4);
        timers.Advance(1);
        EXPECT_FALSE(host.Scene().pocketLights[0].shown);
    }
}

TEST_F(DeskShotTest, ANewStrikeReplacesAShotStillRunning) {
    Rack(1, DeskStatus::Aiming, standardRack(kSeed));
    desk.SetStatus(DeskStatus::InFlight);
    desk.StartCrash(1, 0, 2000, 0, 0, 0);
    QCoreApplication::processEvents();
    desk.StartCrash(1, -3000000, 2000, 0, 0, -600000);
    host.WaitForShot();
    EXPECT_EQ(without(host.sink.Names(), "SendDetect"),
              (std::vector<std::string>{"StartCrash", "StartCrash", "EndCrash"}));
    EXPECT_FALSE(host.site->IsShotRunning());
}

// ---- CrashLoop --------------------------------------------------------------------------

struct CrashLoopCase {
    bool watching;
    int16_t turnLoc;
    std::vector<std::string> events;
};

TEST_F(DeskShotTest, CrashLoopRunsTheRestOfTheShotAtOnce) {
    for (const CrashLoopCase& c : {
             CrashLoopCase{false, 0, {"StartCrash", "EndCrash", "EndCrash", "End_OnStart"}},
             CrashLoopCase{
                 false, 1, {"StartCrash", "EndCrash", "EndCrash", "End_OnStart_NoSendJg"}},
             CrashLoopCase{true, 0, {"StartCrash", "EndCrash", "EndCrash"}},
         }) {
        SCOPED_TRACE(testing::Message() << c.watching << "/" << c.turnLoc);
        desk.SetWatchStyle(c.watching ? 1 : 0);
        Rack(c.turnLoc, DeskStatus::Aiming, standardRack(kSeed));
        desk.StartChoice(c.turnLoc);
        desk.SetStatus(DeskStatus::InFlight);
        host.sink.clear();
        desk.StartCrash(c.turnLoc, 0, 2000, 0, 0, 0);
        desk.CrashLoop();
        EXPECT_FALSE(host.site->IsShotRunning());
        EXPECT_EQ(without(host.sink.Names(), "SendDetect"), c.events);
        if (const FiredEvent* start = host.sink.Last("End_OnStart"))
            expectSceneHolds(Scene(), start->records);
        // Nothing is left over for the event loop.
        QCoreApplication::processEvents();
        const std::size_t fired = host.sink.events.size();
        desk.CrashLoop(); // no shot: nothing
        EXPECT_EQ(host.sink.events.size(), fired);
    }
}

// ---- the worker and the UI thread ---------------------------------------------------------

// Frames drawn on the UI thread while the worker steps freely always show
// the balls as one step left them.
TEST_F(DeskShotTest, FramesDuringAShotShowWholeSteps) {
    constexpr int32_t kArc = 0;
    const SimShot reference = deskSim(kSeed, kArc, 2000, 0, true);
    ASSERT_GT(reference.trace.size(), 100u);
    std::set<std::array<int32_t, 2 * kBallCount>> steps(reference.trace.begin(),
                                                        reference.trace.end());
    std::array<int32_t, 2 * kBallCount> start{};
    const SphereRecords rackRecords = standardRack(kSeed);
    for (int i = 0; i < kBallCount; ++i) {
        start[static_cast<std::size_t>(2 * i)] = rackRecords[static_cast<std::size_t>(i)].m_nX;
        start[static_cast<std::size_t>(2 * i + 1)] = rackRecords[static_cast<std::size_t>(i)].m_nY;
    }

    host.site->SetShotClock(std::make_shared<CRunawayShotClock>());
    Rack(1, DeskStatus::Aiming, rackRecords);
    start = [&] {
        std::array<int32_t, 2 * kBallCount> xy{};
        const control::DeskScene s = host.Scene();
        for (int i = 0; i < kBallCount; ++i) {
            xy[static_cast<std::size_t>(2 * i)] = toInterface(s.balls[i].position.x);
            xy[static_cast<std::size_t>(2 * i + 1)] = toInterface(s.balls[i].position.y);
        }
        return xy;
    }();
    desk.SetStatus(DeskStatus::InFlight);
    desk.StartCrash(1, kArc, 2000, 0, 0, 0);
    int seen = 0;
    while (host.site->IsShotRunning()) {
        const control::DeskScene s = host.Scene();
        if (!s.shotRunning)
            break;
        std::array<int32_t, 2 * kBallCount> xy{};
        for (int i = 0; i < kBallCount; ++i) {
            xy[static_cast<std::size_t>(2 * i)] = toInterface(s.balls[i].position.x);
            xy[static_cast<std::size_t>(2 * i + 1)] = toInterface(s.balls[i].position.y);
        }
        ASSERT_TRUE(xy == start || steps.count(xy)) << "a frame between two steps";
        ++seen;
        QCoreApplication::processEvents();
    }
    host.WaitForShot();
    EXPECT_GT(seen, 0);
    expectSceneHolds(host.Scene(), reference.balls);
}

TEST_F(DeskShotTest, DestroyingTheDeskWhileItsShotRunsEndsTheWorker) {
    auto clock = std::make_shared<CHeldShotClock>(20);
    host.site->SetShotClock(clock);
    DealBreak();
    desk.SetStatus(DeskStatus::BreakInFlight);
    desk.StartCrash(0, 0, 2000, 0, 0, 0);
    ASSERT_TRUE(test_support::waitUntil([&] { return clock->Held(); }));
    const bool running = host.site->IsShotRunning();
    // Let go, the worker steps on to its next hand-over, which cannot be
    // answered before the desk goes.
    clock->Release();
    ASSERT_TRUE(running);
    host.widget.reset();
    const std::size_t fired = host.sink.events.size();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(host.sink.events.size(), fired);
    EXPECT_EQ(host.sink.Count("End_OnStart"), 0);
}

// A host may also drop the desk from inside one of the shot's own events,
// while the worker waits for that very event.
TEST_F(DeskShotTest, DestroyingTheDeskFromInsideAShotEvent) {
    DealBreak();
    desk.SetStatus(DeskStatus::BreakInFlight);
    host.sink.onEvent = [this](const FiredEvent& e) {
        if (e.name == "SendDetect")
            host.widget.reset();
    };
    desk.StartCrash(0, 0, 2000, 0, 0, 0);
    while (host.widget && host.site->IsShotRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_FALSE(host.widget) << "the shot ended before its detect request";
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(host.sink.Names().back(), "SendDetect");
}

// The end of one shot may start the next one at once (a host answering the
// end of a replay with the verdict and the next replayed shot).
TEST_F(DeskShotTest, AShotStartedFromTheEndOfTheLastOne) {
    Rack(1, DeskStatus::Aiming, standardRack(kSeed));
    desk.SetStatus(DeskStatus::InFlight);
    int ends = 0;
    host.sink.onEvent = [&](const FiredEvent& e) {
        if (e.name == "EndCrash" && ++ends == 1) {
            desk.EndCrashWithStatus(1, 1, 16, standardRack(kSeed), 0, DeskStatus::InFlight);
            desk.StartCrash(1, -1000000, 800, 0, 0, 0);
        }
    };
    desk.StartCrash(1, 0, 900, 0, 0, 0);
    host.WaitForShot();
    while (ends < 2 && host.site->IsShotRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    host.WaitForShot();
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(host.sink.Count("StartCrash"), 2);
}

} // namespace
} // namespace desk::test
