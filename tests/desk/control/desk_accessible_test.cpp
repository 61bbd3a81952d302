// The desk's accessible interface as a screen reader meets it through Qt:
// the desk's state as its name, the commentary of the course of play as a
// notification whose name changes, and the lines kept as a list.
#include "CDeskHost.h"
#include "desk/control/CDeskNarrator.h"
#include "desk/model/StandardRack.h"

#include <QAccessible>
#include <cstring>
#include <gtest/gtest.h>

namespace desk::test {
namespace {

class DeskAccessibleTest : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        m_desk = QAccessible::queryAccessibleInterface(host.widget.get());
        ASSERT_NE(m_desk, nullptr);
    }

    // What the notification says now.
    QString Saying() const {
        QAccessibleInterface* notification = ChildWithRole(QAccessible::Notification);
        return notification ? notification->text(QAccessible::Name) : QString();
    }
    QAccessibleInterface* ChildWithRole(QAccessible::Role role) const {
        for (int i = 0; i < m_desk->childCount(); ++i)
            if (QAccessibleInterface* c = m_desk->child(i); c && c->role() == role)
                return c;
        return nullptr;
    }
    QStringList ListedLines() const {
        QStringList lines;
        QAccessibleInterface* list = ChildWithRole(QAccessible::List);
        for (int i = 0; list && i < list->childCount(); ++i)
            lines << list->child(i)->text(QAccessible::Name);
        return lines;
    }
    // The rack dealt and the turn given to `loc`, as the program does.
    void Deal(int16_t loc) {
        Rack(loc, DeskStatus::BreakAiming);
        desk.StartChoice(loc);
    }

    QAccessibleInterface* m_desk = nullptr;
};

SphereRecords afterShot(std::initializer_list<int> pocketed) {
    SphereRecords records = standardRack(7);
    for (int ball : pocketed)
        records[static_cast<std::size_t>(ball)].m_nStatus = kPocketedThisShot;
    return records;
}

TEST_F(DeskAccessibleTest, TheCourseOfPlayIsAnnouncedInOrderAndKeptAsAList) {
    // What the notification says after each step of the host.
    QStringList said;
    const auto step = [&](auto&& call) {
        call();
        said << Saying();
    };
    step([&] { Deal(0); });
    // The break pocketed the 4; Ann plays on.
    step([&] { desk.EndCrashWithStatus(0, 1, 16, afterShot({3}), 0, DeskStatus::Aiming); });
    step([&] { desk.SetMyColor(0); });
    // Ann misses; Bob's in-off is a foul and gives Ann the cue ball in hand.
    step([&] { desk.EndCrashWithStatus(1, 1, 16, afterShot({}), 0, DeskStatus::Aiming); });
    step([&] {
        desk.EndCrashWithStatus(0, 2, 16, afterShot({kCueBall}), 1, DeskStatus::BallInHand);
    });
    CScoreListItem items[2]{};
    std::snprintf(items[0].m_szNickname, sizeof items[0].m_szNickname, "Ann");
    std::snprintf(items[1].m_szNickname, sizeof items[1].m_szNickname, "Bob");
    step([&] { desk.SetScoreItem(1, 2, items); });

    // Each step's lines in order; the notification ends on the last of them.
    const QStringList lines{
        QString::fromUtf8("新的一局，你开球"),
        QString::fromUtf8("请Ann开始击球"),
        QString::fromUtf8("你打进 4 号球"),
        QString::fromUtf8("请Ann开始击球,获得1次机会"),
        QString::fromUtf8("本局您的目标是单色球"),
        QString::fromUtf8("你没有进球"),
        QString::fromUtf8("请Bob开始击球,获得1次机会"),
        QString::fromUtf8("Bob没有进球，犯规：白球落袋"),
        QString::fromUtf8("请Ann开始摆放白球"),
        QString::fromUtf8("本局结束，本局Bob获胜"),
    };
    EXPECT_EQ(ListedLines(), lines);
    EXPECT_EQ(said, (QStringList{lines[1], lines[3], lines[4], lines[6], lines[8], lines[9]}));
    QAccessibleInterface* notification = ChildWithRole(QAccessible::Notification);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->parent(), m_desk);
    EXPECT_EQ(m_desk->indexOfChild(notification), m_desk->childCount() - 2);
}

