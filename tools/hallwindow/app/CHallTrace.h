#pragma once
// What the hall window shows, written to a file for the process tests that
// drive it with real pointer and key events: after each change a block of
// lines with the phase, the own figures, the notice and every visible
// control that has an accessible name, with its place on the screen. Off
// unless BILLIARDS_HALL_TRACE names a file.

#include <QFile>
#include <QObject>
#include <QTimer>

class QWidget;

namespace hallwindow {

class CLobbyState;

class CHallTrace : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kVariable = "BILLIARDS_HALL_TRACE";

    CHallTrace(const CLobbyState& state, QWidget& window);
    bool IsOn() const { return m_File.isOpen(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Soon();
    void Write();

    const CLobbyState& m_state;
    QWidget& m_window;
    QFile m_File;
    QTimer m_soon;
    int m_nBlock = 0;
};

} // namespace hallwindow
