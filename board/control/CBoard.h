#pragma once
// The avatar board control: a widget that paints its panel through the
// painter and answers IBoard. The show-board operations besides the colours,
// the picture and Redraw are accepted and do nothing: this board shows no
// cards or rows. A screen reader sees the two seats as its children, each
// named by its person's nickname.

#include "board/control/CMy2Board.h"
#include "board/control/IBoard.h"
#include "platform/access/AccessibleCells.h"

#include <QWidget>

namespace board {

class CBoard final : public QWidget, public IBoard, public platform::access::ICells {
    Q_OBJECT
    Q_INTERFACES(board::IBoard platform::access::ICells)
public:
    // The layout follows the primary screen's width unless `screenWidth` is
    // given (≥ 0).
    explicit CBoard(QWidget* parent = nullptr, int screenWidth = -1);

    CMy2Board& Painter() { return m_Painter; }

    // ---- IShowBoard -----------------------------------------------------
    bool PutBackColor(uint32_t color) override;
    bool GetBackColor(uint32_t* color) override;
    bool PutForeColor(uint32_t color) override;
    bool GetForeColor(uint32_t* color) override;
    bool PutrefPicture(const QPixmap* picture) override;
    bool PutPicture(const QPixmap& picture) override;
    bool GetPicture(QPixmap* picture) override;
    bool Redraw() override;
    bool Setup() override { return true; }
    bool AddString(int32_t, int32_t, const char*) override { return true; }
    bool AddOneIcon(int32_t, int32_t, int32_t) override { return true; }
    bool AddPoke(int32_t, int32_t) override { return true; }
    bool AddOneRow(int32_t, int32_t) override { return true; }
    bool AddCards(int32_t, std::span<const int32_t>) override { return true; }
    bool SetColor(int32_t, uint32_t) override { return true; }
    bool InitScrollBar(int32_t, int32_t) override { return true; }
    bool SetString(int32_t, int32_t, const char*) override { return true; }
    bool SetIcon(int32_t, int32_t, int32_t) override { return true; }
    bool DeleteAllCards() override { return true; }
    bool SetCardBitmap(int32_t) override { return true; }
    bool SetRowHeight(int32_t, int32_t) override { return true; }
    bool SetTimerStyle(int32_t) override { return true; }
    bool SetTimerOut(int32_t) override { return true; }
    bool SetAlign(int32_t, int32_t) override { return true; }
    bool AddCardsToOneRow(int32_t, int32_t, std::span<const int32_t>) override { return true; }
    bool DeleteAllCardsFromRow(int32_t, int32_t) override { return true; }
    bool SetTrump(int32_t) override { return true; }
    bool DeleteCards(int32_t, std::span<const int32_t>) override { return true; }
    bool SetFocus(int32_t) override { return true; }
    bool SetBkBitmap(int32_t) override { return true; }
    bool SetTextColor(uint32_t) override { return true; }
    bool SetSmallCardBitmap(int32_t) override { return true; }
    bool AddSmallPoke(int32_t, int32_t) override { return true; }
    bool AddPokeWithTop(int32_t, int32_t, int32_t) override { return true; }
    bool AddStringWithTop(int32_t, int32_t, const char*, int32_t) override { return true; }
    bool FocusMe() override { return true; }

    // ---- IBoard -----------------------------------------------------------
    bool SetImagePath(const char* path) override;
    bool SetAvactItem(int16_t loc, const void* person, const CAvact_Adv_Item* item) override;

    // ---- ICells: the seats, by loc --------------------------------------------
    int CellCount() const override { return kLocCount; }
    QString CellName(int loc) const override;
    QString CellDescription(int loc) const override;
    QRect CellRect(int loc) const override;
    QAccessible::Role CellRole(int) const override { return QAccessible::StaticText; }

signals:
    // The stored picture changed (the container's property notification).
    void PictureChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CMy2Board m_Painter;
    uint32_t m_nBackColor = 0;
    uint32_t m_nForeColor = 0;
    QPixmap m_Picture; // kept for the container, never drawn
};

} // namespace board
