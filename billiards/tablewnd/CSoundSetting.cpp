/*
 * Keeps the high-contrast switch and opens the settings dialog. The dialog's callbacks apply the
 * sound switch to the running table and its desk, and the high-contrast switch to the desk widget,
 * then store both. The high-contrast value starts from storage and then follows the dialog; the
 * sound value is read from the table whenever there is one.
 */
#include "billiards/tablewnd/CSoundSetting.h"

#include "billiards/table/CBilliardImp.h"
#include "billiards/table/CGameManager.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CSettingsDialog.h"
#include "billiards/tablewnd/CTableParts.h"
#include "desk/control/IDeskSite.h"
#include "platform/settings/UserSettings.h"

namespace billiards::tablewnd {

CSoundSetting::CSoundSetting(QWidget& window, CGameManager& manager, CTableParts& parts,
                             CDeskHost& desks)
    : m_Window(window), m_Manager(manager), m_Parts(parts), m_Desks(desks),
      m_bHighContrast(platform::readHighContrastSetting() != 0) {}

void CSoundSetting::ApplyHighContrast() {
    // Does nothing when the desk widget is missing or is not a desk site.
    if (auto* site = qobject_cast<desk::control::IDeskSite*>(m_Desks.DeskWidget()))
        site->SetHighContrast(m_bHighContrast);
}

bool CSoundSetting::IsOn() const {
    const CBilliardImp* table = m_Manager.PlayTable();
    // Any nonzero stored value counts as on.
    return table ? table->IsSoundOn() : m_Parts.ReadSoundSetting() != 0;
}

void CSoundSetting::Open(const CDialogLook& look) {
    // Made on first use and kept; each opening shows the switch as the
    // table has it now (on when there is no table).
    if (!m_pDialog)
        m_pDialog = new CSettingsDialog(
            &m_Window, look,
            [this](int value) {
                // With no table in play, only the stored value changes.
                if (CBilliardImp* table = m_Manager.PlayTable()) {
                    table->SetSoundOn(value != 0);
                    if (desk::IDesk* desk = table->Desk())
                        desk->SetSound(int16_t(value));
                }
                // A setting that cannot be stored still applies to this table.
                platform::writeSoundSetting(value);
            },
            [this](bool highContrast) {
                m_bHighContrast = highContrast;
                ApplyHighContrast();
                platform::writeHighContrastSetting(highContrast ? 1 : 0);
            });
    const CBilliardImp* table = m_Manager.PlayTable();
    // Without a table the sound box opens checked, whatever is stored.
    m_pDialog->Open(table ? table->IsSoundOn() : true, m_bHighContrast);
}

} // namespace billiards::tablewnd
