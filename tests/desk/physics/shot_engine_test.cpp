/*
 * Drives CShotEngine end to end. Racks and placements go in as SphereRecords, Strike starts a
 * shot, Step advances it one physics step and returns a StepReport, and FinishShot settles the
 * end. RunShot performs the whole sequence and returns the final records, the judge record and the
 * step count. The tests cover rails catching fast balls, power limits, pocketing events, balls
 * found off the table, follow and draw, both step loops, the step cap, placements, parameters, and
 * bit-exact results across engines, earlier history and threads. Helpers compare outcomes by raw
 * bytes and check records the way a peer reads them.
 */
#include "desk/physics/CShotEngine.h"

#include "TableSetup.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"
#include "desk/physics/CPhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>

namespace desk {
namespace {

using test::TableSetup;

// Arcs are in millionths of a radian, as the 45° shot at 785398 further down shows: 1570796 is a
// quarter turn up and 3141592 a half turn to the left.
constexpr int32_t kArcRight = 0;
constexpr int32_t kArcUp = 1570796;
constexpr int32_t kArcLeft = 3141592;
constexpr int32_t kArcDown = -1570796;

// Ball-centre range along the straight rails.
constexpr double kMinX = -25.85, kMaxX = 25.15, kMinY = -6.25, kMaxY = 17.95;

// Speed across the table only; the vertical component is ignored.
double planarSpeed(const CShotEngine& e, int ball) {
    const Vec3 v = e.World().LinearVelocity(ball);
    return std::hypot(v.x, v.y);
}

bool sameResult(const ShotOutcome& a, const ShotOutcome& b) {
    // The records and the judge record are compared byte for byte, so two results match only when
    // they agree to the bit and in step count; no tolerance applies.
    return a.steps == b.steps && std::memcmp(a.balls.data(), b.balls.data(), sizeof a.balls) == 0 &&
           std::memcmp(&a.judge, &b.judge, sizeof a.judge) == 0;
}

std::vector<ShotEvent> eventsOf(const StepReport& r) {
    return r.events;
}

ShotEvent sound(Sound s) {
    return {ShotEvent::Kind::PlaySound, static_cast<int>(s)};
}
ShotEvent light(int pocket) {
    return {ShotEvent::Kind::PocketLight, pocket};
}

// Whether a point lies inside the table outline (pocket mouths included).
bool insideOutline(const CTableLayout& t, double x, double y) {
    bool inside = false;
    // Even-odd crossing test over the outline polygon. b trails a, starting at the second-to-last
    // vertex, so the edge from that vertex back to vertex 0 closes the shape and the last vertex
    // is never read. Each edge that straddles y and lies to the right of the point flips the
    // result.
    for (int a = 0, b = kOutlineVertexCount - 2; a < kOutlineVertexCount - 1; b = a++) {
        const double xa = t.VertexX(a), ya = t.VertexY(a), xb = t.VertexX(b), yb = t.VertexY(b);
        if ((ya > y) != (yb > y) && x < (xb - xa) * (y - ya) / (yb - ya) + xa)
            inside = !inside;
    }
    return inside;
}

// Distance from a point to an axis-parallel box in the plane.
double distanceToBox(double x, double y, const BoxSpec& b) {
    // Per-axis gap outside the box, zero within its extent. A point 3 right of the centre of a box
    // with sx 2 is 3 - 1 = 2 away in x.
    const double dx = std::max(std::fabs(x - b.cx) - b.sx / 2, 0.0);
    const double dy = std::max(std::fabs(y - b.cy) - b.sy / 2, 0.0);
    return std::hypot(dx, dy);
}

// ---- the strike and the cushions ------------------------------------------

struct RailCase {
    const char* name;
    double x, y;
    int32_t arc;
};

class FullPowerAtARail : public ::testing::TestWithParam<RailCase> {};

TEST_P(FullPowerAtARail, TheLayersCatchTheBallAndItStaysOnTheTable) {
    const RailCase c = GetParam();
    CShotEngine e;
    // All other balls wait in the tray, so the cue ball runs alone into one rail at full power.
    e.PlaceRack(TableSetup().On(kCueBall, c.x, c.y).records);
    e.Strike({c.arc, 2000, 0});
    double maxStepLength = 0;
    Vec3 last = e.World().Position(kCueBall);
    for (;;) {
        const StepReport& r = e.Step();
        const Vec3 p = e.World().Position(kCueBall);
        // The longest planar move in a single step. It is required below to exceed 1, a layer's
        // thickness, so these cases really test layers catching a ball that could cross one in a
        // step.
        maxStepLength = std::max(maxStepLength, std::hypot(p.x - last.x, p.y - last.y));
        last = p;
        // Never past the first layer: its outer face is 1.5 outside the rail line.
        EXPECT_GT(p.x, -26.35 - 1.5) << c.name << " step " << r.step;
        EXPECT_LT(p.x, 25.65 + 1.5) << c.name << " step " << r.step;
        EXPECT_GT(p.y, -6.75 - 1.5) << c.name << " step " << r.step;
        EXPECT_LT(p.y, 18.45 + 1.5) << c.name << " step " << r.step;
        if (r.finished)
            break;
    }
    e.FinishShot();
    EXPECT_GT(maxStepLength, 1.0) << "the ball should cross more than a layer per step";
    EXPECT_TRUE(e.Ball(kCueBall).touchedCushion || e.Judge().m_bWhiteGone == 0);
    EXPECT_EQ(e.Judge().m_bWhiteGone, 0) << c.name;
    const Vec3 p = e.World().Position(kCueBall);
    // The end position must lie within the straight-rail centre range, allowing 0.01 of tolerance.
    EXPECT_GE(p.x, kMinX - 0.01) << c.name;
    EXPECT_LE(p.x, kMaxX + 0.01) << c.name;
    EXPECT_GE(p.y, kMinY - 0.01) << c.name;
    EXPECT_LE(p.y, kMaxY + 0.01) << c.name;
}

// Each case aims the cue ball straight at a different rail. The case name becomes the test name's
// suffix.
INSTANTIATE_TEST_SUITE_P(Rails, FullPowerAtARail,
                         ::testing::Values(RailCase{"right", 15, 5.65, kArcRight},
                                           RailCase{"left", -15, 5.65, kArcLeft},
                                           RailCase{"top_left", -14, 5, kArcUp},
                                           RailCase{"bottom_right", 13, 5, kArcDown}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ShotEngine, CueBallAloneKeepsItsSpeedUntilTheFirstCushionThenLosesAFixedAmountPerStep) {
    CShotEngine e;
    e.PlaceRack(TableSetup().On(kCueBall, -20, 5.65).records);
    e.Strike({kArcRight, 2000, 0});

    // The impulse is 2000 × 0.05; rolling on the rough bed takes 2/7 of the
    // linear speed into spin in the first step.
    e.Step();
    const double mass = e.World().BallMass(kCueBall);
    // The impulse is 2000 × 0.05 = 100. The speed is 100 / mass, and rolling keeps 5/7 of it after
    // the first step.
    EXPECT_NEAR(planarSpeed(e, kCueBall), 2000 * 0.05 / mass * 5 / 7, 0.01);

    e.Step();
    e.Step(); // rolling has settled
    const double cruising = planarSpeed(e, kCueBall);
    int contactStep = 0;
    // The count starts at 4 because three steps are already taken. The cap of 200 ends the search
    // if no cushion is reached, and the assert below then fails. Until contact the speed must hold
    // to 1e-9.
    for (int n = 4; n < 200 && contactStep == 0; ++n) {
        e.Step();
        if (e.Ball(kCueBall).touchedCushion) {
            contactStep = n;
        } else {
            EXPECT_NEAR(planarSpeed(e, kCueBall), cruising, 1e-9) << "step " << n;
        }
    }
    ASSERT_GT(contactStep, 0);

    // After the cushion the loop takes 0.04 off the speed each step; the bed
    // hands 2/7 of that back from the spin, so the ball rolls on losing 0.04 × 5/7.
    e.Step();
    e.Step();
    e.Step();
    double previous = planarSpeed(e, kCueBall);
    for (int n = 0; n < 20; ++n) {
        e.Step();
        const double now = planarSpeed(e, kCueBall);
        EXPECT_NEAR(previous - now, 0.04 * 5 / 7, 1e-6) << "step " << n;
        previous = now;
    }
}

TEST(ShotEngine, PowerAbove2000IsClampedAndAbove500SoundsStrong) {
    const SphereRecords rack = standardRack(3);
    CShotEngine e;
    e.PlaceRack(rack);
    // Strike returns whether the shot is strong: anything over 500 is, and 500 itself is not.
    EXPECT_TRUE(e.Strike({0, 2001, 0}));
    // The rack is placed again before each strike so that every strike starts from the same state.
    e.PlaceRack(rack);
    EXPECT_TRUE(e.Strike({0, 501, 0}));
    e.PlaceRack(rack);
    EXPECT_FALSE(e.Strike({0, 500, 0}));

    CShotEngine a, b, c;
    a.PlaceRack(rack);
    b.PlaceRack(rack);
    c.PlaceRack(rack);
    // The three engines start alike, so equal outcomes for 2000, 2001 and a million show that
    // power stops at 2000.
    const ShotOutcome at2000 = a.RunShot({0, 2000, 0});
    EXPECT_TRUE(sameResult(at2000, b.RunShot({0, 2001, 0})));
    EXPECT_TRUE(sameResult(at2000, c.RunShot({0, 1000000, 0})));
}

TEST(ShotEngine, NegativePowerStrikesNothing) {
    const SphereRecords rack = TableSetup().On(kCueBall, 0, 5.65).records;
    CShotEngine e;
    e.PlaceRack(rack);
    const ShotOutcome out = e.RunShot({0, -2000, 0});
    EXPECT_EQ(out.balls[kCueBall].m_nX, rack[kCueBall].m_nX);
    EXPECT_EQ(out.balls[kCueBall].m_nY, rack[kCueBall].m_nY);
}

TEST(ShotEngine, StrikeResetsTheRecordAndCarriesStatusesOn) {
    CShotEngine e;
    SphereRecords rack = TableSetup().On(kCueBall, 0, 5.65).On(2, 5, 5.65).records;
    // Both balls went down last shot. Strike must turn ball 4 into pocketed-earlier and bring the
    // cue ball back on the table.
    rack[4].m_nStatus = kPocketedThisShot;
    rack[kCueBall].m_nStatus = kPocketedThisShot;
    e.PlaceRack(rack);
    e.Strike({0, 0, 0});
    EXPECT_EQ(e.Statuses()[4], kPocketedEarlier);
    EXPECT_EQ(e.Statuses()[kCueBall], kOnTable);
    // The judge record starts fresh: no first ball gone and nothing touched yet.
    EXPECT_EQ(e.Judge().m_nFirst_Gone, -1);
    EXPECT_EQ(e.Judge().m_bIsTouch_Nothing, 1);
    EXPECT_TRUE(e.Running());
}

TEST(ShotEngine, AStrikeWithoutANewPlacementStillDrivesTheCueBall) {
    CShotEngine e;
    e.PlaceRack(TableSetup().On(kCueBall, -10, 5.65).records);
    // A zero-power shot run to its end switches every body off, so the next Strike must wake the
    // cue ball itself.
    e.RunShot({0, 0, 0}); // the end of a shot switches every body off
    ASSERT_FALSE(e.World().IsEnabled(kCueBall));
    const ShotOutcome out = e.RunShot({0, 800, 0});
    // Starting at x = -10, the cue ball must travel more than 2 units, which shows the strike
    // reached it.
    EXPECT_GT(placementFrom(out.balls[kCueBall]).x, -8.0); // rolled a few units
}

TEST(ShotEngine, StepWithoutAShotDoesNothing) {
    CShotEngine e;
    e.PlaceRack(standardRack(1));
    // With no Strike, Step reports a finished shot at step 0 and the records stay byte-for-byte
    // the same.
    const SphereRecords before = e.Records();
    const StepReport& r = e.Step();
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.step, 0);
    EXPECT_EQ(std::memcmp(before.data(), e.Records().data(), sizeof before), 0);
}

// ---- pocketing -----------------------------------------------------------------

TEST(ShotEngine, TwoBallsPocketedInOneStepGiveTheLowerIndexAsFirstGone) {
    CShotEngine e;
    e.PlaceRack(TableSetup()
                    .On(kCueBall, 0, 5.65)
                    .On(12, -27.5, 19.2) // in zone 0
                    .On(4, 26.9, -8.0)   // in zone 3
                    .records);
    // At zero power the cue ball stays put. Both object balls already lie in pocket zones, so both
    // go down in the first step.
    e.Strike({0, 0, 0});
    const StepReport& first = e.Step();
    // Each pocketed ball gives a sound and then its pocket light, in ball-index order: ball 4
    // (zone 3) before ball 12 (zone 0).
    EXPECT_EQ(eventsOf(first), (std::vector<ShotEvent>{sound(Sound::BallPocketed), light(3),
                                                       sound(Sound::BallPocketed), light(0)}));
    while (!e.Step().finished) {
    }
    e.FinishShot();
    const JudgeRecord& j = e.Judge();
    // Both go down in the same step, so the lower index, 4, counts as first gone.
    EXPECT_EQ(j.m_nFirst_Gone, 4);
    EXPECT_EQ(j.m_bGone[4], 1);
    EXPECT_EQ(j.m_bGone[12], 1);
    EXPECT_EQ(j.m_bWhiteGone, 0);
    EXPECT_EQ(e.Statuses()[4], kPocketedThisShot);
    EXPECT_EQ(e.Statuses()[12], kPocketedThisShot);
    // Both wait in their tray slots, in the start orientation.
    const SphereRecords out = e.Records();
    // Pocketed object balls move to their tray slots, and the records hold each slot as interface
    // integers.
    for (int b : {4, 12}) {
        const WorldPoint slot = e.View().TraySlot(b);
        EXPECT_EQ(out[static_cast<std::size_t>(b)].m_nX, toInterface(slot.x));
        EXPECT_EQ(out[static_cast<std::size_t>(b)].m_nY, toInterface(slot.y));
        EXPECT_EQ(out[static_cast<std::size_t>(b)].m_nStatus, kPocketedThisShot);
        for (std::size_t k = 0; k < 12; ++k)
            EXPECT_NEAR(e.Ball(b).rotation[k], startOrientation()[k], 1e-9);
    }
}

TEST(ShotEngine, CueBallAndBallFourPocketed) {
    CShotEngine e;
    // The cue ball starts inside zone 2 and ball 4 inside zone 3, so both drop in the first step.
    e.PlaceRack(TableSetup().On(kCueBall, 26.9, 19.35).On(4, 26.9, -8.0).records);
    e.Strike({0, 0, 0});
    const StepReport& first = e.Step();
    // Ball 4's events come first. The cue ball adds a CueBallGone event and its own sound before
    // its pocket light.
    EXPECT_EQ(eventsOf(first), (std::vector<ShotEvent>{sound(Sound::BallPocketed),
                                                       light(3),
                                                       {ShotEvent::Kind::CueBallGone, 0},
                                                       sound(Sound::CuePocketed),
                                                       light(2)}));
    // A pocketed cue ball is out of play from the step it drops.
    EXPECT_FALSE(e.Ball(kCueBall).inPlay);
    while (!e.Step().finished) {
    }
    e.FinishShot();
    EXPECT_EQ(e.Judge().m_bWhiteGone, 1);
    EXPECT_EQ(e.Judge().m_bGone[4], 1);
    EXPECT_EQ(e.Judge().m_nFirst_Gone, 4);
    EXPECT_EQ(e.Statuses()[kCueBall], kPocketedThisShot);
    EXPECT_EQ(e.Statuses()[4], kPocketedThisShot);
    // The cue ball stays where it went down; it is simply out of play.
    EXPECT_EQ(CTableLayout().PocketAt(e.Ball(kCueBall).position.x, e.Ball(kCueBall).position.y), 2);
}

TEST(ShotEngine, ABallDrivenIntoACornerPocketGoesDownThroughTheJaws) {
    // The black on the diagonal into the top-right corner, the cue ball behind it.
    CShotEngine e;
    e.PlaceRack(TableSetup().On(kCueBall, 17.9, 10.35).On(kBlackBall, 22.2, 14.65).records);
    // The 45° aim runs from the cue ball through the black along the diagonal toward the corner.
    const ShotOutcome out = e.RunShot({785398, 900, 0}); // 45°
    EXPECT_EQ(out.judge.m_nFirst_Touch, kBlackBall);
    EXPECT_EQ(out.judge.m_bGone[kBlackBall], 1);
    EXPECT_EQ(out.judge.m_nFirst_Gone, kBlackBall);
    EXPECT_EQ(out.balls[kBlackBall].m_nStatus, kPocketedThisShot);
    EXPECT_EQ(out.judge.m_bWhiteGone, 0);
    EXPECT_EQ(out.balls[kCueBall].m_nStatus, kOnTable);
}

// ---- no ball leaves the table ---------------------------------------------------

// The cue ball alone, struck at full power so that it skirts the bottom-left
// pocket without ending a step in its zone and runs on behind it, where the
// outermost layers of the left and bottom rails leave an opening.
constexpr double kSkirtX = 13.046278, kSkirtY = -0.322652;
constexpr int32_t kSkirtArc = -2978230;

// Counts exact matches, comparing both kind and value.
int countEvents(const std::vector<ShotEvent>& events, const ShotEvent& e) {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

// Where a peer reads ball `i` of the records: on the table inside the
// outline (a pocket mouth included), out of every zone and every cushion; or
// pocketed, the cue ball in a zone and an object ball that went down in
// this shot in its tray slot.
void expectOnTheTableOrPocketed(const SphereRecords& records, int i, const std::string& what) {
    const CTableLayout layout;
    const SphereRecord& r = records[static_cast<std::size_t>(i)];
    const BallPlacement p = placementFrom(r);
    // An on-table ball must lie inside the outline, outside every pocket zone, and at least a
    // radius from each cushion box.
    if (r.m_nStatus == kOnTable) {
        EXPECT_TRUE(insideOutline(layout, p.x, p.y))
            << what << ": ball " << i << " off the table at " << p.x << ", " << p.y;
        EXPECT_EQ(layout.PocketAt(p.x, p.y), -1) << what << ": ball " << i;
        for (const BoxSpec& b : cushionBoxes(layout))
            EXPECT_GE(distanceToBox(p.x, p.y, b), kBallRadius) << what << ": ball " << i;
    } else if (i == kCueBall) {
        // A cue ball that is off the table stays where it went down, so it must lie in some pocket
        // zone.
        EXPECT_GE(layout.PocketAt(p.x, p.y), 0) << what << ": at " << p.x << ", " << p.y;
    } else if (r.m_nStatus == kPocketedThisShot) {
        // Only x is compared with the tray slot. A ball pocketed earlier matches none of the
        // branches and is not checked.
        EXPECT_EQ(r.m_nX, toInterface(CViewGeometry().TraySlot(i).x)) << what << ": ball " << i;
    }
}

TEST(ShotEngine, ABallThatSlipsOutBehindACornerPocketGoesDownThatPocket) {
    CShotEngine e;
    e.PlaceRack(TableSetup().On(kCueBall, kSkirtX, kSkirtY).records);
    std::vector<ShotEvent> events;
    const ShotOutcome out = e.RunShot({kSkirtArc, kMaxPower, 0}, [&](const StepReport& r) {
        events.insert(events.end(), r.events.begin(), r.events.end());
    });
    // The shot ends in under 100 steps with the cue ball down pocket 5, and each of its three
    // events appears exactly once.
    EXPECT_LT(out.steps, 100);
    EXPECT_EQ(out.judge.m_bWhiteGone, 1);
    EXPECT_EQ(out.balls[kCueBall].m_nStatus, kPocketedThisShot);
    const BallPlacement p = placementFrom(out.balls[kCueBall]);
    EXPECT_EQ(CTableLayout().PocketAt(p.x, p.y), 5);
    EXPECT_EQ(countEvents(events, light(5)), 1);
    EXPECT_EQ(countEvents(events, {ShotEvent::Kind::CueBallGone, 0}), 1);
    EXPECT_EQ(countEvents(events, sound(Sound::CuePocketed)), 1);
}

TEST(ShotEngine, NoAimAroundTheSkirtingShotLeavesTheCueBallOffTheTable) {
    struct Range {
        int32_t from, to, step;
    };
    // Every aim of the narrow window that used to escape, then a wider ring
    // around it.
    const Range ranges[] = {{-2978640, -2978120, 1}, {-2990000, -2965000, 100}};
    CShotEngine e;
    int pocketed = 0;
    for (const Range& range : ranges) {
        for (int32_t arc = range.from; arc <= range.to; arc += range.step) {
            // The rack is placed anew before each shot, so every aim starts from the same spot at
            // rest.
            e.PlaceRack(TableSetup().On(kCueBall, kSkirtX, kSkirtY).records);
            const ShotOutcome out = e.RunShot({arc, kMaxPower, 0});
            expectOnTheTableOrPocketed(out.balls, kCueBall, "arc " + std::to_string(arc));
            // Pocketing the cue ball is allowed and only counted; only leaving the table fails the
            // test.
            pocketed += out.judge.m_bWhiteGone;
        }
    }
    // The count is written to the test's report as a property and is not asserted.
    RecordProperty("pocketed", pocketed);
}

struct OffTableCase {
    const char* name;
    double x, y;
    int pocket;
};

void PrintTo(const OffTableCase& c, std::ostream* os) {
    *os << c.name;
}

class FoundOffTheTable : public ::testing::TestWithParam<std::tuple<OffTableCase, LoopKind>> {};

TEST_P(FoundOffTheTable, AnObjectBallGoesDownTheNearestPocketAndTrayBallsStayWhereTheyAre) {
    // Every case runs under both loop kinds, so the two loops must agree on a ball found off the
    // table.
    const auto& [c, kind] = GetParam();
    CShotEngine e;
    // Ball 6 starts behind a corner pocket or far off the table, and a zero-power strike lets the
    // engine find it there.
    e.PlaceRack(TableSetup().On(kCueBall, 0, 5.65).On(6, c.x, c.y).records);
    e.Strike({0, 0, 0});
    std::vector<ShotEvent> events;
    for (;;) {
        const StepReport& r = e.Step(kind);
        events.insert(events.end(), r.events.begin(), r.events.end());
        if (r.finished)
            break;
    }
    e.FinishShot();
    // Exactly one sound and one light, for the pocket the ball is sent to. For example, the ball
    // behind the bottom-left corner goes to pocket 5.
    EXPECT_EQ(events, (std::vector<ShotEvent>{sound(Sound::BallPocketed), light(c.pocket)}));
    EXPECT_EQ(e.Judge().m_nFirst_Gone, 6);
    EXPECT_EQ(e.Statuses()[6], kPocketedThisShot);
    const SphereRecords out = e.Records();
    expectOnTheTableOrPocketed(out, 6, c.name);
    // The other balls wait in the tray, below the table, and are not pocketed again.
    for (int i = 0; i < kObjectBallCount; ++i) {
        if (i != 6) {
            EXPECT_EQ(e.Statuses()[static_cast<std::size_t>(i)], kPocketedEarlier) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corners, FoundOffTheTable,
    ::testing::Combine(::testing::Values(OffTableCase{"behind_bottom_left", -29.5, -11.6, 5},
                                         OffTableCase{"behind_top_left", -29.6, 23.2, 0},
                                         OffTableCase{"behind_top_right", 29.0, 23.1, 2},
                                         OffTableCase{"behind_bottom_right", 28.9, -11.5, 3},
                                         OffTableCase{"far_away", -113.5, -358.6, 5}),
                       ::testing::Values(LoopKind::Worker, LoopKind::Synchronous)),
    [](const auto& test) {
        // The case name plus the loop kind, for example behind_top_left_worker.
        return std::string(std::get<0>(test.param).name) +
               (std::get<1>(test.param) == LoopKind::Worker ? "_worker" : "_synchronous");
    });

// Balls racked touching, shots at random from each rack on: no shot leaves
// two balls closer than their diameter or a ball inside a cushion, as a peer
// reads the records (the interface's integers, or the values it takes them for).
TEST(ShotEngine, NoShotLeavesBallsInsideEachOtherOrInACushion) {
    std::mt19937 rng(99);
    // Draws an integer from lo to hi inclusive. The fixed seed 99 makes every run draw the same
    // shots, so a failure repeats.
    const auto draw = [&rng](int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi - lo + 1));
    };
    CShotEngine e;
    for (uint32_t rack = 0; rack < 30; ++rack) {
        e.PlaceRack(standardRack(rack));
        for (int shot = 0; shot < 4; ++shot) {
            // Aim within one full turn at or below zero, power from 100 to 2000, and tip from
            // -750000 to 500000.
            const Strike s{draw(-6283185, 0), draw(100, 2000), draw(-750000, 500000)};
            const std::string what =
                "rack " + std::to_string(rack) + " shot " + std::to_string(shot);
            const ShotOutcome out = e.RunShot(s);
            for (int i = 0; i < kBallCount; ++i) {
                expectOnTheTableOrPocketed(out.balls, i, what);
                const SphereRecord& a = out.balls[static_cast<std::size_t>(i)];
                for (int j = i + 1; j < kBallCount; ++j) {
                    const SphereRecord& b = out.balls[static_cast<std::size_t>(j)];
                    if (a.m_nStatus != kOnTable || b.m_nStatus != kOnTable)
                        continue;
                    // The squares are taken in 64 bits because they overflow 32-bit integers;
                    // 2'000'000 squared alone is 4e12. That bound means a gap of at least
                    // 2'000'000 interface units.
                    const int64_t dx = int64_t{a.m_nX} - b.m_nX;
                    const int64_t dy = int64_t{a.m_nY} - b.m_nY;
                    EXPECT_GE(dx * dx + dy * dy, int64_t{4'000'000'000'000})
                        << what << ": balls " << i << " and " << j;
                    // The same distance check on the values the records are read back as, since a
                    // peer may use either form.
                    const BallPlacement pa = placementFrom(a);
                    const BallPlacement pb = placementFrom(b);
                    EXPECT_GE(std::hypot(pa.x - pb.x, pa.y - pb.y), 2 * kBallRadius)
                        << what << ": balls " << i << " and " << j;
                }
            }
            // The next shot starts from this one's end, as a table would: the records are placed
            // back, and a pocketed cue ball returns to the break spot with on-table status.
            e.PlaceFromRecords(out.balls);
            if (out.balls[kCueBall].m_nStatus == kPocketedThisShot) {
                const BallPosition spot = breakSpot();
                e.PlaceCueBall(spot.x, spot.y, true);
            }
        }
    }
}

// ---- follow and draw -----------------------------------------------------------

struct FollowCase {
    const char* name;
    double offset; // of the object ball across the line of the shot
    int32_t tip;
    double share; // 0: no follow or draw
};

class FollowAndDraw : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowAndDraw, AppliesRightAfterTheFirstContactWithin30Degrees) {
    const FollowCase c = GetParam();
    CShotEngine e;
    // The object ball stands 6 units ahead of the cue ball, offset across the line of the shot to
    // make the cut.
    e.PlaceRack(TableSetup().On(kCueBall, -10, 5.65).On(2, -4, 5.65 + c.offset).records);
    e.Strike({kArcRight, 600, c.tip});
    int guard = 0;
    // Steps until a first touch is recorded. After 100 steps the loop gives up, and the assert
    // below fails.
    while (e.Judge().m_nFirst_Touch == -1 && ++guard < 100)
        e.Step();
    ASSERT_EQ(e.Judge().m_nFirst_Touch, 2);
    const Vec3 cue = e.World().LinearVelocity(kCueBall);
    const Vec3 obj = e.World().LinearVelocity(2);
    if (c.share != 0) {
        // The cue ball's velocity right after contact must be exactly share times the object
        // ball's, with no vertical part.
        EXPECT_EQ(cue.x, c.share * obj.x);
        EXPECT_EQ(cue.y, c.share * obj.y);
        EXPECT_EQ(cue.z, 0.0);
    } else {
        // Beyond the angle limit, the cue ball's velocity must differ from both +0.3 and -0.3
        // times the object ball's.
        EXPECT_GT(std::fabs(cue.x - 0.3 * obj.x) + std::fabs(cue.y - 0.3 * obj.y), 1e-3);
        EXPECT_GT(std::fabs(cue.x + 0.3 * obj.x) + std::fabs(cue.y + 0.3 * obj.y), 1e-3);
    }
}

// With centres 2 apart at contact, offsets of 0.6 and 1.2 give cuts of asin(0.3) ≈ 17° and
// asin(0.6) ≈ 37°. Only the first is within 30°, so only it gets a share.
INSTANTIATE_TEST_SUITE_P(Shots, FollowAndDraw,
                         ::testing::Values(FollowCase{"straight_follow", 0, 500000, 0.3},
                                           FollowCase{"straight_draw", 0, -500000, -0.3},
                                           FollowCase{"cut_17_degrees_follow", 0.6, 400000, 0.3},
                                           FollowCase{"cut_17_degrees_draw", -0.6, -750000, -0.3},
                                           FollowCase{"cut_37_degrees_follow", 1.2, 500000, 0},
                                           FollowCase{"cut_37_degrees_draw", -1.2, -500000, 0},
                                           FollowCase{"centre_tip", 0, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- step reports and the two loops ------------------------------------------

TEST(ShotEngine, DetectIsRequestedOnceAtThe250thStepByEitherLoop) {
    // Each loop kind must raise exactly one detect request, and it must come at kDetectStep.
    for (LoopKind kind : {LoopKind::Worker, LoopKind::Synchronous}) {
        CShotEngine e;
        e.PlaceRack(standardRack(1));
        e.Strike({0, 2000, 0});
        std::vector<int> detectSteps;
        for (;;) {
            const StepReport& r = e.Step(kind);
            for (std::size_t k = 0; k < r.events.size(); ++k) {
                if (r.events[k].kind == ShotEvent::Kind::DetectRequest) {
                    detectSteps.push_back(r.step);
                    // The synchronous run asks before it steps.
                    if (kind == LoopKind::Synchronous) {
                        EXPECT_EQ(k, 0u);
                    }
                }
            }
            if (r.finished) {
                // The break runs past kDetectStep, so a missing request cannot come from the shot
                // ending early.
                EXPECT_GT(r.step, kDetectStep) << "the break should outlast the detect step";
                break;
            }
        }
        EXPECT_EQ(detectSteps, std::vector<int>{kDetectStep});
    }
}

TEST(ShotEngine, SynchronousRunAlsoProcessesBallsPocketedEarlier) {
    // Ball 3, pocketed earlier but still in play, lies in a pocket zone.
    SphereRecords rack = TableSetup().On(kCueBall, 0, 5.65).records;
    // Ball 3 carries pocketed-earlier status yet lies in a pocket zone. Only the synchronous loop
    // counts it as gone.
    rack[3] = makeSphereRecord(3, -27.6, -8.05, kPocketedEarlier, startOrientation());

    CShotEngine worker;
    worker.PlaceRack(rack);
    worker.Strike({0, 0, 0});
    while (!worker.Step(LoopKind::Worker).finished) {
    }
    EXPECT_EQ(worker.Judge().m_bGone[3], 0);

    CShotEngine sync;
    sync.PlaceRack(rack);
    sync.Strike({0, 0, 0});
    while (!sync.Step(LoopKind::Synchronous).finished) {
    }
    EXPECT_EQ(sync.Judge().m_bGone[3], 1);
}

TEST(ShotEngine, ShotEndsAfter1001StepsAtTheLatest) {
    CShotEngine e;
    e.PlaceRack(standardRack(2));
    e.Strike({0, 2000, 0});
    int steps = 0;
    for (;;) {
        const StepReport& r = e.Step();
        ++steps;
        // Report step numbers start at 1 and rise by one with each call.
        ASSERT_EQ(r.step, steps);
        if (r.finished)
            break;
        // The break must finish before kMaxShotSteps calls.
        ASSERT_LT(steps, kMaxShotSteps);
    }
    EXPECT_FALSE(e.Running());
    // Once the shot ends, the step counter returns to zero.
    EXPECT_EQ(e.StepCount(), 0);
}

TEST(ShotEngine, ShotsThatNeverSettleStopAt1001Steps) {
    CShotEngine e;
    e.PlaceRack(TableSetup().On(kCueBall, 0, 5.65).On(0, 10, 5.65).records);
    e.Strike({0, 0, 0});
    int steps = 0;
    for (;;) {
        // Keep ball 0 rolling, as a ball that never comes to rest would.
        e.World().SetLinearVelocity(0, {0.5, 0, 0});
        const StepReport& r = e.Step();
        steps = r.step;
        if (r.finished)
            break;
    }
    // The last report's step equals kMaxShotSteps exactly.
    EXPECT_EQ(steps, kMaxShotSteps);
}

// ---- end of the shot -------------------------------------------------------------

TEST(ShotEngine, EndOfShotLeavesEveryBallAtRestOnTheBedAndClearsCushionMarks) {
    CShotEngine e;
    e.PlaceRack(standardRack(4));
    e.Strike({0, 2000, 0});
    while (!e.Step().finished) {
    }
    e.FinishShot();
    for (int i = 0; i < kBallCount; ++i) {
        EXPECT_FALSE(e.World().IsEnabled(i)) << i;
        EXPECT_FALSE(e.Ball(i).touchedCushion) << i;
        // Every ball, pocketed or not, ends at height kBallRadius.
        EXPECT_EQ(e.Ball(i).position.z, kBallRadius) << i;
        EXPECT_EQ(e.World().LinearVelocity(i), Vec3{}) << i;
    }
    EXPECT_GT(e.Judge().m_nNum_TouchDesk, 0);
}

// ---- a break from the standard rack -----------------------------------------------

TEST(ShotEngine, BreaksScatterThePackAndNoBallLeavesTheTableButIntoAPocket) {
    const CTableLayout layout;
    const auto boxes = cushionBoxes(layout);
    int pocketedOverall = 0;
    for (uint32_t seed = 0; seed < 6; ++seed) {
        const SphereRecords rack = standardRack(seed);
        CShotEngine e;
        e.PlaceRack(rack);
        // Seeds 0 to 5 give arcs from -7500 to 7500 in steps of 3000, all within 0.0075 radians of
        // straight.
        const int32_t arc = static_cast<int32_t>(seed) * 3000 - 7500; // a little off straight
        const ShotOutcome out = e.RunShot({arc, 2000, 0}, [&](const StepReport& r) {
            for (int i = 0; i < kBallCount; ++i) {
                const BallView b = e.Ball(i);
                if (!b.inPlay)
                    continue;
                // Within the outermost cushion layers at every step.
                EXPECT_GT(b.position.x, -30.85)
                    << "seed " << seed << " ball " << i << " step " << r.step;
                EXPECT_LT(b.position.x, 30.15) << "seed " << seed << " ball " << i;
                EXPECT_GT(b.position.y, -21.5) << "seed " << seed << " ball " << i;
                EXPECT_LT(b.position.y, 22.95) << "seed " << seed << " ball " << i;
            }
        });
        EXPECT_EQ(out.judge.m_nFirst_Touch >= 0, true) << seed;
        int moved = 0;
        for (int i = 0; i < kBallCount; ++i) {
            const SphereRecord& r = out.balls[static_cast<std::size_t>(i)];
            const BallPlacement p = placementFrom(r);
            const BallPlacement before = placementFrom(rack[static_cast<std::size_t>(i)]);
            // A ball counts as moved when it ends more than a unit from its rack spot, and at
            // least 10 balls must move.
            if (std::hypot(p.x - before.x, p.y - before.y) > 1.0)
                ++moved;
            if (r.m_nStatus == kOnTable) {
                // On the bed inside the outline (a ball may rest in a pocket
                // mouth, against the jaws), but neither in a zone nor in a cushion.
                EXPECT_TRUE(insideOutline(layout, p.x, p.y))
                    << "seed " << seed << " ball " << i << " at " << p.x << ", " << p.y;
                EXPECT_EQ(layout.PocketAt(p.x, p.y), -1);
                // Here an on-table ball must keep a full unit from every cushion box.
                for (const BoxSpec& b : boxes)
                    EXPECT_GE(distanceToBox(p.x, p.y, b), 1.0)
                        << "seed " << seed << " ball " << i << " inside a cushion";
            } else if (i == kCueBall) {
                EXPECT_EQ(r.m_nStatus, kPocketedThisShot);
                EXPECT_GE(layout.PocketAt(p.x, p.y), 0);
            } else {
                ++pocketedOverall;
                EXPECT_EQ(r.m_nStatus, kPocketedThisShot);
                EXPECT_EQ(out.judge.m_bGone[i], 1);
                const WorldPoint slot = CViewGeometry().TraySlot(i);
                EXPECT_EQ(r.m_nX, toInterface(slot.x));
                EXPECT_EQ(r.m_nY, toInterface(slot.y));
            }
        }
        EXPECT_GE(moved, 10) << "seed " << seed;
    }
    RecordProperty("pocketed_on_breaks", pocketedOverall);
}

// ---- placements --------------------------------------------------------------------

TEST(ShotEngine, RackPlacementTakesRecordKForBallKAndTheStartOrientation) {
    SphereRecords rack = standardRack(8);
    for (int k = 0; k < kBallCount; ++k) {
        // The index fields are reversed to show that ball k takes its position from record k, not
        // from the record's index field.
        rack[static_cast<std::size_t>(k)].index = static_cast<int16_t>(15 - k);
        rack[static_cast<std::size_t>(k)].rotation[0] = 0; // ignored by a rack placement
    }
    CShotEngine e;
    e.PlaceRack(rack);
    for (int k = 0; k < kBallCount; ++k) {
        const BallView b = e.Ball(k);
        EXPECT_NEAR(b.position.x, fromInterface(rack[static_cast<std::size_t>(k)].m_nX), 1e-12);
        EXPECT_NEAR(b.position.y, fromInterface(rack[static_cast<std::size_t>(k)].m_nY), 1e-12);
        EXPECT_EQ(b.position.z, kBallRadius);
        EXPECT_TRUE(b.inPlay);
        EXPECT_TRUE(e.World().IsEnabled(k));
        // Only element 0 is checked: it was zeroed in the record, yet the ball still gets the
        // start orientation's value.
        EXPECT_NEAR(b.rotation[0], startOrientation()[0], 1e-12);
    }
}

TEST(ShotEngine, AfterShotPlacementKeepsTransmittedOrientationsAndWakesOnlyTheCueBall) {
    CShotEngine e;
    e.PlaceRack(standardRack(9));
    e.RunShot({0, 1500, 0});
    SphereRecords verdict = standardRack(10);
    // Ball 5 turned 90° about z.
    std::fill(std::begin(verdict[5].rotation), std::end(verdict[5].rotation), 0);
    // Record rotations are in millionths, so ±1000000 reads as ±1. Together these elements make a
    // 90° turn about z.
    verdict[5].rotation[1] = -1000000;
    verdict[5].rotation[4] = 1000000;
    verdict[5].rotation[10] = 1000000;
    e.PlaceFromRecords(verdict);
    EXPECT_NEAR(e.Ball(5).rotation[1], -1.0, 1e-9);
    EXPECT_NEAR(e.Ball(5).rotation[4], 1.0, 1e-9);
    // After a shot, only the cue ball is woken. Ball 5 takes its new orientation but stays
    // switched off.
    EXPECT_TRUE(e.World().IsEnabled(kCueBall));
    EXPECT_FALSE(e.World().IsEnabled(5));

    // Once the cue ball is marked pocketed, the placement leaves it switched off as well.
    verdict[kCueBall].m_nStatus = kPocketedThisShot;
    e.RunShot({0, 0, 0});
    e.PlaceFromRecords(verdict);
    EXPECT_FALSE(e.World().IsEnabled(kCueBall));
}

TEST(ShotEngine, AMeaninglessRotationStillLeavesAProperOne) {
    CShotEngine e;
    SphereRecords rack = standardRack(1);
    // Every element set to -2e9 describes no rotation at all. The determinant below covers the 3×3
    // block of the row-major 3×4 matrix, skipping every fourth element, and it must still come out
    // as 1.
    for (int32_t& v : rack[3].rotation)
        v = -2000000000;
    e.PlaceFromRecords(rack);
    const Rotation r = e.Ball(3).rotation;
    double det = r[0] * (r[5] * r[10] - r[6] * r[9]) - r[1] * (r[4] * r[10] - r[6] * r[8]) +
                 r[2] * (r[4] * r[9] - r[5] * r[8]);
    EXPECT_NEAR(det, 1.0, 1e-9);
}

TEST(ShotEngine, CueBallInHand) {
    CShotEngine e;
    SphereRecords rack = standardRack(1);
    e.PlaceRack(rack);
    e.RunShot({0, 0, 0}); // every body at rest and switched off
    rack[kCueBall].m_nStatus = kPocketedThisShot;
    e.PlaceFromRecords(rack);
    ASSERT_FALSE(e.World().IsEnabled(kCueBall));
    // With false, the ball is moved and woken but keeps its pocketed status; with true, it is also
    // put back on the table.
    e.PlaceCueBall(-12.5, 3.25, false);
    EXPECT_TRUE(e.World().IsEnabled(kCueBall));
    EXPECT_EQ(e.Statuses()[kCueBall], kPocketedThisShot);
    e.PlaceCueBall(-12.0, 3.0, true);
    EXPECT_EQ(e.Statuses()[kCueBall], kOnTable);
    EXPECT_EQ(e.Ball(kCueBall).position, (Vec3{-12.0, 3.0, 1.0}));
}

TEST(ShotEngine, StartOfGameAndEndOfGamePlacements) {
    CShotEngine e;
    e.PlaceRack(standardRack(1));
    // Every ball leaves play, then every ball returns at one point, (0, 0, 1).
    e.RemoveAllFromPlay();
    for (int i = 0; i < kBallCount; ++i)
        EXPECT_FALSE(e.Ball(i).inPlay);
    e.GatherAtCentre();
    for (int i = 0; i < kBallCount; ++i) {
        EXPECT_TRUE(e.Ball(i).inPlay);
        EXPECT_EQ(e.Ball(i).position, (Vec3{0, 0, 1}));
    }
}

TEST(ShotEngine, DensityChangesBallMassFromTheNextRebuildAndBadDensityIsIgnored) {
    CShotEngine e;
    const double normal = e.World().BallMass(0);
    // The second argument is the density. 1400 against the default 700 doubles the mass, but only
    // from the next rebuild, which PlaceRack performs.
    e.Params().SetGravity(-5000, 1400);
    EXPECT_EQ(e.World().BallMass(0), normal);
    e.PlaceRack(standardRack(1));
    EXPECT_NEAR(e.World().BallMass(0), 2 * normal, 1e-12);
    // Zero and negative densities are ignored, so the mass stays doubled, while the gravity value
    // is still stored.
    e.Params().SetGravity(-9810, 0);
    e.Params().SetGravity(-9810, -700);
    e.Rebuild();
    EXPECT_NEAR(e.World().BallMass(0), 2 * normal, 1e-12);
    EXPECT_EQ(e.Params().Gravity(), -9810);
}

TEST(ShotEngine, StoredParameterDefaults) {
    const CShotEngine e;
    EXPECT_EQ(e.Params().BallBall(), (ParamPair{960, 1000}));
    EXPECT_EQ(e.Params().BallDown(), (ParamPair{100, 100000000}));
    EXPECT_EQ(e.Params().BallDesk(), (ParamPair{900, 2000}));
    EXPECT_EQ(e.Params().Gravity(), -9810);
    EXPECT_EQ(e.Params().Density(), 700);
}

TEST(ShotEngine, MyGroupDecidesIllegalFirstContactAndOpponentBalls) {
    // Stripes player: the cue ball runs straight into solid 2.
    const SphereRecords rack = TableSetup().On(kCueBall, -10, 5.65).On(2, -4, 5.65).records;
    CShotEngine e;
    // The stripes player's first touch on solid 2 sets m_bIsTouch_Other, and the solids player's
    // does not. Group 7 is not valid and becomes kOpenTable.
    e.SetMyGroup(kStripes);
    e.PlaceRack(rack);
    ShotOutcome out = e.RunShot({0, 600, 0});
    EXPECT_EQ(out.judge.m_nFirst_Touch, 2);
    EXPECT_EQ(out.judge.m_bIsTouch_Other, 1);
    e.SetMyGroup(kSolids);
    e.PlaceRack(rack);
    out = e.RunShot({0, 600, 0});
    EXPECT_EQ(out.judge.m_bIsTouch_Other, 0);
    e.SetMyGroup(7);
    EXPECT_EQ(e.MyGroup(), kOpenTable);
}

// ---- determinism within one process ------------------------------------------------

TEST(ShotEngine, SameRackAndStrikeGiveTheSameBitsWhateverCameBefore) {
    const SphereRecords rack = standardRack(11);
    const Strike s{-20000, 2000, 250000};

    CShotEngine fresh;
    fresh.PlaceRack(rack);
    const ShotOutcome reference = fresh.RunShot(s);

    CShotEngine used;
    used.PlaceRack(standardRack(12));
    used.RunShot({1000000, 1700, -300000});
    // Advancing the engine library's global dRand generator must not change the next shot.
    for (int n = 0; n < 37; ++n)
        dRand(); // the engine's generator has moved on
    used.PlaceRack(rack);
    EXPECT_TRUE(sameResult(reference, used.RunShot(s)));
}

TEST(ShotEngine, AfterShotPlacementsAlsoGiveTheSameBitsWhateverCameBefore) {
    const SphereRecords verdict = standardRack(13);
    const Strike s{100000, 1800, -400000};
    ShotOutcome results[2];
    for (int k = 0; k < 2; ++k) {
        CShotEngine e;
        e.PlaceRack(standardRack(20 + static_cast<uint32_t>(k)));
        // Each engine plays a different rack and shot before the same placement, so the placement
        // alone must decide the next result.
        e.RunShot({k * 700000, 900 + k * 800, 0});
        e.PlaceFromRecords(verdict);
        results[k] = e.RunShot(s);
    }
    EXPECT_TRUE(sameResult(results[0], results[1]));
}

// A bot's table mirror and its brain, or a server judging on several cores,
// step engines on several threads at once: each world must step on its own,
// and give the bits it gives alone.
TEST(ShotEngine, EnginesOnSeveralThreadsStepAtOnceAndGiveTheShotTheyGiveAlone) {
    const SphereRecords rack = standardRack(5);
    const desk::Strike breakShot{-30000, 2000, 0};
    CShotEngine alone;
    alone.PlaceRack(rack);
    const ShotOutcome reference = alone.RunShot(breakShot);

    constexpr int kThreads = 3;
    constexpr int kShots = 15;
    // Each thread writes only its own slot, so no lock is needed, and join makes the counts
    // visible to the checks below.
    std::array<int, kThreads> same{};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            CShotEngine e;
            for (int i = 0; i < kShots; ++i) {
                e.PlaceRack(rack);
                // A bool adds as 0 or 1, so a slot reaches kShots only when every shot matches.
                same[static_cast<std::size_t>(t)] += sameResult(reference, e.RunShot(breakShot));
            }
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(same[static_cast<std::size_t>(t)], kShots) << "thread " << t;
}

} // namespace
} // namespace desk
