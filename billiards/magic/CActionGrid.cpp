/*
 * Works out the grid's cells from its pixel size. A 246×174 grid gives 6 columns, 4 rows and 24
 * cells a page, so 30 actions take two pages.
 */
#include "billiards/magic/CActionGrid.h"

#include <algorithm>

namespace billiards::magic {

CActionGrid::CActionGrid(QSize gridSize, int actionCount)
    : m_nColumns(std::max(1, gridSize.width() / kCell)),
      m_nRows(std::max(1, gridSize.height() / kCell)),
      m_nPages(std::max(1, (std::max(0, actionCount) + PageSize() - 1) / PageSize())) {}

std::optional<int> CActionGrid::CellAt(QPoint point) const {
    if (point.x() < 0 || point.y() < 0)
        return std::nullopt;
    const int column = point.x() / kCell;
    const int row = point.y() / kCell;
    if (column >= m_nColumns || row >= m_nRows)
        return std::nullopt;
    // Cells are numbered row by row, so the point (90,50) falls in column 2, row 1, which is cell
    // 8.
    return row * m_nColumns + column;
}

} // namespace billiards::magic
