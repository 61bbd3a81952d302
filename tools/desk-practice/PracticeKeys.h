#pragma once
// The keys of the practice window, and the line under the table that names
// them: a player alone at a table with no buttons of its own learns there how
// to rack again and how to leave.

#include <QString>

namespace practice {

enum class KeyAction { None, Rack, Guide, Screenshot, Leave };

// What a key (Qt::Key) does in the practice window.
KeyAction keyAction(int key);

// The keys and what they do, in one line (plain text).
QString keyHint();

} // namespace practice
