#pragma once
// How the table's small dialogs look and where they appear.

class QWidget;

namespace billiards::tablewnd {

// Centres `dialog` (already sized) on `over`, or on the screen when null.
void centreOn(QWidget& dialog, const QWidget* over);

// The plain look every table dialog shares until the table is skinned.
void applyDialogLook(QWidget& dialog);

} // namespace billiards::tablewnd
