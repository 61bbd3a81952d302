#pragma once
// The table window: the whole face of the program inside its frameless main
// frame. It paints its own caption, frames and panel headers from the skin
// of the resource pack, lays out the table area (with the play table and its
// desk) and the right column (advertising strip, show board, person list,
// chat), lets the player fold the panels and drag the splitters, and runs
// the exit decision when the main frame is asked to close.
//
// The work is split over parts with one job each: CTableBuilder makes the
// parts and the table on them, CHallCalls serves what the hall asks of the
// open table, TableLayout computes the rectangles, CTableMouse turns pointer
// input into actions, CTableChrome paints the chrome, and small widgets draw
// the caption buttons, the splitter's drag bar and the advertising strip.

#include "billiards/tablewnd/CFrameDrag.h"
#include "billiards/tablewnd/CHallCalls.h"
#include "billiards/tablewnd/CTableBuilder.h"
#include "billiards/tablewnd/CTableChrome.h"
#include "billiards/tablewnd/CTableMouse.h"
#include "billiards/tablewnd/TableLayout.h"

#include <QWidget>
#include <memory>

namespace billiards {
class CMainFrame;
class CPlaytableApp;
} // namespace billiards

namespace billiards::tablewnd {

class CTableWindow final : public QWidget {
    Q_OBJECT
public:
    // What a setup bar or another window asks the table window to do.
    enum EMessage : int {
        kMsgReloadSkin = 0x470,
        kMsgOpenShopPage = 0x52C,
        kMsgOpenHelpPage = 0x52D,
        kMsgOpenSettings = 0x52E,
        kMsgExit = 0x52F,
    };

    // `app` outlives the window; the component registry searches `pluginPath`
    // (the default search path when empty).
    CTableWindow(CPlaytableApp& app, QWidget* parent, QStringList pluginPath = {});
    ~CTableWindow() override;

    // Builds the table and connects (unless in review), hands the parts
    // their colours and starts the advertisement's timer. False when the
    // play table could not be made: the caller closes the frame.
    bool Start();

    // The parts the window shows and the table built on them.
    const CTableBuilder& Parts() const { return m_Build; }
    // What the hall reaches the open table through.
    CHallCalls& Hall() { return m_Hall; }
    const CTableSkin& Skin() const { return m_Chrome.Skin(); }
    const CTableLayout& Regions() const { return m_Layout; }
    const CPanelState& Panels() const { return m_Panels; }
    const CTableMouse& Mouse() const { return m_Mouse; }
    int ColumnWidth() const { return m_nColumnWidth; }
    // How many times the window has been laid out (and its chrome painted
    // again).
    int Layouts() const { return m_nLayouts; }
    static QString CaptionText();

    // Lays every region out for the current size, places the parts and
    // composes the chrome: what a size change of the frame runs.
    void Layout();

    // The exit decision: whether the frame may close now.
    bool MayClose();
    // One of EMessage; false for any other number.
    bool HandleMessage(int message);

public slots:
    void OpenSettings();
    // The exit command: the frame closes, which runs the exit decision.
    void ExitTable();
    // What the exit hot spot, its button and Escape do: the exit command
    // once the event that asked has been handled (it may show a dialog).
    void AskToLeave();
    // Reads the resource pack again and redraws everything from it.
    void ReloadSkin();
    void ReloadTableBackground();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadSkin();
    // Hands the skin's colours to the chat, the person list and the play table.
    void ApplyPartColours(int chatColour, int listColour);
    void PlaceComponents();
    // Tab goes from the desk through the window's buttons to the chat, the
    // person list and the caption buttons.
    void ChainTabOrder();
    void RedrawAll();
    void ShowCursor();
    void Carry(const CMouseAction& action);
    // A press on the window's own areas moves the frame (not maximised).
    void StartFrameMove(QPoint pointer);
    CLayoutInput LayoutInput() const;
    bool FrameMaximised() const;

    CPlaytableApp& m_App;
    CTableBuilder m_Build;
    CTableChrome m_Chrome;
    CHallCalls m_Hall; // registered with the application while the window lives
    CPanelState m_Panels;
    CTableLayout m_Layout;
    CTableMouse m_Mouse;
    CFrameDrag m_FrameDrag;
    int m_nLayouts = 0;
    int m_nColumnWidth = 0;
    bool m_bStarted = false;
    bool m_bPainted = false; // the first paint of a started table is traced
};

// Puts a table window into the main frame and starts the table as soon as
// the event loop runs again: the program's table window factory. A table
// that cannot be made closes the frame without asking.
bool openTableWindow(CPlaytableApp& app, CMainFrame& frame);

} // namespace billiards::tablewnd