// Records the desk refuses (too few) are no shot to tell of.
TEST_F(DeskAccessibleTest, AVerdictTheDeskRefusesIsNotAnnounced) {
    Deal(0);
    const QStringList before = ListedLines();
    const SphereRecords records = afterShot({2});
    desk.EndCrashWithStatus(1, 1, 15, SphereRecordSpan(records).first(15), 0, DeskStatus::Aiming);
    desk.EndCrash(1, 1, 0, {}, 1);
    EXPECT_EQ(ListedLines(), before);
}

// A shot this desk stepped itself (here Bob's, replayed) is judged on what
// the desk saw of it: why it was a foul comes from its own record.
TEST_F(DeskAccessibleTest, AFoulIsExplainedFromTheShotTheDeskStepped) {
    // The cue ball at (-20, 12), the 1 up and to its left; Bob plays softly
    // down and to the right, away from it.
    const SphereRecords table = tableWith(-20, 12, {{0, -25, 17}});
    Rack(1, DeskStatus::Aiming, table);
    desk.StartChoice(1);
    desk.SetStatus(DeskStatus::InFlight);
    desk.StartCrash(1, 5497787, 300, 0, 0, 0);
    host.WaitForShot();
    desk.EndCrashWithStatus(0, 2, 16, table, 1, DeskStatus::BallInHand);
    const QStringList lines = ListedLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], QString::fromUtf8("Bob没有进球，犯规：白球没有碰到任何球"));
    EXPECT_EQ(lines.back(), QString::fromUtf8("请Ann开始摆放白球"));
}

TEST_F(DeskAccessibleTest, TheNameTellsTheStateOfTheDesk) {
    Deal(0);
    const QString name = m_desk->text(QAccessible::Name);
    EXPECT_TRUE(
        name.startsWith(QString::fromUtf8("轮到你开球，尚未分组，剩余 30 秒，力度 0，角度 ")))
        << name.toStdString();
    EXPECT_TRUE(name.endsWith(QString::fromUtf8("°；单色球剩 7 个，花色球剩 7 个")))
        << name.toStdString();
    EXPECT_EQ(m_desk->text(QAccessible::Value), name);
    EXPECT_EQ(m_desk->text(QAccessible::Description), name);
    EXPECT_EQ(m_desk->role(), QAccessible::Canvas);

    // A name the window gives the desk comes first.
    host.widget->setAccessibleName(QString::fromUtf8("球桌"));
    EXPECT_EQ(m_desk->text(QAccessible::Name), QString::fromUtf8("球桌：") + name);

    // Bob's turn: no power or angle of his is known here.
    desk.EndCrashWithStatus(1, 1, 16, afterShot({0, 9}), 0, DeskStatus::Aiming);
    EXPECT_EQ(m_desk->text(QAccessible::Value),
              QString::fromUtf8("轮到Bob击球，尚未分组，剩余 30 秒；单色球剩 6 个，花色球剩 6 个"));
}

TEST_F(DeskAccessibleTest, TheListKeepsTheLastLines) {
    Deal(0);
    constexpr int kGiven = 30;
    for (int n = 1; n <= kGiven; ++n) {
        desk.GuoInPlay(0, 1, static_cast<int16_t>(n));
        // A reader reads the list now and then: lines it was shown leave
        // the list while new ones come.
        if (n % 7 == 0)
            ListedLines();
    }
    const QStringList lines = ListedLines();
    ASSERT_EQ(lines.size(), int(control::CDeskNarrator::kKeptLines));
    EXPECT_EQ(lines.front(), QString::fromUtf8("Ann放弃击球,Bob获得11次机会"));
    EXPECT_EQ(lines.back(), QString::fromUtf8("Ann放弃击球,Bob获得30次机会"));
    QAccessibleInterface* list = ChildWithRole(QAccessible::List);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* line = list->child(i);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->parent(), list);
        EXPECT_EQ(list->indexOfChild(line), i);
        EXPECT_EQ(line->role(), QAccessible::ListItem);
    }
    EXPECT_EQ(list->child(list->childCount()), nullptr);
    EXPECT_EQ(list->child(-1), nullptr);
}

} // namespace
} // namespace desk::test
