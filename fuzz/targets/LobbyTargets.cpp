#include "FuzzTargets.h"

#include "billiards/app/CPersonList.h"
#include "billiards/app/LevelNames.h"
#include "lobby/LobbyRecords.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz {

namespace {

template <std::size_t N> void requireTerminated(const char (&text)[N]) {
    if (std::memchr(text, 0, N) == nullptr)
        std::abort();
}

void checkPerson(const TablePerson& p) {
    requireTerminated(p.username);
    requireTerminated(p.nickname);
    requireTerminated(p.m_sSRemark);
    requireTerminated(p.m_sDRemark);
    requireTerminated(p.m_sCRemark);
    requireTerminated(p.school_name);
    requireTerminated(p.level_name);
    if (p.status != 4 && p.status != 5)
        std::abort();
}

} // namespace

// The input is cut into records as the hall hands them over: full PERSON
// records, then what is left as level names and a score step. Whatever the
// bytes, every listed text stays terminated inside its field, ids stay
// unique and the lookups find what was added.
int LobbyRecords(const uint8_t* data, std::size_t size) {
    billiards::CPersonList persons;
    std::size_t at = 0;
    while (size - at >= sizeof(PERSON) && persons.size() < 64) {
        PERSON per;
        std::memcpy(&per, data + at, sizeof per);
        at += sizeof per;
        const std::size_t before = persons.size();
        TablePerson* added = persons.AddPerson(per);
        if ((added != nullptr) != (persons.size() == before + 1))
            std::abort();
        if (persons.FindFirstById(per.id) == nullptr)
            std::abort();
    }
    std::vector<std::string> names;
    int64_t step = 0;
    if (size - at >= 8) {
        std::memcpy(&step, data + at, sizeof step);
        at += 8;
    }
    // The rest: zero-separated level names, as AddLevelInfo would take them.
    std::string name;
    for (; at < size; ++at) {
        if (data[at] == 0) {
            names.push_back(name);
            name.clear();
        } else {
            name.push_back(char(data[at]));
        }
    }
    for (std::size_t i = 0; i < persons.size(); ++i) {
        TablePerson& p = persons[i];
        const int level = billiards::levelIndex(step, p.gamescore);
        if (level < 0 || level > billiards::kTopLevel)
            std::abort();
        billiards::applyLevelName(p, step, names);
        checkPerson(p);
        for (std::size_t j = 0; j < i; ++j)
            if (persons[j].id == p.id)
                std::abort();
    }
    return 0;
}

} // namespace fuzz
