#pragma once
// The level a person's game score reaches: each level needs twice the score
// of the one before, starting at the hall's score per level. Level 0 is
// below the first step, level 9 at 256 times the step or more.

#include "lobby/TablePerson.h"

#include <cstdint>
#include <string>
#include <vector>

namespace billiards {

inline constexpr int kTopLevel = 9;
// Bytes of a level name the person record takes, without the terminator.
inline constexpr std::size_t kLevelNameBuffer = 20;

// 0 when there is no step (a score per level of 0 or less) or the score is
// below it.
int levelIndex(int64_t scorePerLevel, int64_t gameScore);

// Writes the name of the person's level into `level_name` when the hall
// listed that many names; otherwise the field keeps what it holds.
void applyLevelName(TablePerson& person, int64_t scorePerLevel,
                    const std::vector<std::string>& levelNames);

} // namespace billiards
