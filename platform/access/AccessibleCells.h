#pragma once
// A widget that paints several parts of its own (the caption's three
// buttons, the review bar's commands, the board's two seats) is one widget
// to Qt: a screen reader would find one nameless object. A widget that
// implements ICells and calls enableAccessibleCells() once is shown to it as
// a group with one child per part, each with its own name, place, state and
// (for buttons) a press action.

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QtPlugin>

class QAbstractButton;
class QColor;
class QKeyEvent;
class QPainter;

namespace platform::access {

class ICells {
public:
    virtual ~ICells() = default;
    virtual int CellCount() const = 0;
    virtual QString CellName(int cell) const = 0;
    virtual QString CellDescription(int) const { return {}; }
    // In the widget's coordinates; empty for a part not shown.
    virtual QRect CellRect(int cell) const = 0;
    virtual QAccessible::Role CellRole(int) const { return QAccessible::PushButton; }
    virtual bool CellEnabled(int) const { return true; }
    // The part the keyboard is on, −1 when none.
    virtual int FocusedCell() const { return -1; }
    // What a press of a button part does.
    virtual void PressCell(int) {}
};

// Installs the accessibility factory that serves every QObject implementing
// ICells (through qobject_cast, so the class must list the interface in
// Q_INTERFACES). Safe to call any number of times.
void enableAccessibleCells();

// Tells a screen reader that the keyboard moved to `cell` of `widget`.
void notifyCellFocus(QObject* widget, int cell);

// The keys of a strip of button parts: ← / → (and ↑ / ↓) move `focused` to
// the next enabled part, Space and Enter press the focused one. True when
// `key` was one of them.
bool stripKey(ICells& cells, int key, int& focused);
// Whether stripKey takes `key`: a strip with the focus claims these keys
// before the window's shortcuts for them.
bool isStripKey(int key);
// The enabled part the keyboard lands on when the strip takes the focus:
// the first, or coming back with Shift+Tab the last; −1 when none is.
int firstEnabledCell(const ICells& cells, bool fromEnd);
// Enter presses a button whose own key is only Space, as on a dialog's
// buttons. True when `event` was Enter and the button was clicked.
bool clickOnEnter(QAbstractButton& button, const QKeyEvent& event);
// The dotted frame round the focused part.
void paintCellFocus(QPainter& painter, const QRect& cell, const QColor& colour);

} // namespace platform::access

#define PLATFORM_ICELLS_IID "org.vorlan.platform.ICells/1.0"
Q_DECLARE_INTERFACE(platform::access::ICells, PLATFORM_ICELLS_IID)
