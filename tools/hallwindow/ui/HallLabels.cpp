/*
 * Builds the strings the hall window shows and hands to screen readers, mostly by joining parts
 * with single spaces. Players' nicknames and chat text are passed in as parts or as arg values,
 * never as a template, so any % marks in them stay as typed. The last two functions prepare typed
 * chat: chatToSend replaces control characters, trims, caps the length with capCharacters and
 * finally asks the protocol's text check. It returns empty for anything the check refuses.
 */
#include "tools/hallwindow/ui/HallLabels.h"

#include "game/lobbyproto/JsonFields.h"
#include "game/lobbyproto/Limits.h"
#include "tools/hallwindow/ui/HallTexts.h"

#include <QStringList>
#include <QTextDocument>

namespace hallwindow {

namespace {

QString joined(const QStringList& parts) {
    return parts.join(QLatin1Char(' '));
}

bool anyoneSeated(const lobbyproto::TableInfo& table) {
    // An id of 0 marks an empty seat, the same rule CTableTile::Show uses.
    for (uint32_t id : table.seats)
        if (id != 0)
            return true;
    return false;
}

} // namespace

QString tableLabel(int table) {
    return texts::kTableN.toString().arg(table);
}

QString seatLabel(int seat) {
    // Seats are counted from 0 here and shown from 1, so seat 0 reads as seat 1.
    return texts::kSeatN.toString().arg(seat + 1);
}

QString seatName(int table, int seat, const lobbyproto::Person* person, bool taken) {
    QStringList parts{tableLabel(table), seatLabel(seat)};
    // A named person wins over `taken`; `taken` matters only when no person is given.
    if (person)
        parts << person->nick << texts::kLevelN.toString().arg(person->level);
    else
        parts << (taken ? texts::kSomeone : texts::kEmpty).toString();
    return joined(parts);
}

QString tableMiddleName(const lobbyproto::TableInfo& table) {
    QStringList parts{tableLabel(table.table)};
    // Offers watching under the same condition that makes a tile's middle spot take clicks.
    if (anyoneSeated(table) && table.watch)
        parts << texts::kWatch.toString();
    if (table.watchers > 0)
        parts << texts::kWatchersN.toString().arg(table.watchers);
    if (table.isPrivate)
        parts << texts::kPrivate.toString();
    if (!table.watch)
        parts << texts::kNoWatchers.toString();
    return joined(parts);
}

QString figuresText(const lobbyproto::Person& person) {
    return joined({texts::kLevelN.toString().arg(person.level), texts::kScore.toString(),
                   QString::number(person.score), texts::kWins.toString(),
                   QString::number(person.wins), texts::kLosses.toString(),
                   QString::number(person.losses)});
}

QString roomLine(const lobbyproto::RoomInfo& room) {
    return texts::kRoomLine.toString().arg(room.name, QString::number(room.persons));
}

QString invitationText(const Invitation& invitation) {
    return texts::kInvitation.toString().arg(invitation.from.nick,
                                             QString::number(invitation.table));
}

QString chatLineText(const ChatLine& line) {
    return texts::kChatLine.toString().arg(line.nick, line.text);
}

QString atTableText(const lobbyproto::SeatInfo& seat) {
    return (seat.watch ? texts::kWatchingTable : texts::kAtTable).toString().arg(seat.table);
}

QString plainToolTip(const QString& text) {
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QString capCharacters(const QString& text, int max) {
    int count = 0;
    qsizetype at = 0;
    // Counts a surrogate pair as one character and a lone surrogate as one unit. For "a😀b" with
    // max 2 it stops at unit 3 and keeps "a😀". A max of 0 or less gives an empty string.
    while (at < text.size() && count < max) {
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() &&
                      text.at(at + 1).isLowSurrogate()
                  ? 2
                  : 1;
        ++count;
    }
    return text.left(at);
}

QString chatToSend(const QString& typed) {
    QString text = typed;
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    // Capped after trimming, so leading spaces do not use up the allowance.
    text = capCharacters(text.trimmed(), lobbyproto::kChatMax);
    // Whatever else the lobby would refuse is not sent at all.
    if (!lobbyproto::TextFault(lobbyproto::TextKind::Chat, text).isEmpty())
        return {};
    return text;
}

} // namespace hallwindow
