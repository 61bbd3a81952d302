#pragma once
// The table window inside the program's main frame: the desk centred in
// its area, a side column with the person list and the chat lines, and the
// game manager that builds and drives the table in its set-up order. It is
// also what the automation object reaches the open table through
// (join-team invitations, advertising and instant-message lines), and it
// runs the exit decision when the main frame is asked to close.

#include "billiards/app/ITableWindowHooks.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/timers/CWindowTimers.h"

#include <QWidget>
#include <memory>

namespace billiards {
class CGameManager;
class CMainFrame;
class CPlaytableApp;
} // namespace billiards

namespace billiards::tablewnd {

class CChatPanel;
class CDeskHost;
class CPersonListView;
class CSettingsDialog;
class CTableParts;
class CTableTrace;
class CTableUi;

class CTableWindow final : public QWidget, public ITableWindowHooks, private platform::ITimerOwner {
public:
    static constexpr int kSideWidth = 240;
    static constexpr int kInvitationTimer = 220;
    static constexpr int kInvitationPauseMs = 60000;

    // `app` outlives the window; the component registry searches `pluginPath`
    // (the default search path when empty).
    CTableWindow(CPlaytableApp& app, QWidget* parent, QStringList pluginPath = {});
    ~CTableWindow() override;

    // Builds the table and connects (unless in review). False when the play
    // table could not be made: the caller closes the frame.
    bool Start();

    CGameManager* Manager() const { return m_pManager.get(); }
    CTableUi& Ui() const { return *m_pUi; }
    CDeskHost& DeskHost() const { return *m_pDeskHost; }
    CChatPanel& Chat() const { return *m_pChat; }
    CPersonListView& Persons() const { return *m_pPersons; }
    CTimedDialog* Invitation() const { return m_pInvitation.get(); }

    // The exit decision: whether the frame may close now.
    bool MayClose();

    // ---- ITableWindowHooks ------------------------------------------------
    bool IsSoundOn() const override;
    void ShowJoinTeamInvitation(const std::string& text, int timeLimitMs,
                                int32_t joinedId) override;
    void AddAdvertisingLine(const CHAT_TEXT_FORMAT& format, const std::optional<std::string>& link,
                            const std::string& text) override;
    void AddSystemLine(const CHAT_TEXT_FORMAT& format, const std::string& text) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTimer(int id) override;
    // The game manager's set-up, in its order, with the application's table
    // size handed to the play table before the desk is made.
    bool CreateTable();
    void Layout();
    void OpenSettings();
    QString GameFolder() const;

    CPlaytableApp& m_App;
    std::unique_ptr<CTableTrace> m_pTrace;
    platform::CComponentRegistry m_Registry;
    platform::CWindowTimers m_Timers;
    CDeskHost* m_pDeskHost;
    CPersonListView* m_pPersons;
    CChatPanel* m_pChat;
    std::unique_ptr<CTableUi> m_pUi;
    std::unique_ptr<CTableParts> m_pParts;
    std::unique_ptr<CGameManager> m_pManager;
    CTimedDialog::Ptr m_pInvitation;
    CSettingsDialog* m_pSettings = nullptr; // made on first use, a child of this window
    bool m_bStarted = false;
};

// Puts a table window into the main frame and starts the table as soon as
// the event loop runs again: the program's table window factory. A table
// that cannot be made closes the frame without asking.
bool openTableWindow(CPlaytableApp& app, CMainFrame& frame);

} // namespace billiards::tablewnd
