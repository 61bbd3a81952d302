#pragma once
// The table's settings: sound on or off. The table window makes it on first
// use and keeps it; each opening shows it modeless, centred on the table
// window, with the switch as the table has it now. OK hands the new value
// to whoever applies it; cancel and the close square change nothing.

#include "billiards/tablewnd/CSkinDialog.h"

#include <functional>

class QCheckBox;

namespace billiards::tablewnd {

class CSettingsDialog final : public CSkinDialog {
public:
    // The size without a background picture.
    static constexpr QSize kDefaultSize{260, 80};

    // `apply` takes the sound value (0 or 1) when OK is pressed.
    CSettingsDialog(QWidget* parent, const CDialogLook& look, std::function<void(int)> apply);

    void Open(bool soundOn);

    // The value the last OK took (1 until then).
    int SoundValue() const { return m_nSound; }
    QCheckBox* SoundBox() const { return m_pSound; }
    CPictureButton* OkButton() const { return m_pOk; }
    CPictureButton* CancelButton() const { return m_pCancel; }

private:
    void accept() override;

    QCheckBox* m_pSound;
    CPictureButton* m_pOk;
    CPictureButton* m_pCancel;
    int m_nSound = 1;
    std::function<void(int)> m_Apply;
};

} // namespace billiards::tablewnd
