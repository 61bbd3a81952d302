#pragma once
// The table's settings: sound on or off.

#include <QDialog>

class QCheckBox;

namespace billiards::tablewnd {

class CSettingsDialog final : public QDialog {
public:
    CSettingsDialog(QWidget* parent, bool soundOn);
    bool SoundOn() const;

private:
    QCheckBox* m_pSound;
};

} // namespace billiards::tablewnd
