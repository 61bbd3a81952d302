#pragma once
// The player's switches at the table: whether sounds are on, for the hall
// and the table's named sounds; whether the desk draws in high contrast;
// and the settings dialog that shows and changes them. The dialog is made
// on first use, as a child of the window, and kept; OK applies the new
// switches to the running table and stores them.

class QWidget;

namespace billiards {
class CGameManager;
} // namespace billiards

namespace billiards::tablewnd {

class CDeskHost;
class CSettingsDialog;
class CTableParts;
struct CDialogLook;

class CSoundSetting final {
public:
    // All must outlive the setting.
    CSoundSetting(QWidget& window, CGameManager& manager, CTableParts& parts, CDeskHost& desks);

    // The table's switch; before there is a table, the stored one.
    bool IsOn() const;
    // The high-contrast switch: the stored one until the player changes it.
    bool HighContrast() const { return m_bHighContrast; }
    // Hands the desk the high-contrast switch: once the desk is made, and
    // whenever the player changes it.
    void ApplyHighContrast();
    // Shows the dialog, in `look` when it is made now.
    void Open(const CDialogLook& look);

private:
    QWidget& m_Window;
    CGameManager& m_Manager;
    CTableParts& m_Parts;
    CDeskHost& m_Desks;
    bool m_bHighContrast;
    CSettingsDialog* m_pDialog = nullptr; // a child of the window
};

} // namespace billiards::tablewnd
