#pragma once
// A widget that paints a row of buttons itself, taken in by the keyboard
// and a screen reader: Tab stops on it, ← / → move between its enabled
// buttons (before any window shortcut on those keys while it has the
// focus), Space or Enter presses the one with the focus, which has a dotted
// frame; each button is an accessible child with its name (ICells).

#include "platform/access/AccessibleCells.h"

#include <QWidget>

namespace platform::access {

class CButtonStrip : public QWidget, public ICells {
    Q_OBJECT
    Q_INTERFACES(platform::access::ICells)
public:
    explicit CButtonStrip(QWidget* parent);

    // The button the keyboard is on (−1 without the focus).
    int Focused() const { return hasFocus() ? m_nFocused : -1; }
    int FocusedCell() const override { return Focused(); }

protected:
    // The frame round the focused button, in `colour`; a strip paints it
    // last.
    void PaintFocus(QPainter& painter, const QColor& colour) const;
    // Puts the keyboard on `cell` (when the parts change under it).
    void SetFocused(int cell);

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_nFocused = 0;
};

} // namespace platform::access
