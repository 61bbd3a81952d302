#pragma once
// The painter of the board: the background picture, the two seats' avatar
// windows placed by the layout, and the names of the two persons. It paints
// whatever window it is given; the control owns it.

#include "board/control/AvactItem.h"
#include "board/control/BoardLayout.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>

class QPainter;
class QWidget;

namespace board {

class CAvactBoard;

class CMy2Board {
public:
    // `screenWidth` decides once, for the life of the board, whether the
    // layout with whole avatars may be used (where the size allows it).
    explicit CMy2Board(int screenWidth);

    void SetWindow(QWidget* window) { m_pWindow = window; }
    QWidget* Window() const { return m_pWindow; }
    bool IsWide() const { return m_bWide; }

    // The image folder; the background is read the first time only.
    void SetImagePath(const QString& folder);
    const QString& ImagePath() const { return m_sImagePath; }
    const QImage& Background() const { return m_Background; }

    // See IBoard::SetAvactItem. Needs the window (made with it as parent).
    void SetAvactItem(int loc, const void* person, const CAvact_Adv_Item* item);
    CAvactBoard* AvatarWindow(int loc) const;
    const void* Person(int loc) const;

    // Both name lines of the seat whose names are at `point` of a client
    // area of size `client`, in full; empty elsewhere or before the names
    // are shown.
    QString NamesAt(QPoint point, QSize client) const;
    // What a screen reader reads for the seat at `loc`: the person's
    // nickname (the user name without one), empty while the seat shows no
    // names; and the place of its names in a client area of size `client`.
    QString SeatName(int loc) const;
    QString SeatDescription(int loc) const;
    QRect SeatRect(int loc, QSize client) const;

    // Paints the client area of the window (of size `client`) and moves the
    // avatar windows into place.
    void Paint(QPainter& painter, QSize client);

private:
    struct Seat {
        QPointer<CAvactBoard> window;
        const void* person = nullptr;
    };

    bool m_bWide;
    QPointer<QWidget> m_pWindow;
    QString m_sImagePath;
    QImage m_Background;
    bool m_bBackgroundTried = false;
    std::array<Seat, 2> m_Seats;
};

} // namespace board
