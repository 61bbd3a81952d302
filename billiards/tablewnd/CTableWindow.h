#pragma once
// The table window: the whole face of the program inside its frameless main
// frame. It paints its own caption, frames and panel headers from the skin
// of the resource pack, lays out the table area (with the play table and its
// desk) and the right column (advertising strip, show board, person list,
// chat), lets the player fold the panels and drag the splitters, and owns
// the game manager that builds and drives the table. It is also what the
// automation object reaches the open table through (join-team invitations,
// advertising and instant-message lines), and it runs the exit decision
// when the main frame is asked to close.
//
// The work is split over parts with one job each: TableLayout computes the
// rectangles, CTableMouse turns pointer input into actions, CTableChrome
// paints the chrome, and small widgets draw the caption buttons, the
// splitter's drag bar and the advertising strip.

#include "billiards/app/ITableWindowHooks.h"
#include "billiards/tablewnd/CFrameDrag.h"
#include "billiards/tablewnd/CTableChrome.h"
#include "billiards/tablewnd/CTableMouse.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "billiards/tablewnd/TableLayout.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/timers/CWindowTimers.h"

#include <QPixmap>
#include <QWidget>
#include <memory>

namespace billiards {
class CGameManager;
class CMainFrame;
class CPlaytableApp;
} // namespace billiards

namespace billiards::tablewnd {

class CAdvertStrip;
class CCaptionButtons;
class CChatPanel;
class CDeskHost;
class CPersonListView;
class CReviewControls;
class CSettingsDialog;
class CSplitterBar;
class CTableParts;
class CTableTrace;
class CTableUi;

class CTableWindow final : public QWidget, public ITableWindowHooks, private platform::ITimerOwner {
    Q_OBJECT
public:
    static constexpr int kInvitationTimer = 220;
    static constexpr int kInvitationPauseMs = 60000;
    static constexpr int kAdvertTimer = 230;
    static constexpr int kAdvertDelayMs = 5000;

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

    CGameManager* Manager() const { return m_pManager.get(); }
    CTableUi& Ui() const { return *m_pUi; }
    CDeskHost& DeskHost() const { return *m_pDeskHost; }
    CChatPanel& Chat() const { return *m_pChat; }
    CPersonListView& Persons() const { return *m_pPersons; }
    CTimedDialog* Invitation() const { return m_pInvitation.get(); }
    // The review bar and keys; null outside review or without a record.
    CReviewControls* Review() const { return m_pReview.get(); }
    CCaptionButtons& CaptionButtons() const { return *m_pCaptionButtons; }
    CSplitterBar& SplitterBar() const { return *m_pSplitterBar; }
    CAdvertStrip& Advert() const { return *m_pAdvert; }
    const CTableSkin& Skin() const { return m_Chrome.skin(); }
    const CTableLayout& Regions() const { return m_Layout; }
    const CPanelState& Panels() const { return m_Panels; }
    const CTableMouse& Mouse() const { return m_Mouse; }
    int ColumnWidth() const { return m_nColumnWidth; }
    // The composed chrome the window copies to the screen.
    const QPixmap& Buffer() const { return m_Buffer; }
    static QString CaptionText();

    // Lays every region out for the current size, places the parts and
    // composes the chrome: what a size change of the frame runs.
    void Layout();

    // The exit decision: whether the frame may close now.
    bool MayClose();
    // One of EMessage; false for any other number.
    bool HandleMessage(int message);

    // ---- ITableWindowHooks ------------------------------------------------
    bool IsSoundOn() const override;
    void ShowJoinTeamInvitation(const std::string& text, int timeLimitMs,
                                int32_t joinedId) override;
    void AddAdvertisingLine(const CHAT_TEXT_FORMAT& format, const std::optional<std::string>& link,
                            const std::string& text) override;
    void AddSystemLine(const CHAT_TEXT_FORMAT& format, const std::string& text) override;

public slots:
    void OpenShopPage();
    void OpenHelpPage();
    void OpenSettings();
    // The exit command: the frame closes, which runs the exit decision.
    void ExitTable();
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTimer(int id) override;
    // The game manager's set-up, in its order, with the application's table
    // size handed to the play table before the desk is made.
    bool CreateTable();
    void LoadSkin();
    // Hands the skin's colours to the chat, the person list and the play table.
    void ApplyPartColours(int chatColour, int listColour);
    void PlaceComponents();
    void RedrawAll();
    void ShowCursor();
    void Carry(const CMouseAction& action);
    // A press on the window's own areas moves the frame (not maximised).
    void StartFrameMove(QPoint pointer);
    CLayoutInput LayoutInput() const;
    bool FrameMaximised() const;

    CPlaytableApp& m_App;
    std::unique_ptr<CTableTrace> m_pTrace;
    platform::CComponentRegistry m_Registry;
    platform::CWindowTimers m_Timers;
    CDeskHost* m_pDeskHost;
    CPersonListView* m_pPersons;
    CChatPanel* m_pChat;
    CAdvertStrip* m_pAdvert;
    CCaptionButtons* m_pCaptionButtons;
    CSplitterBar* m_pSplitterBar; // moves to the top-level window when first shown
    std::unique_ptr<CTableUi> m_pUi;
    std::unique_ptr<CTableParts> m_pParts;
    std::unique_ptr<CGameManager> m_pManager;
    std::unique_ptr<CReviewControls> m_pReview; // goes before the manager's table
    CTimedDialog::Ptr m_pInvitation;
    CTableChrome m_Chrome;
    CPanelState m_Panels;
    CTableLayout m_Layout;
    CTableMouse m_Mouse;
    CFrameDrag m_FrameDrag;
    QPixmap m_Buffer;
    int m_nColumnWidth = 0;
    CSettingsDialog* m_pSettings = nullptr; // made on first use, a child of this window
    bool m_bStarted = false;
    bool m_bPainted = false; // the first paint of a started table is traced
};

// Puts a table window into the main frame and starts the table as soon as
// the event loop runs again: the program's table window factory. A table
// that cannot be made closes the frame without asking.
bool openTableWindow(CPlaytableApp& app, CMainFrame& frame);

} // namespace billiards::tablewnd
