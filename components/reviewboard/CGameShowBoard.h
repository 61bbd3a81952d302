#pragma once
// The review board: rows of strings and cards on the column's cream face
// inside the skin's dark green frame.

#include "components/reviewboard/IGameShowBoard.h"

#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace components::reviewboard {

class CGameShowBoard final : public QWidget, public IGameShowBoard {
    Q_OBJECT
    Q_INTERFACES(components::reviewboard::IGameShowBoard)

public:
    static constexpr int kMaxRows = 64;
    static constexpr int kMaxCardsPerRow = 64;
    static constexpr int kMaxStringsPerRow = 16;
    static constexpr int kFirstRowTop = 6; // rows are drawn from here down
    static constexpr int kRowGap = 2;      // between two rows

    explicit CGameShowBoard(QWidget* parent = nullptr);

    void Redraw() override;
    void AddString(int32_t row, std::string_view text) override;
    void AddOneRow(int32_t row) override;
    void SetColor(uint32_t colour) override;
    void SetString(int32_t row, int32_t item, std::string_view text) override;
    void DeleteAllCards() override;
    void SetRowHeight(int32_t pixels) override;
    void AddCardsToOneRow(int32_t row, int32_t textRow, std::span<const int16_t> cards) override;
    void DeleteAllCardsFromRow(int32_t row, int32_t textRow) override;
    void DeleteCards(std::span<const int16_t> cards) override;
    void SetTextColor(uint32_t colour) override;
    QString RowText(int32_t row) const override;

    // The face of a card as drawn ("♠A", "10♥", "大王"); "?" for another number.
    static QString CardText(int16_t card);

signals:
    // A row was clicked (kRowClickedSignal).
    // NOLINTNEXTLINE(readability-identifier-naming): hosts connect to it by name
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The row drawn at `y`; none below the last or in the gap between rows.
    std::optional<int32_t> RowAtY(int y) const;

    struct Row {
        std::map<int32_t, QString> strings; // by item
        std::vector<int16_t> cards;
    };
    // The row, made when there is room for one more; null otherwise.
    Row* RowAt(int32_t row);

    std::map<int32_t, Row> m_rows;
    uint32_t m_nBack;
    uint32_t m_nText;
    int m_nRowHeight = 22;
};

} // namespace components::reviewboard
