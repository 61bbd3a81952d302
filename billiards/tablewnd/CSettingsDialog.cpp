/*
 * Builds the settings dialog's two check boxes and two picture buttons at fixed places, and passes
 * OK on to the apply callbacks. Open loads the boxes from the caller's values and shows the dialog
 * each time it is called. accept records the sound value, calls each callback that is set, then
 * closes. Cancel and the close square go to the base reject, which applies nothing.
 */
#include "billiards/tablewnd/CSettingsDialog.h"

#include "billiards/tablewnd/CTimedDialog.h"
#include "billiards/tablewnd/Placement.h"
#include "billiards/tablewnd/SkinPainters.h"

#include <QCheckBox>

namespace billiards::tablewnd {

namespace {

constexpr QPoint kSoundPlace{40, 22};
constexpr QPoint kHighContrastPlace{120, 22};
constexpr QSize kSoundSize{40, 19};
constexpr QPoint kOkPlace{70, 50};
constexpr QPoint kCancelPlace{140, 50};

} // namespace

CSettingsDialog::CSettingsDialog(QWidget* parent, const CDialogLook& look,
                                 std::function<void(int)> apply,
                                 std::function<void(bool)> applyHighContrast)
    : CSkinDialog(parent), m_pSound(new QCheckBox(QStringLiteral("音效"), this)),
      m_pHighContrast(new QCheckBox(QStringLiteral("高对比度"), this)),
      m_pOk(new CPictureButton(QStringLiteral("确定"), this)),
      m_pCancel(new CPictureButton(QStringLiteral("取消"), this)), m_Apply(std::move(apply)),
      m_ApplyHighContrast(std::move(applyHighContrast)) {
    setModal(false);
    setFont(dialogFont());
    setAccessibleName(QStringLiteral("设置"));
    SetLook(look);
    EnableCloseSquare();
    m_pHighContrast->setAccessibleDescription(QStringLiteral("瞄准线、目标圈和球号更醒目"));
    // The check boxes in the skin's colours rather than the style's.
    QPalette colours = m_pSound->palette();
    colours.setColor(QPalette::Window, windowsColour(look.m_nCheckBack));
    colours.setColor(QPalette::WindowText, windowsColour(look.m_nCheckText));
    for (QCheckBox* box : {m_pSound, m_pHighContrast}) {
        box->setPalette(colours);
        box->setAutoFillBackground(true);
    }
    // Each box is at least 40 × 19 and grows to fit its label.
    m_pSound->setGeometry(QRect(kSoundPlace, kSoundSize.expandedTo(m_pSound->sizeHint())));
    m_pHighContrast->setGeometry(
        QRect(kHighContrastPlace, kSoundSize.expandedTo(m_pHighContrast->sizeHint())));
    // OK uses one picture for both states, and Cancel does the same with the off picture.
    Dress(*m_pOk, QLatin1String(kOkPicture), QLatin1String(kOkPicture));
    Dress(*m_pCancel, QLatin1String(kOffPicture), QLatin1String(kOffPicture));
    m_pOk->setGeometry(QRect(kOkPlace, CTimedDialog::kButtonSize));
    m_pCancel->setGeometry(QRect(kCancelPlace, CTimedDialog::kButtonSize));
    // Enter goes to OK, and Cancel never becomes the default when it takes the focus.
    m_pOk->setDefault(true);
    m_pCancel->setAutoDefault(false);
    setTabOrder(m_pSound, m_pHighContrast);
    setTabOrder(m_pHighContrast, m_pOk);
    setTabOrder(m_pOk, m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    const QImage& background = Background();
    // SetLook has already run, so Background loads the look's picture. The dialog takes that
    // picture's size, or 260 × 80 without one.
    setFixedSize(background.isNull() ? kDefaultSize : background.size());
}

void CSettingsDialog::Open(bool soundOn, bool highContrast) {
    // The boxes are reloaded on each opening, so toggles left from a cancelled earlier opening are
    // discarded.
    m_pSound->setChecked(soundOn);
    m_pHighContrast->setChecked(highContrast);
    centreOn(*this, parentWidget());
    show();
    raise();
    activateWindow();
    // The keyboard starts on the first switch.
    m_pSound->setFocus(Qt::PopupFocusReason);
}

void CSettingsDialog::accept() {
    // Stored before the callbacks run, so SoundValue already reports the new value inside them.
    m_nSound = m_pSound->isChecked() ? 1 : 0;
    if (m_Apply)
        m_Apply(m_nSound);
    if (m_ApplyHighContrast)
        m_ApplyHighContrast(m_pHighContrast->isChecked());
    QDialog::accept();
}

} // namespace billiards::tablewnd
