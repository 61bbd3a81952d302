// The autopilot is off unless the environment switches it on.
#include "billiards/autopilot/AutopilotSettings.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace autopilot {
namespace {

struct EnvironmentCase {
    const char* on;    // BILLIARDS_AUTOPILOT, null for unset
    const char* level; // BILLIARDS_AUTOPILOT_LEVEL, null for unset
    bool enabled;
    int expectedLevel;
};

class AutopilotSettingsTest : public ::testing::TestWithParam<EnvironmentCase> {
protected:
    void TearDown() override {
        qunsetenv("BILLIARDS_AUTOPILOT");
        qunsetenv("BILLIARDS_AUTOPILOT_LEVEL");
    }
};

TEST_P(AutopilotSettingsTest, SwitchAndLevel) {
    const EnvironmentCase& c = GetParam();
    qunsetenv("BILLIARDS_AUTOPILOT");
    qunsetenv("BILLIARDS_AUTOPILOT_LEVEL");
    if (c.on)
        qputenv("BILLIARDS_AUTOPILOT", c.on);
    if (c.level)
        qputenv("BILLIARDS_AUTOPILOT_LEVEL", c.level);
    const std::optional<AutopilotSettings> s = autopilotSettingsFromEnvironment();
    ASSERT_EQ(s.has_value(), c.enabled);
    if (s) {
        EXPECT_EQ(s->level, c.expectedLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environment, AutopilotSettingsTest,
    ::testing::Values(EnvironmentCase{nullptr, "3", false, 0},
                      EnvironmentCase{"0", nullptr, false, 0},
                      EnvironmentCase{"yes", nullptr, false, 0},
                      EnvironmentCase{"1", nullptr, true, 5}, EnvironmentCase{"1", "1", true, 1},
                      EnvironmentCase{"1", "3", true, 3}, EnvironmentCase{"1", "0", true, 5},
                      EnvironmentCase{"1", "6", true, 5}, EnvironmentCase{"1", "x", true, 5}));

} // namespace
} // namespace autopilot
