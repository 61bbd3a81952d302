#include "components/personlist/ColumnFit.h"

#include <algorithm>

namespace components::personlist {

std::vector<int> fitColumns(const std::vector<ColumnNeed>& columns, int width) {
    long long narrowFull = 0, narrowLeast = 0, flexLeast = 0, flexFull = 0;
    int lastFlexible = -1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const ColumnNeed& n = columns[c];
        const int least = std::max(n.least, 0);
        const int full = std::max(n.full, least);
        if (n.flexible) {
            flexLeast += least;
            flexFull += full;
            lastFlexible = int(c);
        } else {
            narrowFull += full;
            narrowLeast += least;
        }
    }
    // The narrow columns grow from their least towards their full width
    // with whatever the flexible ones leave at their least.
    const long long room = std::max<long long>(width - flexLeast - narrowLeast, 0);
    const long long slack = narrowFull - narrowLeast;
    std::vector<int> widths(columns.size());
    long long used = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const ColumnNeed& n = columns[c];
        const int least = std::max(n.least, 0);
        const int full = std::max(n.full, least);
        if (n.flexible)
            continue;
        const long long grow = slack > 0 ? (full - least) * std::min(room, slack) / slack : 0;
        widths[c] = least + int(grow);
        used += widths[c];
    }
    // The flexible ones share the rest in proportion to their full width.
    const long long extra = std::max<long long>(width - used - flexLeast, 0);
    long long given = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const ColumnNeed& n = columns[c];
        if (!n.flexible)
            continue;
        const int least = std::max(n.least, 0);
        const int full = std::max(n.full, least);
        const long long share = flexFull > 0 ? extra * full / flexFull : 0;
        widths[c] = least + int(share);
        given += share;
    }
    if (lastFlexible >= 0)
        widths[std::size_t(lastFlexible)] += int(extra - given); // the rounding
    return widths;
}

} // namespace components::personlist
