#pragma once
// The application object: one per process, reached through theApp(). It
// holds the table settings the hall fills, the resource packs the table
// draws and sounds from, the main frame once the table is open, and the
// named-sound service.
//
// Tests make instances of their own: the newest living instance is the one
// theApp() returns, and destroying it brings back the one before.

#include "billiards/app/CTableSettings.h"
#include "billiards/app/INamedSoundPlayer.h"
#include "platform/resources/CResourcePack.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace billiards {

class CMainFrame;
class CStartGame;
class ITableWindowHooks;

class CPlaytableApp {
public:
    // What the object takes from its surroundings; tests replace any of it.
    struct Environment {
        QString programDirectory;                       // empty: the running program's folder
        std::function<int()> screenWidth;               // unset: the primary screen's
        std::function<int()> screenHeight;              // unset: the primary screen's
        std::unique_ptr<INamedSoundPlayer> soundPlayer; // unset: Qt Multimedia
    };

    static constexpr int kLargeScreenWidth = 1024;
    static constexpr const char* kPicturePack = "picture11.rcc";

    CPlaytableApp();
    explicit CPlaytableApp(Environment environment);
    ~CPlaytableApp();
    CPlaytableApp(const CPlaytableApp&) = delete;
    CPlaytableApp& operator=(const CPlaytableApp&) = delete;

    CTableSettings& Settings() { return m_Settings; }
    const CTableSettings& Settings() const { return m_Settings; }

    // Table start: screen size, skin, the packs from the game directory
    // (falling back to the program's), and the automation object events go
    // out on. Packs found nowhere stay empty. Always true.
    bool InitTable(CStartGame* startGame);
    // The screen the table is laid out for.
    int ScreenWidth() const { return m_ScreenWidth(); }
    int ScreenHeight() const { return m_ScreenHeight(); }
    // Frees the resource pack and opens it again for the current skin.
    void ReloadResourcePack();

    // Folder of the game file the hall named: SetDllFileName cut at its last
    // '/'; empty without one.
    QString GameDirectory() const;
    const QString& ProgramDirectory() const { return m_sProgramDirectory; }
    // "billiardres<skin>1.rcc"
    QString ResourcePackName() const;

    // Plays the WAVE `name` of the resource pack without waiting.
    void PlayNamedSound(const QString& name);

    // The main frame: made once, shown maximised. Until the table window
    // exists it shows the table's settings.
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CMainFrame& OpenMainFrame();

    // What fills the main frame once it is shown: the program puts its table
    // window there; without one the frame shows the table's settings. False
    // when the table could not be set up (the frame then closes at once).
    using TableWindowFactory = std::function<bool(CPlaytableApp&, CMainFrame&)>;
    void SetTableWindowFactory(TableWindowFactory factory) {
        m_TableWindowFactory = std::move(factory);
    }

    CStartGame* StartGame() const { return m_pStartGame; }
    ITableWindowHooks* TableWindow() const { return m_pTableWindow; }
    void SetTableWindow(ITableWindowHooks* table) { m_pTableWindow = table; }

    int m_bLargeScreen = 1;
    int16_t m_nDefaultWidth = 624; // the 3D table area
    int16_t m_nDefaultHeight = 468;
    int m_nSkinNo = 0;
    // A hosted component could not be made: the frame closes as soon as it
    // opens, without asking.
    int m_bClosing = 0;
    // A join-team invitation was shown in the last minute.
    int m_bInvitationShown = 0;

    platform::CResourcePack m_PicturePack;
    platform::CResourcePack m_ResourcePack;

private:
    QStringList PackDirectories() const;

    CTableSettings m_Settings;
    QString m_sProgramDirectory;
    std::function<int()> m_ScreenWidth;
    std::function<int()> m_ScreenHeight;
    std::unique_ptr<INamedSoundPlayer> m_pSoundPlayer;
    CStartGame* m_pStartGame = nullptr;          // not owned
    ITableWindowHooks* m_pTableWindow = nullptr; // not owned
    TableWindowFactory m_TableWindowFactory;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    CPlaytableApp* m_pPrevious = nullptr;
};

// The living application object.
CPlaytableApp& theApp();

} // namespace billiards
