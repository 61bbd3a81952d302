/*
 * Lays out and paints one table tile. Three CTableSpot children cover the two seats and the
 * middle, and spotPlace gives both their geometry and the drawing's, so what is painted lines up
 * with what takes the clicks. Show copies the table record and turns each seat id into a CSeatView
 * snapshot through the lobby state. It also sets each spot's activity, accessible name and tool
 * tip, then asks for a repaint. paintEvent reads only those snapshots and the middle spot's
 * activity, so a tile paints stale or blank until Show has run for the current table.
 */
#include "tools/hallwindow/ui/CTableTile.h"

#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/ui/CHallLook.h"
#include "tools/hallwindow/ui/CTableSpot.h"
#include "tools/hallwindow/ui/HallLabels.h"
#include "tools/hallwindow/ui/HallTexts.h"

#include <QPainter>
#include <algorithm>

namespace hallwindow {

namespace {

namespace lp = lobbyproto;

// Inset of the content from the tile's edge, and also the gap between a seat column and the
// middle.
constexpr int kPad = 4;
constexpr int kSeatWidth = 52;
// Side of the square head picture, taken from the look so the tile and the pictures agree.
constexpr int kHead = CHallLook::kHeadSize;
constexpr qreal kCorner = 8;
// The little table: felt inside a wooden rail, six pockets.
const QColor kRail(104, 62, 30);
const QColor kFelt(38, 120, 76);
const QColor kPocket(12, 12, 12);
// Translucent black laid over whatever is behind the tile, so the tile reads as a darker panel.
const QColor kShade(0, 0, 0, 60);
const QColor kMineRing(255, 210, 90);

// For a 172 px tile the inside runs from x 4 to 167: the first seat covers 4..55, the second
// 116..167 (167 + 1 - 52), and the middle 60..111, which is the inside less a seat and a pad on
// each side. Any slot other than the two seats gets the middle.
QRect spotPlace(int slot, const QRect& inside) {
    switch (slot) {
    case CTableSpot::kFirstSeat:
        return QRect(inside.left(), inside.top(), kSeatWidth, inside.height());
    case CTableSpot::kSecondSeat:
        return QRect(inside.right() + 1 - kSeatWidth, inside.top(), kSeatWidth, inside.height());
    default:
        return inside.adjusted(kSeatWidth + kPad, 0, -kSeatWidth - kPad, 0);
    }
}

// Draws a padlock 12 px wide and 15 px tall with its top-left at `at`: the shackle is the upper
// half of an 8 by 9 arc with two short legs, over a filled body from y + 6 down. save and restore
// leave the caller's pen and brush as they were.
void paintLock(QPainter& painter, const QPointF& at, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(at.x() + 2, at.y(), 8, 9), 0, 180 * 16);
    painter.drawLine(QPointF(at.x() + 2, at.y() + 4.5), QPointF(at.x() + 2, at.y() + 6));
    painter.drawLine(QPointF(at.x() + 10, at.y() + 4.5), QPointF(at.x() + 10, at.y() + 6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(at.x(), at.y() + 6, 12, 9), 1.5, 1.5);
    painter.restore();
}

// The face a seat shows without a head picture: a plain disc with the
// nickname's first character.
void paintPlainHead(QPainter& painter, const QRect& place, const QString& nick,
                    const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(place);
    painter.setPen(Qt::black);
    // An empty nickname leaves the disc blank.
    painter.drawText(place, Qt::AlignCenter, nick.left(1));
    painter.restore();
}

} // namespace

// Keeps a reference to `look`, so the look must outlive the tile.
CTableTile::CTableTile(const CHallLook& look, QWidget* parent) : QWidget(parent), m_look(look) {
    const QColor ring = look.LightText();
    // Spots are made in slot order, so an index into m_spots is its ESlot value; the tile is their
    // parent and deletes them with itself.
    for (int slot = 0; slot < CTableSpot::kSlots; ++slot)
        m_spots[std::size_t(slot)] =
            new CTableSpot(static_cast<CTableSpot::ESlot>(slot), ring, this);
    setMinimumSize(kMinWidth, kHeight);
}

void CTableTile::Show(const lp::TableInfo& table, const CLobbyState& state, bool mine) {
    // The record is copied so paint and Info can read it after the caller's copy is gone.
    m_table = table;
    m_bMine = mine;
    bool anyone = false;
    for (std::size_t s = 0; s < m_seats.size(); ++s) {
        CSeatView& seat = m_seats[s];
        // Seats missing from `table.seats` count as empty, the same as an id of 0.
        const uint32_t id = s < table.seats.size() ? table.seats[s] : 0;
        // Starts each seat from a blank view, so a nickname or picture from the table shown before
        // does not linger.
        seat = CSeatView{};
        seat.taken = id != 0;
        anyone = anyone || seat.taken;
        // An id the state cannot find leaves `known` false; the seat is then drawn and named as
        // someone unnamed, with no level.
        const lp::Person* person = seat.taken ? state.FindPerson(id) : nullptr;
        if (person) {
            seat.known = true;
            seat.nick = person->nick;
            seat.level = person->level;
            seat.head = m_look.HeadPicture(person->head);
        }
        CTableSpot* spot = m_spots[s == 0 ? CTableSpot::kFirstSeat : CTableSpot::kSecondSeat];
        // A seat spot takes clicks when the chair is free or the table lets people watch.
        spot->SetActive(!seat.taken || table.watch);
        const QString name = seatName(table.table, int(s), person, seat.taken);
        spot->setAccessibleName(name);
        spot->setToolTip(plainToolTip(name));
    }
    CTableSpot* middle = m_spots[CTableSpot::kMiddle];
    // The middle takes clicks only when someone sits there and watching is allowed, the same rule
    // tableMiddleName uses to offer watching.
    middle->SetActive(anyone && table.watch);
    const QString name = tableMiddleName(table);
    middle->setAccessibleName(name);
    middle->setToolTip(plainToolTip(name));
    setAccessibleName(tableLabel(table.table));
    // Only schedules a repaint; the new seats show on the next paint event.
    update();
}

void CTableTile::resizeEvent(QResizeEvent*) {
    // Uses the same inset as paintEvent, so each spot lies exactly over what is drawn for it.
    const QRect inside = rect().adjusted(kPad, kPad, -kPad, -kPad);
    for (int slot = 0; slot < CTableSpot::kSlots; ++slot)
        m_spots[std::size_t(slot)]->setGeometry(spotPlace(slot, inside));
}

void CTableTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 1 px so the 2 px ring drawn for the open table is not clipped at the widget's edge.
    const QRectF back = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(m_bMine ? QPen(kMineRing, 2) : QPen(Qt::NoPen));
    painter.setBrush(kShade);
    painter.drawRoundedRect(back, kCorner, kCorner);
    // The opacity is set after the background is drawn, so only the seats and the table fade when
    // the tile is disabled.
    if (!isEnabled())
        painter.setOpacity(0.6);
    const QRect inside = rect().adjusted(kPad, kPad, -kPad, -kPad);
    PaintSeat(painter, spotPlace(CTableSpot::kFirstSeat, inside), m_seats[0]);
    PaintTable(painter, spotPlace(CTableSpot::kMiddle, inside));
    PaintSeat(painter, spotPlace(CTableSpot::kSecondSeat, inside), m_seats[1]);
}

