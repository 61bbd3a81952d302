// Clients draw the table at the size their screen allows, but every client
// and the server must step a shot to the same end, bit for bit: the size of
// the window a desk was made for must reach no ball, on the table or in the
// tray of pocketed balls, and no follow/draw decision.

#include "desk/model/StandardRack.h"
#include "desk/physics/CShotEngine.h"

#include <gtest/gtest.h>
#include <cstring>
#include <random>

namespace desk {
namespace {

TEST(WindowSize, ShotsEndIdenticallyAtEverySize) {
    std::mt19937 rng(20261213);
    std::uniform_int_distribution<int> arc(-3141592, 3141592);
    std::uniform_int_distribution<int> speed(300, 2000);
    std::uniform_int_distribution<int> tip(-750000, 500000);
    int differing = 0;
    for (int shot = 0; shot < 40; ++shot) {
        const SphereRecords rack = standardRack(uint32_t(rng()));
        const Strike strike{arc(rng), speed(rng), shot % 2 == 0 ? 0 : tip(rng)};
        CShotEngine design;
        CShotEngine small(CViewGeometry(624, 468));
        design.PlaceRack(rack);
        small.PlaceRack(rack);
        const ShotOutcome a = design.RunShot(strike);
        const ShotOutcome b = small.RunShot(strike);
        for (int i = 0; i < kBallCount; ++i) {
            const auto k = std::size_t(i);
            if (std::memcmp(&a.balls[k], &b.balls[k], sizeof a.balls[k]) != 0) {
                ++differing;
                ADD_FAILURE() << "shot " << shot << " ball " << i << " tip " << strike.tip
                              << " status " << a.balls[k].m_nStatus;
                break;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace desk
