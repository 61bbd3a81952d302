// The three recorded games under bench/records, replayed shot by shot as the
// server judged them: every verdict must still follow from its strike, and
// the whole state after every step of every replay must stay what it was
// when the value below was taken. Recorded games are checked by replaying
// them, so a build that steps a shot differently breaks every record kept.

#include "game/gamerecord/GameRecord.h"
#include "game/referee/CRackJudge.h"
#include "tests/desk/physics/StepStates.h"
#include "tools/verify/RecordVerifier.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ios>
#include <type_traits>
#include <variant>

namespace {

// Each shot's fingerprint (StepStates.h) folded over all 71 shots.
// Change it only together with the determinism test's values, for the same
// reason: the simulation was meant to change.
constexpr uint64_t kGoldenRecordSteps = 0x95212695b4f43dad;

const gamerecord::GameRecord& benchRecord() {
    static const gamerecord::ReadResult read = gamerecord::ReadFile(BENCH_RECORD_FILE);
    return *read.record;
}

TEST(RecordReplay, EveryShotOfTheBenchRecordStillMatches) {
    ASSERT_TRUE(gamerecord::ReadFile(BENCH_RECORD_FILE).Ok());
    desk::CShotEngine engine;
    const verify::Outcome out = verify::VerifyRecord(benchRecord(), engine);
    EXPECT_EQ(out.shots, 71);
    EXPECT_TRUE(out.Ok());
}

TEST(RecordReplay, EveryStepOfEveryRecordedShotHashesToTheRecordedValue) {
    ASSERT_TRUE(gamerecord::ReadFile(BENCH_RECORD_FILE).Ok());
    desk::CShotEngine judging;
    desk::CShotEngine stepping;
    uint64_t run = test_support::kFnv1aBasis;
    int shots = 0;
    for (const gamerecord::Hand& hand : benchRecord().hands) {
        referee::CRackJudge judge;
        judge.StartRack(hand.breaker, hand.rack);
        for (const gamerecord::Event& event : hand.events) {
            std::visit(
                [&](const auto& e) {
                    using E = std::decay_t<decltype(e)>;
                    if constexpr (std::is_same_v<E, gamerecord::Shot>) {
                        const desk::Strike strike{e.strike.arc, e.strike.speed, e.strike.z};
                        // The server's replay of this shot, watched step by step.
                        const referee::ReplayJob job = judge.JobFor(e.isBreak, strike, nullptr);
                        job.position.Prepare(stepping);
                        stepping.SetMyGroup(job.shooterGroup);
                        uint64_t h =
                            desk::test::hashWorldState(stepping, test_support::kFnv1aBasis);
                        const desk::ShotOutcome o =
                            stepping.RunShot(strike, [&](const desk::StepReport& r) {
                                h = desk::test::hashWorldState(stepping,
                                                               desk::test::hashReport(r, h));
                            });
                        h = test_support::fnv1a(o.balls.data(), sizeof o.balls, h);
                        run = test_support::fnv1a(&h, sizeof h, run);
                        run = test_support::fnv1a(&o.steps, sizeof o.steps, run);
                        ++shots;
                        // The same replay as the judge's own.
                        const referee::JudgedShot j =
                            judge.Judge(judging, e.isBreak, strike, nullptr);
                        EXPECT_EQ(
                            std::memcmp(o.balls.data(), j.judged.replay.data(), sizeof o.balls), 0)
                            << "shot " << shots;
                        judge.ContinueAfterShot(e.verdict.balls);
                    } else if constexpr (std::is_same_v<E, gamerecord::Placement>) {
                        judge.PlaceCueBall({e.x, e.y});
                    } else if constexpr (std::is_same_v<E, gamerecord::TimeOut>) {
                        judge.TimeOut();
                    } else {
                        judge.TableRebuilt();
                    }
                },
                event);
        }
    }
    EXPECT_EQ(shots, 71);
    EXPECT_EQ(run, kGoldenRecordSteps) << "actual: 0x" << std::hex << run;
}

} // namespace