void CTableTile::PaintSeat(QPainter& painter, const QRect& place, const CSeatView& seat) const {
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    // Centres a block made of the head, two text lines and 4 px of gaps. The first line starts 3
    // px below the head's last row, which is 2 px past the head's nominal height.
    const int top = place.top() + (place.height() - kHead - 2 * line - 4) / 2;
    const QRect head(place.center().x() - kHead / 2, top, kHead, kHead);
    const QRect first(place.left(), head.bottom() + 3, place.width(), line);
    const QRect second = first.translated(0, line);
    painter.setPen(m_look.LightText());
    // An empty seat shows only its outline and the empty text, with no second line.
    if (!seat.taken) {
        // An empty chair: a dashed outline where a face would be.
        painter.save();
        painter.setPen(QPen(m_look.LightText(), 1.4, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(head).adjusted(2, 2, -2, -2), 6, 6);
        painter.restore();
        painter.drawText(first, Qt::AlignCenter, texts::kEmpty.toString());
        return;
    }
    const QString nick = seat.known ? seat.nick : texts::kSomeone.toString();
    // Without a picture for the head, the nickname's first character on a disc stands in for it.
    if (seat.head.isNull())
        paintPlainHead(painter, head, nick, m_look.LightText());
    else
        painter.drawImage(head, seat.head);
    // The nickname is cut with an ellipsis to the seat's width, so long names do not run into the
    // table.
    painter.drawText(first, Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(nick, Qt::ElideRight, place.width()));
    if (seat.known)
        painter.drawText(second, Qt::AlignCenter | Qt::TextSingleLine,
                         texts::kLevelN.toString().arg(seat.level));
}

void CTableTile::PaintTable(QPainter& painter, const QRect& place) const {
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    // The number above the table, the watchers below it, both across the
    // whole tile: the seats' lines end short of them.
    const QRect across = rect().adjusted(kPad, kPad, -kPad, -kPad);
    const QRect number(across.left(), place.top(), across.width(), line);
    const QRect watchers(across.left(), place.bottom() + 1 - line, across.width(), line);
    // A pool table is twice as long as it is wide, as large as fits.
    const QRectF room = QRectF(place).adjusted(2, line + 3, -2, -line - 3);
    // A room of 48 by 60 gives a 48 by 24 table, limited by the width; a room of 100 by 30 gives
    // 60 by 30, limited by the height.
    const qreal length = std::min(room.width(), 2 * room.height());
    QRectF table(0, 0, length, length / 2);
    table.moveCenter(room.center());
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRail);
    painter.drawRoundedRect(table, 6, 6);
    // The felt sits 5 px inside the rail; that band is all that shows of the rail.
    const QRectF felt = table.adjusted(5, 5, -5, -5);
    painter.setBrush(kFelt);
    painter.drawRect(felt);
    painter.setBrush(kPocket);
    const qreal r = 3.2;
    // Three x positions times two y positions give six pockets, centred on the felt's corners and
    // the middles of its long sides.
    for (qreal x : {felt.left(), felt.center().x(), felt.right()})
        for (qreal y : {felt.top(), felt.bottom()})
            painter.drawEllipse(QPointF(x, y), r, r);
    painter.restore();

    painter.setPen(m_look.LightText());
    QFont bold = painter.font();
    bold.setBold(true);
    // The label's width is measured in the bold font before restore, because the lock is placed
    // from that width.
    painter.save();
    painter.setFont(bold);
    const QString label = tableLabel(m_table.table);
    painter.drawText(number, Qt::AlignCenter | Qt::TextSingleLine, label);
    const int labelWidth = painter.fontMetrics().horizontalAdvance(label);
    painter.restore();
    // The lock stands just before the number.
    if (m_table.isPrivate)
        paintLock(painter,
                  QPointF(std::max(number.left(), number.center().x() - labelWidth / 2 - 16),
                          number.top() + (line - 15) / 2),
                  m_look.LightText());
    // The watch text on the felt follows the middle spot's activity, so it appears only when a
    // click there would do something.
    if (m_spots[CTableSpot::kMiddle]->IsActive() && isEnabled()) {
        painter.setPen(Qt::white);
        painter.drawText(felt, Qt::AlignCenter | Qt::TextSingleLine, texts::kWatch.toString());
    }
    painter.setPen(m_look.LightText());
    QString below;
    // A table that allows watching with no one watching shows nothing below it.
    if (!m_table.watch)
        below = texts::kNoWatchers.toString();
    else if (m_table.watchers > 0)
        below = texts::kWatchersN.toString().arg(m_table.watchers);
    painter.drawText(watchers, Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(below, Qt::ElideRight, watchers.width()));
}

} // namespace hallwindow
