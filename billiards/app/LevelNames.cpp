#include "billiards/app/LevelNames.h"

#include "platform/text/Bounded.h"
#include "platform/text/GbkBytes.h"

namespace billiards {

int levelIndex(int64_t scorePerLevel, int64_t gameScore) {
    // A negative step would put every score at the top; no step means no
    // levels at all.
    if (scorePerLevel <= 0 || gameScore < scorePerLevel)
        return 0;
    int level = 1;
    for (int64_t bound = scorePerLevel * 2; level < kTopLevel && gameScore >= bound; bound *= 2)
        ++level;
    return level;
}

void applyLevelName(TablePerson& person, int64_t scorePerLevel,
                    const std::vector<std::string>& levelNames) {
    const auto level = static_cast<std::size_t>(levelIndex(scorePerLevel, person.gamescore));
    if (level >= levelNames.size())
        return;
    platform::gbk::copyToField(person.level_name,
                               platform::boundedText(levelNames[level], kLevelNameBuffer));
}

} // namespace billiards
