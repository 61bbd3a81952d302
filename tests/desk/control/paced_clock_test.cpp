// The clock of a shot shown faster: its time runs that much faster and its
// pauses are that much shorter; at pace 1 it is the clock itself.
#include "desk/control/PacedClock.h"

#include <gtest/gtest.h>
#include <vector>

namespace desk::control {
namespace {

class CFakeClock final : public IShotClock {
public:
    int64_t now = 1000;
    std::vector<int> slept;
    int64_t NowMs() override { return now; }
    void SleepMs(int ms) override {
        slept.push_back(ms);
        now += ms;
    }
};

TEST(PacedClock, TimeRunsFasterAndPausesShrinkByThePace) {
    struct Case {
        int pace;
        int64_t after100; // the paced clock's time 100 ms later
        int pause15;      // what a 15 ms pause becomes
    };
    for (const Case c : {Case{2, 200, 8}, Case{4, 400, 4}}) {
        SCOPED_TRACE(c.pace);
        auto real = std::make_shared<CFakeClock>();
        const std::shared_ptr<IShotClock> paced = PacedClock(real, c.pace);
        const int64_t start = paced->NowMs();
        real->now += 100;
        EXPECT_EQ(paced->NowMs() - start, c.after100);
        paced->SleepMs(15);
        EXPECT_EQ(real->slept, std::vector<int>{c.pause15});
    }
}

TEST(PacedClock, PaceOneIsTheClockItself) {
    auto real = std::make_shared<CFakeClock>();
    EXPECT_EQ(PacedClock(real, 1), real);
    EXPECT_EQ(PacedClock(real, 0), real);
}

} // namespace
} // namespace desk::control
