#pragma once
// The program's main window: a frameless top-level window (the table window
// inside it draws its own caption and frame) that opens maximised at (0, 0),
// never gets smaller than 800 × 600 and, when restored, comes back at
// (10, 10) with its size. The program puts its table window inside it
// (CPlaytableApp::SetTableWindowFactory); without one, the frame shows what
// the hall told about the table, as plain text.

#include <QMainWindow>
#include <QPoint>

namespace billiards {

struct CTableSettings;

class CMainFrame : public QMainWindow {
public:
    static constexpr int kMinWidth = 800;
    static constexpr int kMinHeight = 600;
    static constexpr QPoint kRestoredAt{10, 10};

    explicit CMainFrame(const CTableSettings& settings);

    // Shows the settings again, after the hall changed them.
    void Refresh();
    // The text the frame shows.
    QString Text() const;

protected:
    void changeEvent(QEvent* event) override;
    // A press on the frame itself (not on the window inside) moves it.
    void mousePressEvent(QMouseEvent* event) override;

private:
    const CTableSettings& m_Settings;
};

// The settings of a table in a few lines: persons, the own person and seat,
// servers and the kind of game. Texts from the hall are converted from GBK.
QString describeTable(const CTableSettings& settings);

} // namespace billiards
