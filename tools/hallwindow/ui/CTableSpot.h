#pragma once
// One place of a table tile that takes a click or Enter: a seat, or the
// table's middle. The tile draws what is there; the spot draws only its
// highlight under the pointer and its focus ring, and hands arrow keys to
// whoever moves the focus between the tiles.

#include <QAbstractButton>
#include <functional>

namespace hallwindow {

class CTableSpot final : public QAbstractButton {
    Q_OBJECT

public:
    // Where on its tile: the seats at the sides, the table between them.
    enum ESlot { kFirstSeat = 0, kMiddle = 1, kSecondSeat = 2, kSlots = 3 };

    CTableSpot(ESlot slot, const QColor& ring, QWidget* parent);

    ESlot Slot() const { return m_eSlot; }
    // Whether a click does anything here; an idle spot still takes the
    // focus, so that the keyboard can read every seat.
    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }
    // Receives the arrow keys pressed on the spot.
    void OnArrow(std::function<void(CTableSpot&, int key)> arrow) { m_arrow = std::move(arrow); }
    // Told whenever the spot takes the focus.
    void OnFocus(std::function<void(CTableSpot&)> focused) { m_focused = std::move(focused); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    ESlot m_eSlot;
    QColor m_ring;
    bool m_bActive = false;
    std::function<void(CTableSpot&, int key)> m_arrow;
    std::function<void(CTableSpot&)> m_focused;
};

} // namespace hallwindow
