#include "tools/lobby/store/Level.h"

#include "game/lobbyproto/Limits.h"

#include <algorithm>

namespace lobby {

int LevelForScore(int64_t score) {
    constexpr int64_t kPointsPerLevel = 100;
    // Floor division: a negative score stays at the lowest level.
    const int64_t steps = score >= 0 ? score / kPointsPerLevel : -1;
    return static_cast<int>(std::clamp<int64_t>(steps + 1, 1, lobbyproto::kLevelMax));
}

} // namespace lobby
