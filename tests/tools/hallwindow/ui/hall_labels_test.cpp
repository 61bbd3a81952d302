// What the hall window's texts read as once filled in: the seat and table
// names a screen reader speaks, an invitation whose sender's name looks like
// a mark to fill, and the chat line as the lobby will take it (characters
// counted as the lobby counts them, nothing it would refuse).
#include "tools/hallwindow/ui/HallLabels.h"

#include "game/lobbyproto/Limits.h"
#include "tests/tools/hallwindow/ui/HallWindowFixture.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace hallwindow::test {
namespace {

TEST(HallLabels, SeatsAndTablesAreNamedForAScreenReader) {
    const lp::Person ming = person(7, QStringLiteral("小明"), 4);
    EXPECT_EQ(seatName(3, 0, nullptr, false), QStringLiteral("3 号桌 1 号座位 空"));
    EXPECT_EQ(seatName(3, 1, &ming, true), QStringLiteral("3 号桌 2 号座位 小明 等级 4"));
    EXPECT_EQ(seatName(3, 1, nullptr, true), QStringLiteral("3 号桌 2 号座位 有人"));

    struct Case {
        lp::TableInfo table;
        const char16_t* name;
    };
    lp::TableInfo locked = table(5, 7, 0, 1);
    locked.isPrivate = true;
    lp::TableInfo closed = table(6, 7, 8);
    closed.watch = false;
    const Case cases[] = {
        {table(1), u"1 号桌"},
        {table(2, 7, 0), u"2 号桌 旁观"},
        {table(3, 7, 8, 2), u"3 号桌 旁观 2 人旁观"},
        {locked, u"5 号桌 旁观 1 人旁观 私人桌"},
        {closed, u"6 号桌 不许旁观"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tableMiddleName(c.table), QString::fromUtf16(c.name));
}

TEST(HallLabels, AnInvitationKeepsTheSendersNameAsTyped) {
    Invitation invitation;
    invitation.table = 3;
    invitation.from = person(9, QStringLiteral("%2%1"));
    // Filled one mark at a time, the name's own "%2" would take the table.
    EXPECT_EQ(invitationText(invitation), QStringLiteral("%2%1 邀请你到 3 号桌"));
    ChatLine line{9, QStringLiteral("%2"), QStringLiteral("%1 好"), 0};
    EXPECT_EQ(chatLineText(line), QStringLiteral("%2：%1 好"));
}

TEST(HallLabels, AToolTipOfMarkupShowsTheMarkup) {
    const QString tip = plainToolTip(QStringLiteral("<b>小明</b> & co"));
    QTextDocument shown;
    shown.setHtml(tip);
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>小明</b> & co"));
}

TEST(HallLabels, CappingCountsCharactersAndNeverSplitsOne) {
    const QString face = QString::fromUcs4(U"\U0001F600"); // two UTF-16 units
    struct Case {
        QString text;
        int max;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), 5, QStringLiteral("abc")},
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {face.repeated(3), 2, face.repeated(2)},
        {QStringLiteral("a") + face, 1, QStringLiteral("a")},
        {QStringLiteral("a") + face + QStringLiteral("b"), 2, QStringLiteral("a") + face},
    };
    for (const Case& c : cases)
        EXPECT_EQ(capCharacters(c.text, c.max), c.expected) << c.text.toStdString();
    // A lone high surrogate at the end counts as one character.
    EXPECT_EQ(capCharacters(face.left(1), 1).size(), 1);
}

TEST(HallLabels, AChatLineIsSentAsTheLobbyTakesIt) {
    struct Case {
        QString typed;
        QString sent;
    };
    const Case cases[] = {
        {QStringLiteral("  你好  "), QStringLiteral("你好")},
        {QStringLiteral("a\tb\nc"), QStringLiteral("a b c")},
        {QStringLiteral(" \t\n "), QString()},
        {QString(), QString()},
        {QStringLiteral("<b>x</b>"), QStringLiteral("<b>x</b>")},
        {QString(300, QLatin1Char('x')), QString(lobbyproto::kChatMax, QLatin1Char('x'))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chatToSend(c.typed), c.sent) << c.typed.toStdString();
}

} // namespace
} // namespace hallwindow::test
