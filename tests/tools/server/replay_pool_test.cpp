// The replay pool: shots replayed on several workers at once give the very
// bits of the same shots replayed one after the other on the caller's
// thread, and a cancelled replay delivers nothing.

#include "tests/support/WaitUntil.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"
#include "desk/physics/CShotEngine.h"
#include "game/referee/CRackJudge.h"
#include "tools/server/CReplayPool.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

namespace server::testing {
namespace {

using referee::CTablePosition;
using referee::JudgedReport;
using referee::ReplayJob;

// A game's worth of shots: random strikes from the positions the previous
// ones left, every other one with the shooter's report (the replay itself,
// or the replay with a ball moved, which the check turns down).
std::vector<ReplayJob> someShots(int count) {
    std::vector<ReplayJob> jobs;
    std::mt19937 rng(9);
    desk::CShotEngine engine;
    CTablePosition position = CTablePosition::Rack(desk::standardRack(3));
    for (int k = 0; k < count; ++k) {
        ReplayJob job;
        job.position = position;
        job.shooterGroup = static_cast<int>(rng() % 3) - 1;
        job.strike = {-static_cast<int32_t>(rng() % 6283185),
                      static_cast<int32_t>(300 + rng() % 1500),
                      static_cast<int32_t>(rng() % 600000) - 300000};
        const desk::ShotOutcome o =
            referee::ReplayShot(engine, position, job.shooterGroup, job.strike);
        if (k % 2 == 0) {
            referee::ReportedShot report;
            report.balls = o.balls;
            report.touchedNothing = o.judge.m_bIsTouch_Nothing;
            report.touchedMyself = o.judge.m_bIsTouch_Other != 0 ? 0 : 1;
            report.noCushion = o.judge.m_bIsTouch_No_Desk;
            if (k % 4 == 0)
                report.balls[5].m_nX += 1000;
            job.report = report;
        }
        jobs.push_back(job);
        int onTable = 0;
        for (int i = 0; i < desk::kObjectBallCount; ++i)
            onTable += o.balls[static_cast<std::size_t>(i)].m_nStatus == desk::kOnTable;
        if (onTable < 4 || o.balls[desk::kCueBall].m_nStatus == desk::kPocketedThisShot)
            position = CTablePosition::Rack(desk::standardRack(static_cast<uint32_t>(rng())));
        else
            position = CTablePosition::AfterShot(o.balls);
    }
    return jobs;
}

template <class T> bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Everything a verdict is built from, to the bit.
void expectSame(const JudgedReport& pooled, const JudgedReport& inlined, std::size_t k) {
    EXPECT_TRUE(sameBits(pooled.balls, inlined.balls)) << "shot " << k;
    EXPECT_TRUE(sameBits(pooled.replay, inlined.replay)) << "shot " << k;
    EXPECT_EQ(pooled.identical, inlined.identical) << "shot " << k;
    EXPECT_EQ(pooled.check.problem, inlined.check.problem) << "shot " << k;
    EXPECT_EQ(pooled.check.ball, inlined.check.ball) << "shot " << k;
    EXPECT_EQ(pooled.facts.firstPocketed, inlined.facts.firstPocketed) << "shot " << k;
}

TEST(ReplayPoolDeterminism, WorkersGiveTheBitsOfReplaysInline) {
    ASSERT_TRUE(desk::shotsMayRunInParallel())
        << "the engine's random generator is not per thread in this program";
    const std::vector<ReplayJob> jobs = someShots(60);

    CReplayPool inlinePool(1);
    ASSERT_EQ(inlinePool.Workers(), 0);
    std::vector<JudgedReport> inlined(jobs.size());
    for (std::size_t k = 0; k < jobs.size(); ++k)
        inlinePool.Replay(jobs[k], [&, k](JudgedReport r) { inlined[k] = std::move(r); });

    // More workers than cores, and every job queued at once: shots step side
    // by side, each worker's engine with whatever history it had.
    CReplayPool pool(4);
    ASSERT_EQ(pool.Workers(), 4);
    std::map<std::size_t, JudgedReport> pooled;
    for (int round = 0; round < 2; ++round)
        for (std::size_t k = 0; k < jobs.size(); ++k)
            pool.Replay(jobs[k], [&, k](JudgedReport r) {
                const auto [it, first] = pooled.emplace(k, r);
                if (!first)
                    expectSame(r, it->second, k);
            });
    ASSERT_TRUE(test_support::waitUntil([&] { return pool.Pending() == 0; }, 60000));
    ASSERT_EQ(pooled.size(), jobs.size());
    for (std::size_t k = 0; k < jobs.size(); ++k)
        expectSame(pooled[k], inlined[k], k);
}

TEST(ReplayPoolDeterminism, ACancelledReplayDeliversNothing) {
    const std::vector<ReplayJob> jobs = someShots(6);
    CReplayPool pool(2);
    std::vector<bool> delivered(jobs.size(), false);
    std::vector<uint64_t> tickets;
    for (std::size_t k = 0; k < jobs.size(); ++k)
        tickets.push_back(pool.Replay(jobs[k], [&, k](JudgedReport) { delivered[k] = true; }));
    pool.Cancel(tickets[1]);
    pool.Cancel(tickets[4]);
    ASSERT_TRUE(test_support::waitUntil([&] { return pool.Pending() == 0; }, 60000));
    // The cancelled ones may still have run; their results went nowhere.
    test_support::runEventsFor(50);
    for (std::size_t k = 0; k < jobs.size(); ++k)
        EXPECT_EQ(delivered[k], k != 1 && k != 4) << "shot " << k;
}

// A pool that goes with replays queued and running stops its workers and
// delivers nothing afterwards.
TEST(ReplayPoolDeterminism, APoolThatGoesDeliversNothingMore) {
    const std::vector<ReplayJob> jobs = someShots(8);
    int delivered = 0;
    {
        CReplayPool pool(2);
        for (const ReplayJob& job : jobs)
            pool.Replay(job, [&](JudgedReport) { ++delivered; });
    }
    test_support::runEventsFor(50);
    EXPECT_EQ(delivered, 0);
}

} // namespace
} // namespace server::testing
