#pragma once
// How the person list shares its width among its columns. The names come
// first: they and the numbers are never cut (the view scrolls sideways
// rather); what is left lets the narrow columns' titles read on two lines,
// then on one, and the rest widens the names. No widgets: the control
// measures, this divides.

#include <vector>

namespace components::personlist {

struct ColumnNeed {
    int least = 0;         // always given: its cells whole
    int twoLines = 0;      // its title readable on two lines
    int full = 0;          // its title readable on one line
    bool flexible = false; // takes a share of what is left at the end
};

struct FittedColumns {
    std::vector<int> widths;
    // Every column reached its `full`: the titles take one line.
    bool oneLine = false;
};

// Widths for `columns` in `width` pixels. Every column gets its least;
// the rest goes first to the two-line titles (shared in proportion to what
// each lacks when it is short), then, only when every title fits on one
// line, to the one-line titles; the flexible columns share what remains in
// proportion to their full widths. The widths add up to `width` whenever
// the least widths fit and one column is flexible.
FittedColumns fitColumns(const std::vector<ColumnNeed>& columns, int width);

} // namespace components::personlist
