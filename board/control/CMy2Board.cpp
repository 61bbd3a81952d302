/*
 * Paints the avatar board's panel and answers questions about its two seats. Each seat holds a
 * borrowed person record and, once an item with an avatar arrives, a child avatar window made on
 * the host window. The layout from boardLayout is worked out afresh from the client size on every
 * call and places both those windows and the name boxes. SetWindow must come before SetAvactItem,
 * because without a window no avatar is made. Until the own seat has an avatar, names are hidden
 * from painting, tooltips and screen readers alike. Names are read from the person record at each
 * use, so the record must outlive the painting.
 */
#include "board/control/CMy2Board.h"

#include "board/control/CAvactBoard.h"
#include "board/control/IBoard.h"
#include "platform/text/Gbk.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <cstring>

namespace board {
namespace {

// A name field of the person record, GBK, up to its terminator.
QString personField(const void* person, int offset) {
    // strnlen caps the length at kPersonNameField, so a field with no zero in its bytes yields all
    // of them rather than running into the next field.
    const char* field = static_cast<const char*>(person) + offset;
    return platform::gbk::toUnicode(
        std::string_view(field, strnlen(field, static_cast<std::size_t>(kPersonNameField))));
}

// What a seat shows: the user name line and the nickname line.
std::array<QString, 2> nameLines(const void* person) {
    return {QString::fromUtf8("用户名:") + personField(person, kPersonUserNameOffset),
            QString::fromUtf8("昵称:") + personField(person, kPersonNicknameOffset)};
}

} // namespace

// The width test is made once here; m_bWide never changes afterwards.
CMy2Board::CMy2Board(int screenWidth) : m_bWide(isWideLayout(screenWidth)) {}

void CMy2Board::SetImagePath(const QString& folder) {
    m_sImagePath = folder;
    // The folder is always stored, but the background is loaded only on the first call. A failed
    // load leaves m_Background null and is not retried, and Paint then draws no background.
    if (m_bBackgroundTried)
        return;
    m_bBackgroundTried = true;
    m_Background.load(QDir(folder).filePath(QStringLiteral("image/avatar.png")));
}

void CMy2Board::SetAvactItem(int loc, const void* person, const CAvact_Adv_Item* item) {
    if (loc < 0 || loc >= kLocCount)
        return;
    // loc is range-checked above, so the index is 0 or 1.
    Seat& seat = m_Seats[static_cast<std::size_t>(loc)];
    // The person is replaced even when the item carries no avatar, so a later call can change the
    // names shown.
    seat.person = person;
    // A null item, or one whose ids both equal kAvactNone, sets only the person.
    if (!item || (item->m_nPersonId == kAvactNone && item->m_nAdvNo == kAvactNone))
        return;
    // An existing avatar window is kept as it is, and without a host window none can be made.
    if (seat.window || !m_pWindow)
        return;
    seat.window = new CAvactBoard(item, m_pWindow); // owned by the board's window
    // Made with an empty geometry; Paint moves it to its layout rectangle on the next paint.
    seat.window->setGeometry(QRect());
    seat.window->show();
}

CAvactBoard* CMy2Board::AvatarWindow(int loc) const {
    return loc >= 0 && loc < kLocCount ? m_Seats[static_cast<std::size_t>(loc)].window.data()
                                       : nullptr;
}

const void* CMy2Board::Person(int loc) const {
    return loc >= 0 && loc < kLocCount ? m_Seats[static_cast<std::size_t>(loc)].person : nullptr;
}

QString CMy2Board::NamesAt(QPoint point, QSize client) const {
    // No names are offered until the own seat's avatar exists, the same gate Paint uses.
    if (!m_Seats[kLocOwn].window)
        return {};
    const BoardLayout layout = boardLayout(m_bWide, client);
    // The own seat is tested first, so where the two text boxes overlap, the own seat's names win.
    for (int loc : {kLocOwn, kLocOther}) {
        const auto i = static_cast<std::size_t>(loc);
        if (m_Seats[i].person && layout.text[i].contains(point)) {
            const std::array<QString, 2> lines = nameLines(m_Seats[i].person);
            return lines[0] + QLatin1Char('\n') + lines[1];
        }
    }
    return {};
}

QString CMy2Board::SeatName(int loc) const {
    const void* person = Person(loc);
    if (!person || !m_Seats[kLocOwn].window)
        return {};
    const QString nickname = personField(person, kPersonNicknameOffset);
    // An empty nickname falls back to the user name; for example, nickname "" and user name "abc"
    // give "abc".
    return nickname.isEmpty() ? personField(person, kPersonUserNameOffset) : nickname;
}

QString CMy2Board::SeatDescription(int loc) const {
    const void* person = Person(loc);
    if (!person || !m_Seats[kLocOwn].window)
        return {};
    // Only the user name line, label included.
    return nameLines(person)[0];
}

QRect CMy2Board::SeatRect(int loc, QSize client) const {
    if (loc < 0 || loc >= kLocCount)
        return {};
    return boardLayout(m_bWide, client).text[static_cast<std::size_t>(loc)];
}

void CMy2Board::Paint(QPainter& painter, QSize client) {
    const BoardLayout layout = boardLayout(m_bWide, client);
    // The image, or the source part chosen by backgroundSource, is stretched over the whole client
    // area.
    if (!m_Background.isNull())
        painter.drawImage(QRect(QPoint(0, 0), client), m_Background,
                          backgroundSource(m_Background.size(), client));

    // Until the own seat has an avatar the panel shows only its background.
    if (!m_Seats[kLocOwn].window)
        return;
    painter.save();
    // The names are drawn in the own avatar window's font.
    painter.setFont(m_Seats[kLocOwn].window->font());
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(Qt::white);
    const QFontMetrics metrics = painter.fontMetrics();
    for (int loc : {kLocOwn, kLocOther}) {
        const Seat& seat = m_Seats[static_cast<std::size_t>(loc)];
        const auto i = static_cast<std::size_t>(loc);
        // Hidden avatar windows are not moved, and a window already in place is not updated again,
        // so repeated paints cause no repeated updates.
        if (seat.window && seat.window->isVisible() &&
            seat.window->geometry() != layout.avatar[i]) {
            seat.window->setGeometry(layout.avatar[i]);
            seat.window->update();
        }
        const QRect& box = layout.text[i];
        if (!seat.person || box.isEmpty())
            continue;
        // One line each, cut short with an ellipsis: a long name never runs
        // into the avatar, the button or the other line (the whole names are
        // on the pointer).
        const int align =
            Qt::AlignTop | Qt::TextSingleLine | (loc == kLocOwn ? Qt::AlignRight : Qt::AlignLeft);
        const std::array<QString, 2> lines = nameLines(seat.person);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            // Line n starts kNameLineStep pixels below line n-1 and is kNameLineHeight tall; for
            // example, n=1 starts at box.y()+kNameLineStep.
            const QRect line(box.x(), box.y() + static_cast<int>(n) * kNameLineStep, box.width(),
                             kNameLineHeight);
            painter.drawText(line, align,
                             metrics.elidedText(lines[n], Qt::ElideRight, line.width()));
        }
    }
    // Restores the state saved above, so the caller's painter gets back its font and pen.
    painter.restore();
}

} // namespace board
