// The practice window's keys: Esc leaves, and the line under the table names
// every key the window answers.
#include "tools/desk-practice/PracticeKeys.h"

#include <Qt>
#include <gtest/gtest.h>

namespace practice {
namespace {

TEST(PracticeKeys, EscLeavesAndTheLineNamesEveryKey) {
    const struct {
        int key;
        KeyAction action;
        const char* shown; // in the line under the table
    } cases[] = {
        {Qt::Key_Escape, KeyAction::Leave, "Esc 退出"},
        {Qt::Key_R, KeyAction::Rack, "R 重新摆球"},
        {Qt::Key_G, KeyAction::Guide, "G 瞄准辅助线"},
        {Qt::Key_F12, KeyAction::Screenshot, "F12 截图"},
    };
    const QString hint = keyHint();
    for (const auto& c : cases) {
        EXPECT_EQ(keyAction(c.key), c.action) << c.shown;
        EXPECT_TRUE(hint.contains(QString::fromUtf8(c.shown))) << hint.toStdString();
    }
    EXPECT_EQ(keyAction(Qt::Key_Space), KeyAction::None);
}

} // namespace
} // namespace practice
