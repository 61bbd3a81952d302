#include "tools/lobby/service/CRateWindow.h"

#include <gtest/gtest.h>

namespace lobby {
namespace {

// Five lines in any ten seconds: the sixth waits until the first is ten
// seconds old, and a refused line does not count against later ones.
TEST(RateWindow, SlidingWindow) {
    CRateWindow window(5, 10000);
    struct Step {
        int64_t at;
        bool allowed;
    };
    const Step steps[] = {{0, true},      {1000, true},  {2000, true},  {3000, true},
                          {4000, true},   {5000, false}, {9999, false}, {10000, true},
                          {10500, false}, {11000, true}, {30000, true}};
    for (const Step& s : steps)
        EXPECT_EQ(window.Allow(s.at), s.allowed) << "at " << s.at;
}

} // namespace
} // namespace lobby
