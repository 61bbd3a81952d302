#pragma once
// Where the table's small dialogs appear.

class QWidget;

namespace billiards::tablewnd {

// Centres `dialog` (already sized) on `over`, or on the screen when null.
void centreOn(QWidget& dialog, const QWidget* over);

} // namespace billiards::tablewnd
