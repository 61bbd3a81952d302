// A strip of self-drawn buttons from the keyboard and to a screen reader:
// where the focus lands, how the arrows step over parts that cannot be
// pressed, what Space and Enter press, that the strip's keys win over the
// window's shortcuts only while it has the focus, and what the accessible
// children say and do.

#include "platform/access/CButtonStrip.h"
#include "tests/support/WaitUntil.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::access::CButtonStrip;

// Four buttons in a row, 20 pixels each: "b" cannot be pressed and "c" is
// not shown (an empty place).
class CFourButtons final : public CButtonStrip {
public:
    explicit CFourButtons(QWidget* parent) : CButtonStrip(parent) { resize(80, 20); }

    int CellCount() const override { return 4; }
    QString CellName(int cell) const override { return QString(QChar(u'a' + cell)); }
    QRect CellRect(int cell) const override {
        return cell == 2 ? QRect() : QRect(cell * 20, 0, 20, 20);
    }
    bool CellEnabled(int cell) const override { return cell != 1; }
    void PressCell(int cell) override { pressed.push_back(cell); }

    std::vector<int> pressed;

protected:
    void paintEvent(QPaintEvent*) override {}
};

class ButtonStrip : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(strip);
        window.show();
        window.activateWindow();
        // Focus is given only inside the active window.
        ASSERT_TRUE(test_support::waitUntil([this] { return window.isActiveWindow(); }));
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        // As the platform delivers a key: first offered to the shortcuts.
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
        QApplication::sendEvent(target, &override);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        if (!override.isAccepted() && shortcutKey == key) {
            ++shortcuts;
            return;
        }
        QApplication::sendEvent(target, &press);
    }

    QWidget window;
    QPushButton* before = new QPushButton(QStringLiteral("before"), &window);
    CFourButtons* strip = new CFourButtons(&window);
    int shortcutKey = 0;
    int shortcuts = 0;
};

TEST_F(ButtonStrip, TabLandsOnTheFirstPressablePartAndBacktabOnTheLast) {
    struct Case {
        Qt::FocusReason reason;
        int focused;
    };
    for (const Case& c : {Case{Qt::TabFocusReason, 0}, Case{Qt::BacktabFocusReason, 3}}) {
        before->setFocus();
        strip->setFocus(c.reason);
        EXPECT_EQ(strip->Focused(), c.focused) << int(c.reason);
    }
    before->setFocus();
    EXPECT_EQ(strip->Focused(), -1); // no part has the keyboard without the strip
    EXPECT_EQ(strip->focusPolicy(), Qt::TabFocus);
}

TEST_F(ButtonStrip, ArrowsStepOverWhatCannotBePressedAndStopAtTheEnds) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int focused;
        std::vector<int> pressed;
    };
    const Case cases[] = {
        {"right skips the disabled and the hidden", {Qt::Key_Right}, 3, {}},
        {"down is right", {Qt::Key_Down}, 3, {}},
        {"stays at the right end", {Qt::Key_Right, Qt::Key_Right}, 3, {}},
        {"left back to the first", {Qt::Key_Right, Qt::Key_Left}, 0, {}},
        {"stays at the left end", {Qt::Key_Left, Qt::Key_Up}, 0, {}},
        {"space presses", {Qt::Key_Space}, 0, {0}},
        {"enter presses", {Qt::Key_Right, Qt::Key_Return}, 3, {3}},
        {"keypad enter presses", {Qt::Key_Enter}, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strip->pressed.clear();
        before->setFocus();
        strip->setFocus(Qt::TabFocusReason);
        for (int key : c.keys)
            Key(key);
        EXPECT_EQ(strip->Focused(), c.focused);
        EXPECT_EQ(strip->pressed, c.pressed);
    }
}

TEST_F(ButtonStrip, TheStripsKeysWinOverTheWindowsShortcutsOnlyWithTheFocus) {
    shortcutKey = Qt::Key_Right;
    strip->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Right);
    EXPECT_EQ(shortcuts, 0);
    EXPECT_EQ(strip->Focused(), 3);
    before->setFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(shortcuts, 1);
}

TEST_F(ButtonStrip, AScreenReaderSeesEachPartByItsNameAndCanPressIt) {
    platform::access::enableAccessibleCells();
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(strip);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->childCount(), 4);
    strip->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* part = group->child(i);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->text(QAccessible::Name), QString(QChar(u'a' + i)));
        EXPECT_EQ(part->role(), QAccessible::PushButton);
        EXPECT_EQ(part->parent(), group);
        EXPECT_EQ(group->indexOfChild(part), i);
        EXPECT_EQ(group->child(i), part); // the same child each time
        EXPECT_EQ(part->state().disabled, i == 1);
        EXPECT_EQ(part->state().invisible, i == 2);
        EXPECT_EQ(part->state().focused, i == 0);
        QAccessibleActionInterface* action = part->actionInterface();
        ASSERT_NE(action, nullptr);
        strip->pressed.clear();
        action->doAction(QAccessibleActionInterface::pressAction());
        // A part that cannot be pressed is not pressed by its action either.
        EXPECT_EQ(strip->pressed, i == 1 ? std::vector<int>{} : std::vector<int>{i});
    }
    EXPECT_EQ(group->focusChild(), group->child(0));
    const QPoint second = strip->mapToGlobal(QPoint(30, 10));
    EXPECT_EQ(group->childAt(second.x(), second.y()), group->child(1));
    EXPECT_EQ(group->child(4), nullptr);
    EXPECT_EQ(group->child(-1), nullptr);
}

} // namespace
