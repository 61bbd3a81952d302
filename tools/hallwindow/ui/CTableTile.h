#pragma once
// One table of the room as a tile: the table in the middle with its number,
// its watchers and a lock when it is private, and at its sides the two
// seats with the head picture, nickname and level of whoever sits there.
// Each seat and the middle is a spot of its own, named for a screen reader
// ("3 号桌 1 号座位 空").

#include "game/lobbyproto/Records.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>

namespace hallwindow {

class CHallLook;
class CLobbyState;
class CTableSpot;

class CTableTile final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinWidth = 172;
    static constexpr int kHeight = 112;

    CTableTile(const CHallLook& look, QWidget* parent);

    // Shows `table` with the persons the state knows; `mine` marks the
    // table the hall has open.
    void Show(const lobbyproto::TableInfo& table, const CLobbyState& state, bool mine);
    const lobbyproto::TableInfo& Info() const { return m_table; }
    CTableSpot* Spot(int slot) const { return m_spots[std::size_t(slot)]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct CSeatView {
        bool taken = false;
        bool known = false;
        QString nick;
        int level = 0;
        QImage head;
    };

    void PaintSeat(QPainter& painter, const QRect& place, const CSeatView& seat) const;
    void PaintTable(QPainter& painter, const QRect& place) const;

    const CHallLook& m_look;
    lobbyproto::TableInfo m_table;
    std::array<CSeatView, 2> m_seats;
    bool m_bMine = false;
    std::array<CTableSpot*, 3> m_spots{};
};

} // namespace hallwindow
