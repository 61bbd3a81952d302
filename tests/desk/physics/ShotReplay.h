#pragma once
// A game's worth of random shots, each starting from the state the previous
// one left (a new rack every twelfth shot, the cue ball back in hand when it
// went down), and one hash per shot over the sixteen ball records and the
// shot record. Two processes of the same build must print the same hashes.

#include "desk/model/StandardRack.h"
#include "desk/physics/CShotEngine.h"
#include "tests/support/Fnv1a.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace desk::test {

struct ReplayedShot {
    uint64_t hash = 0;
    int steps = 0;
};

using test_support::fnv1a;

// A shot's outcome: the sixteen ball records and the shot record.
inline uint64_t hashOutcome(const ShotOutcome& result, uint64_t h = test_support::kFnv1aBasis) {
    h = fnv1a(result.balls.data(), sizeof result.balls, h);
    return fnv1a(&result.judge, sizeof result.judge, h);
}

// How a run of random shots reaches each position.
struct ShotRoad {
    int rackEvery = 12; // a new rack every so many shots
    // Bring the end of the previous shot back as the table server does for
    // a fresh engine (finishShot, then the records), not only by the records.
    bool asServer = false;
};

// Plays `shots` random strikes, each from the position the previous one
// left; `run(engine, strike)` strikes and returns the outcome.
template <class Run>
void playRandomShots(int shots, uint32_t seed, const ShotRoad& road, Run&& run) {
    std::mt19937 rng(seed);
    const auto draw = [&rng](int64_t lo, int64_t hi) {
        return static_cast<int32_t>(
            lo + static_cast<int64_t>(rng() % static_cast<uint32_t>(hi - lo + 1)));
    };
    CShotEngine engine;
    SphereRecords state{};
    for (int k = 0; k < shots; ++k) {
        if (k % road.rackEvery == 0) {
            engine.PlaceRack(standardRack(static_cast<uint32_t>(rng())));
        } else {
            if (road.asServer)
                engine.FinishShot();
            engine.PlaceFromRecords(state);
            if (state[kCueBall].m_nStatus == kPocketedThisShot) {
                const BallPosition spot = breakSpot();
                engine.PlaceCueBall(spot.x, spot.y, true);
            }
        }
        engine.SetMyGroup(draw(-1, 1));
        const Strike strike{draw(-6283185, 0), draw(100, 2000), draw(-750000, 500000)};
        const ShotOutcome result = run(engine, strike);
        state = result.balls;
    }
}

inline std::vector<ReplayedShot> replayShots(int shots, uint32_t seed) {
    std::vector<ReplayedShot> out;
    playRandomShots(shots, seed, ShotRoad{}, [&out](CShotEngine& engine, const Strike& strike) {
        const ShotOutcome result = engine.RunShot(strike);
        ReplayedShot shot;
        shot.hash = hashOutcome(result);
        shot.steps = result.steps;
        out.push_back(shot);
        return result;
    });
    return out;
}

} // namespace desk::test
