#pragma once
// A line log of what the table window does, for the end-to-end tests and
// for timing a running program: where the desk sits on the screen, when the
// connecting dialog opens and closes, and when the desk has painted (the
// line follows the frame's drawing and presentation, so that it tells when
// the player sees it), and the program's start-up steps. Written only
// when $BILLIARDS_TABLE_TRACE names a file; each line starts with the
// monotonic clock in milliseconds, so that lines of several processes can
// be put side by side.

#include <QFile>
#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

namespace billiards::tablewnd {

class CTableTrace final : public QObject {
public:
    static constexpr const char* kVariable = "BILLIARDS_TABLE_TRACE";

    CTableTrace();
    bool IsOn() const { return m_File.isOpen(); }
    void Line(const QString& text);
    // A line for what happened at `ms` of the monotonic clock.
    void Line(const QString& text, qint64 ms);
    // Logs every paint of `desk` and where it sits.
    void WatchDesk(QWidget* desk);
    // Logs where the desk sits, when that changed.
    void DeskPlace();
    // The desk watched; null before WatchDesk.
    QWidget* Desk() const { return m_pDesk; }

    // Milliseconds of the monotonic clock.
    static qint64 Now();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFile m_File;
    QWidget* m_pDesk = nullptr;
    QRect m_LastPlace;
};

} // namespace billiards::tablewnd
