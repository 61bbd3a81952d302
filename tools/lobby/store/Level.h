#pragma once
// A person's level follows from his score alone, so that it can be worked out
// again from the figures at any time and never drifts from them.

#include <cstdint>

namespace lobby {

// Level 1 up to a score of 99, one level more per 100 points, at most 99.
int LevelForScore(int64_t score);

} // namespace lobby
