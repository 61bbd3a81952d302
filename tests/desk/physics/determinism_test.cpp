#include "ShotReplay.h"
#include "StepStates.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <gtest/gtest.h>
#include <ios>
#include <set>
#include <sstream>
#include <string>

namespace desk {
namespace {

constexpr int kShots = 300;

std::string runChild(const std::string& args) {
    const std::string cmd = std::string(DESK_SHOT_REPLAY) + " " + args;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string out;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    EXPECT_EQ(pclose(pipe), 0) << cmd;
    return out;
}

std::string render(const std::vector<test::ReplayedShot>& shots) {
    std::string out;
    char line[64];
    for (const auto& s : shots) {
        std::snprintf(line, sizeof line, "%016" PRIx64 " %d\n", s.hash, s.steps);
        out += line;
    }
    return out;
}

TEST(Determinism, RandomShotsGiveTheSameBitsInTwoProcesses) {
    const std::string first = runChild("--shots " + std::to_string(kShots) + " --seed 2024");
    const std::string second =
        runChild("--shots " + std::to_string(kShots) + " --seed 2024 --disturb");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    // And the same as in this process, whatever it has done before.
    EXPECT_EQ(render(test::replayShots(kShots, 2024)), first);

    // The shots really differ from each other.
    std::istringstream lines(first);
    std::set<std::string> hashes;
    std::string hash;
    int count = 0;
    while (lines >> hash) {
        int steps = 0;
        lines >> steps;
        hashes.insert(hash);
        ++count;
    }
    EXPECT_EQ(count, kShots);
    EXPECT_GT(hashes.size(), static_cast<std::size_t>(kShots * 9 / 10));
}

// Two runs agreeing says nothing when both run a changed simulation, so the
// results of a fixed run are pinned as well: three racks broken and the 33
// shots that follow them (seed 2024), each shot's hash and step count folded
// into one value. It depends on the simulation alone (the ODE build, the
// constants, the step), and on this machine's byte order.
//
// When a change is meant to alter the results of shots (a new constant, a
// new step, another ODE version), make sure the change is the only cause:
// the other tests of desk/physics, desk-sim's and the bot's tests pass. Then
// copy the value this test prints as "actual" into kGoldenRun and say in the
// commit message why the results changed.
constexpr uint64_t kGoldenRun = 0xdf3724681de30275;

TEST(Determinism, AFixedRunOfShotsHashesToTheRecordedValue) {
    uint64_t run = test_support::kFnv1aBasis;
    for (const auto& shot : test::replayShots(36, 2024)) {
        run = test_support::fnv1a(&shot.hash, sizeof shot.hash, run);
        run = test_support::fnv1a(&shot.steps, sizeof shot.steps, run);
    }
    EXPECT_EQ(run, kGoldenRun) << "actual: 0x" << std::hex << run;
}

// The final records alone can hide a change that cancels out by the end of a
// shot (a contact in another order, a ball woken one step later), so the
// whole state after every step of 300 shots is pinned as well: 30 racks broken
// and played on as the table server replays them (seed 77). A change made to
// run shots faster must leave this value as it is; one meant to alter the
// results updates it together with kGoldenRun, as said there.
constexpr uint64_t kGoldenSteps = 0x68d89a947a025457;

TEST(Determinism, EveryStepOfAFixedRunHashesToTheRecordedValue) {
    uint64_t run = test_support::kFnv1aBasis;
    int steps = 0;
    for (const auto& shot : test::stepShots(300, 77)) {
        run = test_support::fnv1a(&shot.hash, sizeof shot.hash, run);
        run = test_support::fnv1a(&shot.steps, sizeof shot.steps, run);
        steps += shot.steps;
    }
    EXPECT_GT(steps, 300 * 50); // the shots really run
    EXPECT_EQ(run, kGoldenSteps) << "actual: 0x" << std::hex << run;
}

TEST(Determinism, AnotherSeedGivesOtherShots) {
    EXPECT_NE(render(test::replayShots(5, 1)), render(test::replayShots(5, 2)));
}

} // namespace
} // namespace desk
