#pragma once
// Makes the table window's parts and wires them to each other: the desk
// host, the person list, the chat, the advertising strip, the caption
// buttons and the splitter's drag bar as children of the window, the table's
// screen (CTableUi), what the game manager builds the table from, the
// manager itself and the settings dialog's holder. It keeps them for the
// window's lifetime and, when the window starts, builds the table on them:
// the play table, the autopilot when asked for, and the review bar and keys
// when a record is shown again. The window lays them out and paints around
// them.

#include "platform/components/CComponentRegistry.h"

#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace billiards {
class CGameManager;
class CPlaytableApp;
} // namespace billiards

namespace billiards::tablewnd {

class CAdvertStrip;
class CCaptionButtons;
class CChatPanel;
class CDeskHost;
class CHotSpotButton;
class CPersonListView;
class CReviewControls;
class CSoundSetting;
class CSplitterBar;
class CTableParts;
class CTableTrace;
class CTableUi;

class CTableBuilder final {
public:
    // `window` is the parent of the widgets and must outlive the builder;
    // `openSettings` is what the desk's setup button runs. The component
    // registry searches `pluginPath` (the default search path when empty).
    CTableBuilder(QWidget& window, CPlaytableApp& app, QStringList pluginPath,
                  std::function<void()> openSettings);
    ~CTableBuilder();
    CTableBuilder(const CTableBuilder&) = delete;
    CTableBuilder& operator=(const CTableBuilder&) = delete;

    // Builds the table and connects (unless in review), lets the autopilot
    // take the seat when the environment asks for it, and in review makes
    // the review bar. False when the play table could not be made.
    bool BuildTable();

    CTableTrace& Trace() const { return *m_pTrace; }
    CDeskHost& DeskHost() const { return *m_pDeskHost; }
    CPersonListView& Persons() const { return *m_pPersons; }
    CChatPanel& Chat() const { return *m_pChat; }
    CAdvertStrip& Advert() const { return *m_pAdvert; }
    CCaptionButtons& CaptionButtons() const { return *m_pCaptionButtons; }
    CSplitterBar& SplitterBar() const { return *m_pSplitterBar; }
    // The keyboard's buttons over the settings and exit hot spots.
    CHotSpotButton& SettingsSpot() const { return *m_pSettingsSpot; }
    CHotSpotButton& ExitSpot() const { return *m_pExitSpot; }
    CTableUi& Ui() const { return *m_pUi; }
    CTableParts& GameComponents() const { return *m_pParts; }
    CGameManager* Manager() const { return m_pManager.get(); }
    CSoundSetting& Sound() const { return *m_pSound; }
    // The review bar and keys; null outside review or without a record.
    CReviewControls* Review() const { return m_pReview.get(); }

private:
    // The game manager's set-up, in its order, with the application's table
    // size handed to the play table before the desk is made.
    bool CreateTable();

    QWidget& m_Window;
    CPlaytableApp& m_App;
    std::unique_ptr<CTableTrace> m_pTrace;
    platform::CComponentRegistry m_Registry;
    CDeskHost* m_pDeskHost;
    CPersonListView* m_pPersons;
    CChatPanel* m_pChat;
    CAdvertStrip* m_pAdvert;
    CCaptionButtons* m_pCaptionButtons;
    CSplitterBar* m_pSplitterBar; // moves to the top-level window when first shown
    CHotSpotButton* m_pSettingsSpot;
    CHotSpotButton* m_pExitSpot;
    std::unique_ptr<CTableUi> m_pUi;
    std::unique_ptr<CTableParts> m_pParts;
    std::unique_ptr<CGameManager> m_pManager;
    std::unique_ptr<CSoundSetting> m_pSound;
    std::unique_ptr<CReviewControls> m_pReview; // goes before the manager's table
};

} // namespace billiards::tablewnd
