#include "billiards/tablewnd/CSettingsDialog.h"

#include "billiards/tablewnd/Placement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace billiards::tablewnd {

CSettingsDialog::CSettingsDialog(QWidget* parent, bool soundOn)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_pSound(new QCheckBox(QStringLiteral("音效"), this)) {
    m_pSound->setChecked(soundOn);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pSound);
    layout->addWidget(buttons);
    applyDialogLook(*this);
}

bool CSettingsDialog::SoundOn() const {
    return m_pSound->isChecked();
}

} // namespace billiards::tablewnd
