#pragma once
// The table's settings: sound on or off, high contrast on or off. The table
// window makes it on first use and keeps it; each opening shows it modeless,
// centred on the table window, with the switches as the table has them now.
// OK hands the new values to whoever applies them; cancel, Escape and the
// close square change nothing. Enter is OK.

#include "billiards/tablewnd/CSkinDialog.h"

#include <functional>

class QCheckBox;

namespace billiards::tablewnd {

class CSettingsDialog final : public CSkinDialog {
public:
    // The size without a background picture.
    static constexpr QSize kDefaultSize{260, 80};

    // When OK is pressed `apply` takes the sound value (0 or 1) and
    // `applyHighContrast` the high-contrast switch.
    CSettingsDialog(QWidget* parent, const CDialogLook& look, std::function<void(int)> apply,
                    std::function<void(bool)> applyHighContrast = {});

    void Open(bool soundOn, bool highContrast = false);

    // The value the last OK took (1 until then).
    int SoundValue() const { return m_nSound; }
    QCheckBox* SoundBox() const { return m_pSound; }
    QCheckBox* HighContrastBox() const { return m_pHighContrast; }
    CPictureButton* OkButton() const { return m_pOk; }
    CPictureButton* CancelButton() const { return m_pCancel; }

private:
    void accept() override;

    QCheckBox* m_pSound;
    QCheckBox* m_pHighContrast;
    CPictureButton* m_pOk;
    CPictureButton* m_pCancel;
    int m_nSound = 1;
    std::function<void(int)> m_Apply;
    std::function<void(bool)> m_ApplyHighContrast;
};

} // namespace billiards::tablewnd
