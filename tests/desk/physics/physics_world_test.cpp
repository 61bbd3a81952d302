#include "desk/physics/CPhysicsWorld.h"

#include "desk/physics/CPhysicsParams.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace desk {
namespace {

constexpr double kDensity = 0.7;

TEST(PhysicsWorld, SpacesHoldTheirBoxesAndTheBallsSitInTheTopSpace) {
    const CPhysicsWorld w(CTableLayout(), kDensity);
    EXPECT_EQ(dSpaceGetNumGeoms(w.TopSpace()), kSubSpaceCount + kBallCount);
    EXPECT_EQ(dSpaceGetNumGeoms(w.SubSpace(SubSpace::Left)), 4);
    EXPECT_EQ(dSpaceGetNumGeoms(w.SubSpace(SubSpace::Right)), 4);
    EXPECT_EQ(dSpaceGetNumGeoms(w.SubSpace(SubSpace::Top)), 8);
    EXPECT_EQ(dSpaceGetNumGeoms(w.SubSpace(SubSpace::Bottom)), 8);
    EXPECT_EQ(dSpaceGetNumGeoms(w.SubSpace(SubSpace::Bed)), 1);
    for (int i = 0; i < kBallCount; ++i)
        EXPECT_EQ(dGeomGetSpace(w.Sphere(i)), w.TopSpace());
}

TEST(PhysicsWorld, WorldSettings) {
    const CPhysicsWorld w(CTableLayout(), kDensity);
    dVector3 g;
    dWorldGetGravity(w.World(), g);
    EXPECT_EQ(g[2], -9.81);
    EXPECT_EQ(dWorldGetERP(w.World()), 0.08);
    EXPECT_EQ(dWorldGetCFM(w.World()), 0.00001);
    EXPECT_EQ(dWorldGetContactMaxCorrectingVel(w.World()), 100);
    EXPECT_NE(dWorldGetAutoDisableFlag(w.World()), 0);
    EXPECT_EQ(dWorldGetQuickStepNumIterations(w.World()), 20);
}

TEST(PhysicsWorld, BallsStartAtRestPlacementWithMassFromDensity) {
    const CPhysicsWorld w(CTableLayout(), kDensity);
    for (int i = 0; i < kBallCount; ++i) {
        EXPECT_EQ(w.Position(i), (Vec3{2.5 * i - 10, 0, 1}));
        EXPECT_NEAR(w.BallMass(i), 0.7 * 4.0 / 3.0 * std::numbers::pi, 1e-12);
        EXPECT_EQ(reinterpret_cast<intptr_t>(dBodyGetData(w.Body(i))), i);
        EXPECT_EQ(dBodyGetFiniteRotationMode(w.Body(i)), 1);
        for (std::size_t k = 0; k < 12; ++k)
            EXPECT_NEAR(w.Rotation(i)[k], startOrientation()[k], 1e-12);
    }
    EXPECT_NEAR(w.BallMass(0), 2.932, 1e-3);
}

TEST(PhysicsWorld, RebuildKeepsPosesAndGivesFreshEnabledBodiesAtRest) {
    CPhysicsWorld w(CTableLayout(), kDensity);
    Rotation turned{};
    turned[1] = -1; // 90° about z
    turned[4] = 1;
    turned[10] = 1;
    w.SetPosition(3, 4.5, -2.25, 1.0);
    w.SetRotation(3, turned);
    w.SetLinearVelocity(3, {5, 0, 0});
    w.Disable(5);
    w.Rebuild(kDensity);
    EXPECT_EQ(w.Position(3), (Vec3{4.5, -2.25, 1.0}));
    for (std::size_t k = 0; k < 12; ++k)
        EXPECT_NEAR(w.Rotation(3)[k], turned[k], 1e-12);
    EXPECT_EQ(w.LinearVelocity(3), Vec3{});
    EXPECT_TRUE(w.IsEnabled(5));
    EXPECT_TRUE(dGeomIsEnabled(w.Sphere(5)));
    EXPECT_EQ(dSpaceGetNumGeoms(w.TopSpace()), kSubSpaceCount + kBallCount);
}

TEST(PhysicsWorld, DensityTakesEffectAtTheNextRebuild) {
    CPhysicsParams params;
    CPhysicsWorld w(CTableLayout(), params.BallDensity());
    const double before = w.BallMass(0);
    params.SetGravity(-5000, 1400);
    EXPECT_EQ(w.BallMass(0), before);
    w.Rebuild(params.BallDensity());
    EXPECT_NEAR(w.BallMass(0), 2 * before, 1e-12);
    // The fall of the balls does not change with the stored gravity.
    dVector3 g;
    dWorldGetGravity(w.World(), g);
    EXPECT_EQ(g[2], -9.81);
}

struct Recorder : IContactListener {
    std::vector<int> cushions;
    std::vector<std::pair<int, int>> balls;
    void OnCushionContact(int ball) override { cushions.push_back(ball); }
    void OnBallContact(int a, int b) override { balls.emplace_back(a, b); }
};

TEST(PhysicsWorld, CollisionPassReportsCushionAndBallContactsButNotTheBed) {
    CPhysicsWorld w(CTableLayout(), kDensity);
    w.SetPosition(kCueBall, 0, -20, 1); // its rest spot lies inside the right rail
    // Ball 0 pressed into the right rail's first layer, balls 1 and 2 touching.
    w.SetPosition(0, 25.4, 5.65, 1);
    w.SetPosition(1, 0, 5.65, 1);
    w.SetPosition(2, 1.95, 5.65, 1);
    Recorder r;
    w.Collide(r);
    ASSERT_FALSE(r.cushions.empty());
    for (int b : r.cushions)
        EXPECT_EQ(b, 0);
    ASSERT_EQ(r.balls.size(), 1u);
    EXPECT_EQ(std::min(r.balls[0].first, r.balls[0].second), 1);
    EXPECT_EQ(std::max(r.balls[0].first, r.balls[0].second), 2);
    w.Step(); // the contact joints are dropped after the step
}

TEST(PhysicsWorld, ABallBehindTheSubSpacesInThePairWalkStillMeetsTheBoxes) {
    CPhysicsWorld w(CTableLayout(), kDensity);
    w.SetPosition(kCueBall, 0, -20, 1);
    w.SetPosition(0, 25.4, 5.65, 1);
    // Move the right sub-space to the head of the top space, ahead of ball 0,
    // so the engine hands the pair over as (space, ball).
    dSpaceRemove(w.TopSpace(), reinterpret_cast<dGeomID>(w.SubSpace(SubSpace::Right)));
    dSpaceAdd(w.TopSpace(), reinterpret_cast<dGeomID>(w.SubSpace(SubSpace::Right)));
    Recorder r;
    w.Collide(r);
    EXPECT_FALSE(r.cushions.empty());
}

// Worlds made after others were destroyed (the engine's global state is set
// up and torn down with them) still collide like the first one.
TEST(PhysicsWorld, ManyWorldsComeAndGoAndEachCollidesLikeTheFirst) {
    std::vector<int> firstCushions;
    for (int n = 0; n < 20; ++n) {
        CPhysicsWorld w(CTableLayout(), kDensity);
        w.Rebuild(kDensity);
        Recorder r;
        w.Collide(r); // the cue ball's rest spot lies inside the right rail
        w.Step();
        if (n == 0) {
            firstCushions = r.cushions;
            ASSERT_FALSE(firstCushions.empty());
        }
        EXPECT_EQ(r.cushions, firstCushions) << "world " << n;
        EXPECT_TRUE(r.balls.empty()) << "world " << n;
    }
}

// The model builds rotations without the engine; every ball placed with one
// must start exactly as if the engine had built it, or shots drift apart.
TEST(PhysicsWorld, TheModelsAxisRotationsMatchTheEnginesToTheBit) {
    struct Case {
        double ax, ay, az, angle;
    };
    const Case cases[] = {{1, 3, 1, 29.5}, {0, 0, 1, 1.25}, {-2, 0.5, 7, -3.0}, {1, 1, 1, 100.0}};
    for (const Case& c : cases) {
        dMatrix3 engine;
        dRFromAxisAndAngle(engine, c.ax, c.ay, c.az, c.angle);
        const Rotation model = rotationAboutAxis(c.ax, c.ay, c.az, c.angle);
        for (std::size_t k = 0; k < model.size(); ++k)
            EXPECT_EQ(model[k], engine[k])
                << c.ax << " " << c.ay << " " << c.az << " " << c.angle << " element " << k;
    }
    EXPECT_EQ(startOrientation(), rotationAboutAxis(1, 3, 1, 29.5));
}

} // namespace
} // namespace desk
