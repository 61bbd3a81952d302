#pragma once
// How the person list shares its width among its columns: the narrow
// columns (sex, member, the numbers) get room for their title when there is
// some, and shrink towards their widest cell when there is not; the names
// take what is left. No widgets: the control measures, this divides.

#include <vector>

namespace components::personlist {

struct ColumnNeed {
    int full = 0;          // title and cells readable
    int least = 0;         // the least it may get
    bool flexible = false; // takes a share of what is left
};

// Widths for `columns` in `width` pixels. The result adds up to `width`
// whenever every column fits at its least and one is flexible; below that
// every column gets its least (and the view scrolls).
std::vector<int> fitColumns(const std::vector<ColumnNeed>& columns, int width);

} // namespace components::personlist
