#pragma once
// The program's main window. The program puts its table window inside it
// (CPlaytableApp::SetTableWindowFactory); without one, the frame shows what
// the hall told about the table, as plain text.

#include <QMainWindow>

namespace billiards {

struct CTableSettings;

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(const CTableSettings& settings);

    // Shows the settings again, after the hall changed them.
    void Refresh();
    // The text the frame shows.
    QString Text() const;

private:
    const CTableSettings& m_Settings;
};

// The settings of a table in a few lines: persons, the own person and seat,
// servers and the kind of game. Texts from the hall are converted from GBK.
QString describeTable(const CTableSettings& settings);

} // namespace billiards
