#pragma once
// The paged grid of action previews in the selection dialog: how many
// columns and rows of 40-pixel cells fit, how many pages the actions take,
// which cell a point hits, and which action a cell of a page shows.

#include <QPoint>
#include <QSize>
#include <optional>

namespace billiards::magic {

class CActionGrid {
public:
    static constexpr int kCell = 40;

    CActionGrid(QSize gridSize, int actionCount);

    int Columns() const { return m_nColumns; }
    int Rows() const { return m_nRows; }
    int PageSize() const { return m_nColumns * m_nRows; }
    // At least 1, even without actions.
    int PageCount() const { return m_nPages; }

    // The cell under `point` (row by row from the top left), or none for a
    // point outside every cell (the strips right of the last column and
    // below the last row among them).
    std::optional<int> CellAt(QPoint point) const;
    // The action index cell `cell` of `page` shows (it may be past the last
    // action); its tooltip's tool number is this + 1.
    int ActionAt(int page, int cell) const { return page * PageSize() + cell; }

private:
    int m_nColumns;
    int m_nRows;
    int m_nPages;
};

} // namespace billiards::magic
