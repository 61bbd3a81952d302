// The autopilot is off unless the environment switches it on.
#include "billiards/autopilot/AutopilotSettings.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace autopilot {
namespace {

// Each row either sets or clears the two variables, and states whether settings come back and, if
// so, at which level.
struct EnvironmentCase {
    const char* on;    // BILLIARDS_AUTOPILOT, null for unset
    const char* level; // BILLIARDS_AUTOPILOT_LEVEL, null for unset
    bool enabled;
    int expectedLevel;
};

class AutopilotSettingsTest : public ::testing::TestWithParam<EnvironmentCase> {
protected:
    // Both variables are cleared so that later tests start unset.
    void TearDown() override {
        qunsetenv("BILLIARDS_AUTOPILOT");
        qunsetenv("BILLIARDS_AUTOPILOT_LEVEL");
    }
};

TEST_P(AutopilotSettingsTest, SwitchAndLevel) {
    const EnvironmentCase& c = GetParam();
    // Cleared first in case a previous case or the outer environment set them.
    qunsetenv("BILLIARDS_AUTOPILOT");
    qunsetenv("BILLIARDS_AUTOPILOT_LEVEL");
    if (c.on)
        qputenv("BILLIARDS_AUTOPILOT", c.on);
    if (c.level)
        qputenv("BILLIARDS_AUTOPILOT_LEVEL", c.level);
    // Returns no value while the autopilot is not switched on.
    const std::optional<AutopilotSettings> s = autopilotSettingsFromEnvironment();
    ASSERT_EQ(s.has_value(), c.enabled);
    if (s) {
        EXPECT_EQ(s->level, c.expectedLevel);
    }
}

// Only "1" switches the autopilot on; a level alone, "0" or "yes" does not. An unset level gives
// 5; levels 1 and 3 are kept, while 0, 6 and "x" fall back to 5.
INSTANTIATE_TEST_SUITE_P(
    Environment, AutopilotSettingsTest,
    ::testing::Values(EnvironmentCase{nullptr, "3", false, 0},
                      EnvironmentCase{"0", nullptr, false, 0},
                      EnvironmentCase{"yes", nullptr, false, 0},
                      EnvironmentCase{"1", nullptr, true, 5}, EnvironmentCase{"1", "1", true, 1},
                      EnvironmentCase{"1", "3", true, 3}, EnvironmentCase{"1", "0", true, 5},
                      EnvironmentCase{"1", "6", true, 5}, EnvironmentCase{"1", "x", true, 5}));

// The tests' quicker hands; anything but a sane number of milliseconds
// leaves a person's pace, never a negative timer or one of hours.
struct PaceCase {
    const char* think; // BILLIARDS_AUTOPILOT_THINK_MS, null for unset
    const char* step;  // BILLIARDS_AUTOPILOT_STEP_MS, null for unset
    int expectedThinkMs;
    int expectedStepMs;
};

class AutopilotPaceTest : public ::testing::TestWithParam<PaceCase> {
protected:
    // The switch is on, so every pace case gets settings back.
    void SetUp() override { qputenv("BILLIARDS_AUTOPILOT", "1"); }
    void TearDown() override {
        qunsetenv("BILLIARDS_AUTOPILOT");
        qunsetenv("BILLIARDS_AUTOPILOT_THINK_MS");
        qunsetenv("BILLIARDS_AUTOPILOT_STEP_MS");
    }
};

TEST_P(AutopilotPaceTest, ThinkAndStep) {
    const PaceCase& c = GetParam();
    // Default-constructed settings supply a person's pace, which a -1 expectation refers to.
    const AutopilotSettings person;
    qunsetenv("BILLIARDS_AUTOPILOT_THINK_MS");
    qunsetenv("BILLIARDS_AUTOPILOT_STEP_MS");
    if (c.think)
        qputenv("BILLIARDS_AUTOPILOT_THINK_MS", c.think);
    if (c.step)
        qputenv("BILLIARDS_AUTOPILOT_STEP_MS", c.step);
    const std::optional<AutopilotSettings> s = autopilotSettingsFromEnvironment();
    ASSERT_TRUE(s.has_value());
    // From the cases: 0 is accepted, as are up to 10000 ms of thinking and 1000 ms per step. One
    // above those limits, a negative number, an empty string, a non-number, an overflowing number
    // or a unit suffix each gives a person's pace.
    EXPECT_EQ(s->thinkMs, c.expectedThinkMs < 0 ? person.thinkMs : c.expectedThinkMs);
    EXPECT_EQ(s->stepMs, c.expectedStepMs < 0 ? person.stepMs : c.expectedStepMs);
}

// -1: a person's pace.
INSTANTIATE_TEST_SUITE_P(Environment, AutopilotPaceTest,
                         ::testing::Values(PaceCase{nullptr, nullptr, -1, -1},
                                           PaceCase{"100", "20", 100, 20}, PaceCase{"0", "0", 0, 0},
                                           PaceCase{"-5", "-1", -1, -1}, PaceCase{"x", "", -1, -1},
                                           PaceCase{"10000", "1000", 10000, 1000},
                                           PaceCase{"10001", "1001", -1, -1},
                                           PaceCase{"99999999999", "20ms", -1, -1}));

} // namespace
} // namespace autopilot
