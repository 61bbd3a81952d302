#pragma once
// The tables of the room entered as a grid of tiles that fills its width:
// as many columns as tiles fit, the tiles stretched to share the rest. The
// keyboard moves the focus from spot to spot with the arrow keys (left and
// right through the seats and tables of a row, up and down between rows);
// Tab enters the grid at the spot last focused and leaves it at once.

#include <QWidget>
#include <functional>
#include <vector>

namespace hallwindow {

class CHallLook;
class CLobbyState;
class CTableSpot;
class CTableTile;

class CTableGrid final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGap = 8;

    CTableGrid(const CLobbyState& state, const CHallLook& look, QWidget* parent);
    ~CTableGrid() override;

    // A spot was clicked or Enter pressed on it.
    void OnChoose(std::function<void(int table, int slot)> choose) { m_choose = std::move(choose); }

    // Every tile anew from the state's tables.
    void Rebuild();
    // One table changed; a table the grid has not shown yet rebuilds it.
    void UpdateTable(int table);
    // The persons or the open table changed: every tile again.
    void Refresh();
    // Seats and tables take no clicks while a table is open.
    void SetSpotsEnabled(bool enabled);

    int Columns() const { return m_nColumns; }
    const std::vector<CTableTile*>& Tiles() const { return m_tiles; }
    CTableTile* Tile(int table) const;
    // The spot Tab enters the grid at.
    CTableSpot* CurrentSpot() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static int ColumnsFor(int width);
    void DropTiles();
    void Place();
    void ShowTile(CTableTile& tile);
    // Whether `table` is the one the hall has open.
    bool IsOpen(int table) const;
    // The arrow `key` pressed on `from`.
    void Move(CTableSpot& from, int key);
    void MakeCurrent(int tile, int slot);
    void FocusSpot(int tile, int slot);

    const CLobbyState& m_state;
    const CHallLook& m_look;
    std::vector<CTableTile*> m_tiles;
    std::function<void(int, int)> m_choose;
    int m_nColumns = 1;
    int m_nCurrentTile = 0;
    int m_nCurrentSlot = 0;
    bool m_bSpotsEnabled = true;
};

} // namespace hallwindow
