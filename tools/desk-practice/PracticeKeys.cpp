#include "tools/desk-practice/PracticeKeys.h"

#include <QStringList>
#include <Qt>

namespace practice {

namespace {

struct KeyUse {
    int key;
    const char* name;
    KeyAction action;
    const char* what; // UTF-8
};

// One table for what the keys do and for the line that names them, so that
// the two never part.
constexpr KeyUse kKeys[] = {
    {Qt::Key_R, "R", KeyAction::Rack, "重新摆球"},
    {Qt::Key_G, "G", KeyAction::Guide, "瞄准辅助线"},
    {Qt::Key_F12, "F12", KeyAction::Screenshot, "截图"},
    {Qt::Key_Escape, "Esc", KeyAction::Leave, "退出"},
};

} // namespace

KeyAction keyAction(int key) {
    for (const KeyUse& k : kKeys)
        if (k.key == key)
            return k.action;
    return KeyAction::None;
}

QString keyHint() {
    QStringList uses;
    for (const KeyUse& k : kKeys)
        uses << QLatin1String(k.name) + u' ' + QString::fromUtf8(k.what);
    return uses.join(QStringLiteral("    "));
}

} // namespace practice
