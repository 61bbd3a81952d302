#pragma once
// Shots as the table server replays them, with a fingerprint of the whole
// state after every step: each body's position, rotation matrix and
// quaternion, velocities and enabled flags, each sphere's enabled flag, the
// order of the top space's geometries (it decides the next step's pair walk),
// the engine's view of each ball and the step's report. A change that is
// meant to make shots cheaper must leave every one of these bits alone.
//
// The positions come by the server's roads: a new rack every tenth shot,
// otherwise the end of the previous shot brought back as a fresh engine
// would be (finishShot, then the records), the cue ball in hand on the break
// spot after it went down.

#include "desk/physics/CPhysicsWorld.h"
#include "desk/physics/CShotEngine.h"
#include "tests/desk/physics/ShotReplay.h"
#include "tests/support/Fnv1a.h"

#include <cstdint>
#include <ode/ode.h>
#include <vector>

namespace desk::test {

struct SteppedShot {
    uint64_t hash = 0; // every step's state, then the outcome
    int steps = 0;
};

inline uint64_t hashWorldState(const CShotEngine& engine, uint64_t h) {
    using test_support::fnv1a;
    const CPhysicsWorld& world = engine.World();
    for (int i = 0; i < kBallCount; ++i) {
        dBodyID b = world.Body(i);
        h = fnv1a(dBodyGetPosition(b), 3 * sizeof(dReal), h);
        h = fnv1a(dBodyGetRotation(b), 12 * sizeof(dReal), h);
        h = fnv1a(dBodyGetQuaternion(b), 4 * sizeof(dReal), h);
        h = fnv1a(dBodyGetLinearVel(b), 3 * sizeof(dReal), h);
        h = fnv1a(dBodyGetAngularVel(b), 3 * sizeof(dReal), h);
        h = fnv1a(dBodyGetForce(b), 3 * sizeof(dReal), h);
        const int flags[] = {dBodyIsEnabled(b), dGeomIsEnabled(world.Sphere(i))};
        h = fnv1a(flags, sizeof flags, h);
        const BallView v = engine.Ball(i);
        const int view[] = {v.inPlay, v.status, v.touchedCushion};
        h = fnv1a(view, sizeof view, h);
    }
    // The pair walk's order: which ball (or -1 for a sub-space) stands where.
    dSpaceID top = world.TopSpace();
    const int count = dSpaceGetNumGeoms(top);
    for (int k = 0; k < count; ++k) {
        dGeomID g = dSpaceGetGeom(top, k);
        int ball = -1;
        for (int i = 0; i < kBallCount; ++i)
            if (world.Sphere(i) == g)
                ball = i;
        h = fnv1a(&ball, sizeof ball, h);
    }
    return h;
}

inline uint64_t hashReport(const StepReport& r, uint64_t h) {
    using test_support::fnv1a;
    const int head[] = {r.step, r.moving, r.finished, static_cast<int>(r.events.size())};
    h = fnv1a(head, sizeof head, h);
    for (const ShotEvent& e : r.events) {
        const int ev[] = {static_cast<int>(e.kind), e.value};
        h = fnv1a(ev, sizeof ev, h);
    }
    return h;
}

inline std::vector<SteppedShot> stepShots(int shots, uint32_t seed) {
    std::vector<SteppedShot> out;
    const ShotRoad road{10, true};
    playRandomShots(shots, seed, road, [&out](CShotEngine& engine, const Strike& strike) {
        SteppedShot shot;
        shot.hash = hashWorldState(engine, test_support::kFnv1aBasis);
        const ShotOutcome result = engine.RunShot(strike, [&](const StepReport& r) {
            shot.hash = hashWorldState(engine, hashReport(r, shot.hash));
        });
        shot.hash = hashWorldState(engine, shot.hash);
        shot.hash = hashOutcome(result, shot.hash);
        shot.steps = result.steps;
        out.push_back(shot);
        return result;
    });
    return out;
}

} // namespace desk::test
