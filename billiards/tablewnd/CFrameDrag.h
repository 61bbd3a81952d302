#pragma once
// Moving the frameless main frame by hand while a press in the table
// window's own areas is held. Every step is counted from the press: the
// frame's place then plus how far the pointer has gone since, both in
// screen coordinates. Summing the small steps of the moves instead would
// carry any step the window manager or the event queue skewed into every
// later one, and taking the frame's place from another geometry (its
// client area, or its position after the last step) would add the
// difference to each step.

#include <QPoint>

namespace billiards::tablewnd {

class CFrameDrag {
public:
    // `pointer` is the press's position on the screen, `frame` the frame's
    // top-left corner (its position, as moved) at that moment.
    void Start(QPoint pointer, QPoint frame);
    // Where the frame goes for the pointer at `pointer` on the screen.
    QPoint To(QPoint pointer) const;
    void Stop() { m_bActive = false; }
    bool Active() const { return m_bActive; }

private:
    bool m_bActive = false;
    QPoint m_pointer;
    QPoint m_frame;
};

} // namespace billiards::tablewnd
