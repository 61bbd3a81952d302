// The desk's accessible interface as a screen reader meets it through Qt:
// the desk's state as its name, the commentary of the course of play as a
// notification whose name changes, and the lines kept as a list.
#include "CDeskHost.h"
#include "desk/model/StandardRack.h"

#include <QAccessible>
#include <cstring>
#include <gtest/gtest.h>

namespace desk::test {
namespace {

struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

std::vector<Heard>& heard() {
    static std::vector<Heard> events;
    return events;
}

void recordEvent(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    heard().push_back({event->type(), iface ? iface->role() : QAccessible::NoRole,
                       iface ? iface->text(QAccessible::Name) : QString()});
}

class DeskAccessibleTest : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        heard().clear();
        m_previous = QAccessible::installUpdateHandler(recordEvent);
        QAccessible::setActive(true);
        m_desk = QAccessible::queryAccessibleInterface(host.widget.get());
        ASSERT_NE(m_desk, nullptr);
    }
    void TearDown() override {
        QAccessible::setActive(false);
        QAccessible::installUpdateHandler(m_previous);
    }

    // What the notification said, in order.
    static QStringList Said() {
        QStringList said;
        for (const Heard& h : heard())
            if (h.type == QAccessible::NameChanged && h.role == QAccessible::Notification)
                said << h.name;
        return said;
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

private:
    QAccessible::UpdateHandler m_previous = nullptr;
};

SphereRecords afterShot(std::initializer_list<int> pocketed) {
    SphereRecords records = standardRack(7);
    for (int ball : pocketed)
        records[static_cast<std::size_t>(ball)].m_nStatus = kPocketedThisShot;
    return records;
}

TEST_F(DeskAccessibleTest, TheCourseOfPlayIsAnnouncedInOrderAndKeptAsAList) {
    Deal(0);
    // The break pocketed the 4; Ann plays on.
    desk.EndCrashWithStatus(0, 1, 16, afterShot({3}), 0, DeskStatus::Aiming);
    desk.SetMyColor(0);
    // Ann misses; Bob's in-off is a foul and gives Ann the cue ball in hand.
    desk.EndCrashWithStatus(1, 1, 16, afterShot({}), 0, DeskStatus::Aiming);
    desk.EndCrashWithStatus(0, 2, 16, afterShot({kCueBall}), 1, DeskStatus::BallInHand);
    CScoreListItem items[2]{};
    std::snprintf(items[0].m_szNickname, sizeof items[0].m_szNickname, "Ann");
    std::snprintf(items[1].m_szNickname, sizeof items[1].m_szNickname, "Bob");
    desk.SetScoreItem(1, 2, items);

    const QStringList expected{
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
    EXPECT_EQ(Said(), expected);
    EXPECT_EQ(ListedLines(), expected);
    QAccessibleInterface* notification = ChildWithRole(QAccessible::Notification);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->text(QAccessible::Name), expected.back());
    EXPECT_EQ(notification->parent(), m_desk);
    EXPECT_EQ(m_desk->indexOfChild(notification), m_desk->childCount() - 2);
}

TEST_F(DeskAccessibleTest, TheNameTellsTheStateOfTheDesk) {
    Deal(0);
    const QString name = m_desk->text(QAccessible::Name);
    EXPECT_TRUE(
        name.startsWith(QString::fromUtf8("轮到你开球，尚未分组，剩余 30 秒，力度 0，角度 ")))
        << name.toStdString();
    EXPECT_TRUE(name.endsWith(QString::fromUtf8("°；全色球剩 7 个，花色球剩 7 个")))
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
              QString::fromUtf8("轮到Bob击球，尚未分组，剩余 30 秒；全色球剩 6 个，花色球剩 6 个"));
}

TEST_F(DeskAccessibleTest, TheListKeepsTheLastLinesAndSaysWhichLeft) {
    Deal(0);
    heard().clear();
    constexpr int kGiven = 30;
    for (int n = 1; n <= kGiven; ++n)
        desk.GuoInPlay(0, 1, static_cast<int16_t>(n));
    const QStringList lines = ListedLines();
    ASSERT_EQ(lines.size(), int(control::CDeskNarrator::kKeptLines));
    EXPECT_EQ(lines.front(), QString::fromUtf8("Ann放弃击球,Bob获得11次机会"));
    EXPECT_EQ(lines.back(), QString::fromUtf8("Ann放弃击球,Bob获得30次机会"));
    int created = 0;
    int destroyed = 0;
    for (const Heard& h : heard()) {
        created += h.type == QAccessible::ObjectCreated && h.role == QAccessible::ListItem;
        destroyed += h.type == QAccessible::ObjectDestroyed && h.role == QAccessible::ListItem;
    }
    EXPECT_EQ(created, kGiven);
    // The two lines of the rack and the first eight of these.
    EXPECT_EQ(destroyed, kGiven + 2 - int(control::CDeskNarrator::kKeptLines));
}

} // namespace
} // namespace desk::test
