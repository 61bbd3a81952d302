#include "billiards/tablewnd/CSettingsDialog.h"

#include "billiards/tablewnd/CTimedDialog.h"
#include "billiards/tablewnd/Placement.h"
#include "billiards/tablewnd/SkinPainters.h"

#include <QCheckBox>

namespace billiards::tablewnd {

namespace {

constexpr QPoint kSoundPlace{92, 22};
constexpr QSize kSoundSize{40, 19};
constexpr QPoint kOkPlace{70, 50};
constexpr QPoint kCancelPlace{140, 50};

} // namespace

CSettingsDialog::CSettingsDialog(QWidget* parent, const CDialogLook& look,
                                 std::function<void(int)> apply)
    : CSkinDialog(parent), m_pSound(new QCheckBox(QStringLiteral("音效"), this)),
      m_pOk(new CPictureButton(QStringLiteral("确定"), this)),
      m_pCancel(new CPictureButton(QStringLiteral("取消"), this)), m_Apply(std::move(apply)) {
    setModal(false);
    setFont(dialogFont());
    SetLook(look);
    EnableCloseSquare();
    // The check box in the skin's colours rather than the style's.
    QPalette colours = m_pSound->palette();
    colours.setColor(QPalette::Window, windowsColour(look.m_nCheckBack));
    colours.setColor(QPalette::WindowText, windowsColour(look.m_nCheckText));
    m_pSound->setPalette(colours);
    m_pSound->setAutoFillBackground(true);
    m_pSound->setGeometry(QRect(kSoundPlace, kSoundSize.expandedTo(m_pSound->sizeHint())));
    Dress(*m_pOk, QLatin1String(kOkPicture), QLatin1String(kOkPicture));
    Dress(*m_pCancel, QLatin1String(kOffPicture), QLatin1String(kOffPicture));
    m_pOk->setGeometry(QRect(kOkPlace, CTimedDialog::kButtonSize));
    m_pCancel->setGeometry(QRect(kCancelPlace, CTimedDialog::kButtonSize));
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    const QImage& background = Background();
    setFixedSize(background.isNull() ? kDefaultSize : background.size());
}

void CSettingsDialog::Open(bool soundOn) {
    m_pSound->setChecked(soundOn);
    centreOn(*this, parentWidget());
    show();
    raise();
    activateWindow();
}

void CSettingsDialog::accept() {
    m_nSound = m_pSound->isChecked() ? 1 : 0;
    if (m_Apply)
        m_Apply(m_nSound);
    QDialog::accept();
}

} // namespace billiards::tablewnd
