/*
 * Lays out one CTableTile per table of the state's room, as many columns as fit the width, and
 * keeps the keyboard focus among their spots. Rebuild drops the old tiles and makes new ones,
 * wiring each spot's click, arrow and focus callbacks back to the grid; Place positions them on
 * every resize. MakeCurrent, FocusSpot and Move share m_nCurrentTile and m_nCurrentSlot and keep
 * exactly one spot on the Tab chain. DropTiles resets that position, so a rebuild saves it first
 * and clamps it to the new tile count.
 */
#include "tools/hallwindow/ui/CTableGrid.h"

#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/ui/CTableSpot.h"
#include "tools/hallwindow/ui/CTableTile.h"

#include <QApplication>
#include <QScrollArea>
#include <algorithm>

namespace hallwindow {

namespace {

int rowsOf(int tiles, int columns) {
    // Rounds up: 5 tiles in 2 columns need 3 rows. ColumnsFor never returns 0.
    return (tiles + columns - 1) / columns;
}

int heightOfRows(int rows) {
    // Gaps lie only between rows: 3 rows are 3 tile heights and 2 gaps.
    return rows <= 0 ? 0 : rows * CTableTile::kHeight + (rows - 1) * CTableGrid::kGap;
}

QScrollArea* scrollAreaAround(QWidget* widget) {
    // Starts at the widget itself and returns the nearest scroll area above it.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

} // namespace

CTableGrid::CTableGrid(const CLobbyState& state, const CHallLook& look, QWidget* parent)
    : QWidget(parent), m_state(state), m_look(look) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height for width lets a layout give the grid exactly the height its rows need at the width
    // it gets.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CTableGrid::ColumnsFor(int width) {
    // n tiles need n minimum widths and n - 1 gaps, so n fits when n * (kMinWidth + kGap) <= width
    // + kGap; at least one column even when narrower than a tile.
    return std::max(1, (width + kGap) / (CTableTile::kMinWidth + kGap));
}

int CTableGrid::heightForWidth(int width) const {
    return heightOfRows(rowsOf(int(m_tiles.size()), ColumnsFor(width)));
}

QSize CTableGrid::sizeHint() const {
    // The hint asks for two minimum tiles side by side.
    const int width = 2 * CTableTile::kMinWidth + kGap;
    return QSize(width, heightForWidth(width));
}

QSize CTableGrid::minimumSizeHint() const {
    return QSize(CTableTile::kMinWidth, m_tiles.empty() ? 0 : CTableTile::kHeight);
}

CTableTile* CTableGrid::Tile(int table) const {
    const auto it = std::find_if(m_tiles.begin(), m_tiles.end(),
                                 [&](const CTableTile* t) { return t->Info().table == table; });
    return it == m_tiles.end() ? nullptr : *it;
}

CTableSpot* CTableGrid::CurrentSpot() const {
    if (m_tiles.empty())
        return nullptr;
    // Trusts m_nCurrentTile to be in range: DropTiles resets it to 0 and Rebuild clamps it to the
    // new count.
    return m_tiles[std::size_t(m_nCurrentTile)]->Spot(m_nCurrentSlot);
}

void CTableGrid::Rebuild() {
    // Focus and position are read before DropTiles resets them.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    const int oldTile = m_nCurrentTile;
    const int oldSlot = m_nCurrentSlot;
    DropTiles();
    for (const lobbyproto::TableInfo& table : m_state.Tables()) {
        auto* tile = new CTableTile(m_look, this);
        for (int slot = 0; slot < CTableSpot::kSlots; ++slot) {
            CTableSpot* spot = tile->Spot(slot);
            // The table is read from the tile at click time, so a tile shown again later reports
            // the table it shows now.
            connect(spot, &QAbstractButton::clicked, this, [this, tile, slot] {
                if (m_choose)
                    m_choose(tile->Info().table, slot);
            });
            spot->OnArrow([this](CTableSpot& from, int key) { Move(from, key); });
            // The tile's index is looked up when focus arrives, as it can change; a tile already
            // dropped is not found and is ignored.
            spot->OnFocus([this, tile](CTableSpot& focused) {
                const auto at = std::find(m_tiles.begin(), m_tiles.end(), tile);
                if (at != m_tiles.end())
                    MakeCurrent(int(at - m_tiles.begin()), focused.Slot());
            });
        }
        m_tiles.push_back(tile);
        tile->Show(table, m_state, IsOpen(table.table));
        tile->setEnabled(m_bSpotsEnabled);
        tile->show();
    }
    // updateGeometry because the tile count changes the height for width.
    Place();
    updateGeometry();
    if (m_tiles.empty())
        return;
    // The old tile index is clamped to the last tile, the slot kept; the focus comes back only if
    // the grid held it, otherwise the spot just rejoins the Tab chain.
    const int tile = std::min(oldTile, int(m_tiles.size()) - 1);
    if (hadFocus)
        FocusSpot(tile, oldSlot);
    else
        MakeCurrent(tile, oldSlot);
}

CTableGrid::~CTableGrid() {
    // Before the members go: a spot losing the focus reports to them.
    DropTiles();
}

void CTableGrid::DropTiles() {
    // The old tiles leave the list before they go, so that the focus moving
    // off a dying spot finds nothing of them; and they go later, as a click
    // on one of them may be what brought the new room.
    std::vector<CTableTile*> old;
    old.swap(m_tiles);
    // The position starts over with the new tiles.
    m_nCurrentTile = 0;
    m_nCurrentSlot = 0;
    for (CTableTile* tile : old) {
        tile->hide();
        tile->deleteLater();
    }
}

void CTableGrid::UpdateTable(int table) {
    if (CTableTile* tile = Tile(table)) {
        ShowTile(*tile);
        return;
    }
    // An unknown table needs a new tile, which only a full rebuild makes.
    Rebuild();
}

void CTableGrid::Refresh() {
    for (CTableTile* tile : m_tiles)
        ShowTile(*tile);
}

void CTableGrid::SetSpotsEnabled(bool enabled) {
    m_bSpotsEnabled = enabled;
    for (CTableTile* tile : m_tiles)
        tile->setEnabled(enabled);
}

void CTableGrid::ShowTile(CTableTile& tile) {
    // A table no longer in the state leaves its tile as it was.
    if (const lobbyproto::TableInfo* table = m_state.FindTable(tile.Info().table))
        tile.Show(*table, m_state, IsOpen(table->table));
}

bool CTableGrid::IsOpen(int table) const {
    const auto& seat = m_state.Seat();
    // The room is compared as well, because the same table number can belong to another room.
    return m_state.CurrentPhase() == Phase::AtTable && seat && seat->room == m_state.Room() &&
           seat->table == table;
}

void CTableGrid::resizeEvent(QResizeEvent*) {
    Place();
}

void CTableGrid::Place() {
    const int columns = ColumnsFor(width());
    if (columns != m_nColumns) {
        m_nColumns = columns;
        // Only a change of columns changes the height for width.
        updateGeometry();
    }
    // Leftover pixels of the integer division stay at the right: 500 wide in 3 columns with
    // 8-pixel gaps gives tiles of 161 and one pixel spare.
    const int tileWidth = (width() - (columns - 1) * kGap) / columns;
    for (std::size_t k = 0; k < m_tiles.size(); ++k) {
        const int row = int(k) / columns;
        const int column = int(k) % columns;
        m_tiles[k]->setGeometry(column * (tileWidth + kGap), row * (CTableTile::kHeight + kGap),
                                tileWidth, CTableTile::kHeight);
    }
}

void CTableGrid::Move(CTableSpot& from, int key) {
    const auto at = std::find_if(m_tiles.begin(), m_tiles.end(),
                                 [&](const CTableTile* t) { return t->isAncestorOf(&from); });
    if (at == m_tiles.end())
        return;
    const int count = int(m_tiles.size());
    int tile = int(at - m_tiles.begin());
    int slot = from.Slot();
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Through every spot in reading order, from one tile to the next.
        const int step = key == Qt::Key_Right ? 1 : -1;
        // Spots are numbered across all tiles in reading order, so stepping past a tile's last
        // slot lands on the next tile's first.
        const int spot = tile * CTableSpot::kSlots + slot + step;
        if (spot < 0 || spot >= count * CTableSpot::kSlots)
            return;
        tile = spot / CTableSpot::kSlots;
        slot = spot % CTableSpot::kSlots;
        break;
    }
    case Qt::Key_Up:
        // Up and down keep the slot; a row below shorter than the column stops the move.
        if (tile - m_nColumns < 0)
            return;
        tile -= m_nColumns;
        break;
    case Qt::Key_Down:
        if (tile + m_nColumns >= count)
            return;
        tile += m_nColumns;
        break;
    default:
        return;
    }
    FocusSpot(tile, slot);
}

void CTableGrid::MakeCurrent(int tile, int slot) {
    if (CTableSpot* old = CurrentSpot())
        old->setFocusPolicy(Qt::ClickFocus);
    m_nCurrentTile = tile;
    m_nCurrentSlot = slot;
    // Only the current spot is on the Tab chain: Tab enters the grid there
    // and the next Tab leaves it.
    if (CTableSpot* now = CurrentSpot())
        now->setFocusPolicy(Qt::StrongFocus);
}

void CTableGrid::FocusSpot(int tile, int slot) {
    // Out of range tiles are ignored, so Move can hand in tile -1 or count.
    if (tile < 0 || tile >= int(m_tiles.size()))
        return;
    MakeCurrent(tile, slot);
    CTableSpot* spot = CurrentSpot();
    spot->setFocus(Qt::OtherFocusReason);
    if (QScrollArea* area = scrollAreaAround(this))
        area->ensureWidgetVisible(spot, 0, CTableGrid::kGap);
}

} // namespace hallwindow
