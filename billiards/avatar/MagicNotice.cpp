/*
 * Turns an arriving magic action into a chat record and picks the seat it plays over. magicNotice
 * builds the line in Unicode, notes the span bounds in characters, then converts it to GBK into
 * the fixed field; magicActionLoc asks the caller to map a seat only when nobody involved is
 * watching.
 */
#include "billiards/avatar/MagicNotice.h"

#include "game/protocol/TableCodes.h"
#include "platform/text/Gbk.h"

#include <QString>
#include <algorithm>

namespace billiards::avatar {
namespace {

// copyToField is given 511 as the field size, one byte more than the 510 text bytes.
constexpr std::size_t kTextBytes = CNoticeRecord::kTextField - 2; // 510

QString who(const TablePerson& p) {
    return platform::gbk::fieldToUnicode(p.nickname) + u'(' +
           platform::gbk::fieldToUnicode(p.username) + u')';
}

// A length over INT16_MAX is held at INT16_MAX instead of wrapping negative.
int16_t span(qsizetype n) {
    return static_cast<int16_t>(std::min<qsizetype>(n, INT16_MAX));
}

} // namespace

CNoticeRecord magicNotice(const CActionItem& action, const TablePerson& sender,
                          const TablePerson* target, std::string_view message) {
    const QString name = platform::gbk::toUnicode(action.m_sName);
    const QString head = target ? who(sender) + QString::fromUtf8(" 给 ") + who(*target) +
                                      QString::fromUtf8("发送了一个魔法动作")
                                : who(sender) + QString::fromUtf8(" 给 大家发送了一个魔法动作");
    QString line = head + QString::fromUtf8(" (") + name + QString::fromUtf8(") ！");
    // The marked span is the action, " (name) ！", and never runs on into
    // the sender's message.
    const qsizetype actionEnd = line.size();
    if (!message.empty())
        line += QString::fromUtf8(" 附言：") + platform::gbk::toUnicode(message);

    CNoticeRecord r;
    const std::string gbk = platform::gbk::fromUnicodeStd(line);
    platform::gbk::copyToField(r.m_szText, kTextBytes + 1, gbk);
    // Both bounds are QString lengths taken before the GBK conversion.
    r.m_nSpanStart = span(head.size());
    r.m_nSpanEnd = span(actionEnd);
    r.m_pItem = &action;
    return r;
}

int magicActionLoc(const TablePerson* sender, const TablePerson* target, int32_t targetId,
                   const std::function<int(int16_t)>& locOfSeat) {
    using protocol::PersonState::Watcher;
    int loc = 0;
    // A target ID of -1 means the action goes to everybody.
    if (targetId == -1) {
        if (sender && sender->status != Watcher)
            loc = locOfSeat(sender->seatno);
    } else if (sender && target && sender->status != Watcher && target->status != Watcher) {
        loc = locOfSeat(target->seatno);
    }
    // Every other case stays at 0, and any loc the callback returns is pulled into 0..1.
    return std::clamp(loc, 0, 1);
}

} // namespace billiards::avatar
