#pragma once
// The player's sound switch at the table: whether sounds are on, for the
// hall and the table's named sounds, and the settings dialog that shows and
// changes it. The dialog is made on first use, as a child of the window, and
// kept; OK applies the new switch to the running table and stores it.

class QWidget;

namespace billiards {
class CGameManager;
} // namespace billiards

namespace billiards::tablewnd {

class CSettingsDialog;
class CTableParts;
struct CDialogLook;

class CSoundSetting final {
public:
    // All must outlive the setting.
    CSoundSetting(QWidget& window, CGameManager& manager, CTableParts& parts);

    // The table's switch; before there is a table, the stored one.
    bool IsOn() const;
    // Shows the dialog, in `look` when it is made now.
    void Open(const CDialogLook& look);

private:
    QWidget& m_Window;
    CGameManager& m_Manager;
    CTableParts& m_Parts;
    CSettingsDialog* m_pDialog = nullptr; // a child of the window
};

} // namespace billiards::tablewnd
