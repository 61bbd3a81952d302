#include "components/personlist/ColumnFit.h"

#include <algorithm>

namespace components::personlist {

namespace {

// Grows every width towards its target by `room` at most, in proportion to
// what each lacks; returns what it used.
long long grow(std::vector<int>& widths, const std::vector<int>& targets, long long room) {
    long long lacking = 0;
    for (std::size_t c = 0; c < widths.size(); ++c)
        lacking += std::max(targets[c] - widths[c], 0);
    if (lacking == 0 || room <= 0)
        return 0;
    const long long give = std::min(room, lacking);
    long long used = 0;
    std::vector<long long> lacks(widths.size());
    for (std::size_t c = 0; c < widths.size(); ++c) {
        lacks[c] = std::max(targets[c] - widths[c], 0);
        const int step = int(lacks[c] * give / lacking);
        widths[c] += step;
        used += step;
    }
    // What the shares rounded down stays with the columns still short, a
    // pixel each, rather than going to the names at the end.
    for (std::size_t c = 0; c < widths.size() && used < give; ++c)
        if (widths[c] < targets[c] && lacks[c] > 0) {
            ++widths[c];
            ++used;
        }
    return used;
}

} // namespace

FittedColumns fitColumns(const std::vector<ColumnNeed>& columns, int width) {
    FittedColumns fit;
    const std::size_t n = columns.size();
    std::vector<int> twoLines(n), full(n);
    fit.widths.resize(n);
    long long room = width;
    for (std::size_t c = 0; c < n; ++c) {
        const ColumnNeed& need = columns[c];
        fit.widths[c] = std::max(need.least, 0);
        twoLines[c] = std::max(need.twoLines, fit.widths[c]);
        full[c] = std::max(need.full, twoLines[c]);
        room -= fit.widths[c];
    }
    room -= grow(fit.widths, twoLines, room);
    // A title between its two-line and one-line width still takes two
    // lines: the room goes to the one-line titles only when all of them fit.
    long long toFull = 0;
    for (std::size_t c = 0; c < n; ++c)
        toFull += full[c] - fit.widths[c];
    if (toFull <= std::max(room, 0LL)) {
        fit.widths = full;
        room -= toFull;
        fit.oneLine = true;
    }
    long long flexFull = 0;
    int lastFlexible = -1;
    for (std::size_t c = 0; c < n; ++c)
        if (columns[c].flexible) {
            flexFull += full[c];
            lastFlexible = int(c);
        }
    if (lastFlexible < 0 || room <= 0)
        return fit;
    long long given = 0;
    for (std::size_t c = 0; c < n; ++c)
        if (columns[c].flexible && flexFull > 0) {
            const long long share = room * full[c] / flexFull;
            fit.widths[c] += int(share);
            given += share;
        }
    fit.widths[std::size_t(lastFlexible)] += int(room - given); // the rounding
    return fit;
}

} // namespace components::personlist
