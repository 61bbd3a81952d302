#pragma once
// One avatar window of the board: draws the avatar of an item (a picture,
// animated on timer 230, or a movie filling the window) and opens the item's
// link on a double-click. The item is read in place, never copied: when its
// picture path changes, the next paint loads the new picture.

#include "board/control/AvactItem.h"
#include "platform/timers/CWindowTimers.h"

#include <QByteArray>
#include <QFont>
#include <QWidget>
#include <memory>

namespace platform {
class CAnimationImage;
}

namespace board {

// The face the board writes names in, and the avatar windows carry.
QFont avatarFont();

class CAvactBoard final : public QWidget, private platform::ITimerOwner {
    Q_OBJECT
public:
    // The timer that steps an animated avatar.
    static constexpr int kAnimationTimerId = 230;
    static constexpr int kFirstId = 5000;
    static constexpr int kIdStep = 10;

    CAvactBoard(const CAvact_Adv_Item* item, QWidget* parent);
    ~CAvactBoard() override;

    // 5000 for the first avatar window of the process, 10 more for each next.
    int Id() const { return m_nId; }
    const CAvact_Adv_Item* Item() const { return m_pItem; }
    // Null until the first paint made it; then the picture of the item's
    // path at the last paint.
    const platform::CAnimationImage* Picture() const { return m_pPicture.get(); }
    // Draws the avatar as a paint would (made public for the board's own
    // picture of itself and for tests).
    void DrawAvatar(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void OnTimer(int id) override;

    const CAvact_Adv_Item* m_pItem;
    int m_nId;
    platform::CWindowTimers m_timers;
    std::unique_ptr<platform::CAnimationImage> m_pPicture;
    QByteArray m_sPicturePath; // what m_pPicture was loaded from
};

} // namespace board
