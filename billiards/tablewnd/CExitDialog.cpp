/*
 * Builds the exit choice dialog: three picture buttons placed at fixed spots of the template, the
 * dialog sized to its background picture, and every way of closing routed through Choose. Choose
 * records the choice before ending the dialog, so Result() is set whenever it returns.
 */
#include "billiards/tablewnd/CExitDialog.h"

#include "billiards/tablewnd/Placement.h"

namespace billiards::tablewnd {

namespace {

// The template's buttons in pixels of its font (1.5 pixels a unit across,
// 1.875 down); a button with a picture takes the picture's size.
constexpr QRect kForcePlace{27, 30, 69, 32};
constexpr QRect kAskPlace{96, 30, 69, 32};
constexpr QRect kCancelPlace{165, 30, 44, 32};

// A button with a loaded normal picture keeps that picture's size at the given top-left corner;
// without one it takes the whole template rectangle, so the cancel button becomes 44 by 32.
void place(CPictureButton& button, const QRect& where) {
    button.setGeometry(
        QRect(where.topLeft(), button.Normal().isNull() ? where.size() : button.Normal().size()));
}

} // namespace

CExitDialog::CExitDialog(QWidget* parent, bool askAllowed, const CDialogLook& look)
    : CSkinDialog(parent), m_pForce(new CPictureButton(QStringLiteral("强制退出"), this)),
      m_pAsk(new CPictureButton(QStringLiteral("请求退出"), this)),
      m_pCancel(new CPictureButton(QStringLiteral("取消"), this)) {
    setModal(true);
    setFont(dialogFont());
    setAccessibleName(QStringLiteral("退出"));
    SetLook(look);
    EnableCloseSquare();
    Dress(*m_pForce, QStringLiteral("force_color.png"), QStringLiteral("force_gray.png"));
    Dress(*m_pAsk, QStringLiteral("request_color.png"), QStringLiteral("request_gray.png"));
    Dress(*m_pCancel, QStringLiteral("cancel.png"), QStringLiteral("cancel.png"));
    place(*m_pForce, kForcePlace);
    place(*m_pAsk, kAskPlace);
    place(*m_pCancel, kCancelPlace);
    m_pAsk->setEnabled(askAllowed);
    // Cancel is the default, so Enter stays at the table; the other two buttons lose auto-default
    // so that focusing them does not turn Enter into leaving.
    m_pCancel->setDefault(true);
    m_pForce->setAutoDefault(false);
    m_pAsk->setAutoDefault(false);
    const QImage& background = Background();
    setFixedSize(background.isNull() ? kDefaultSize : background.size());
    centreOn(*this, parent);
    connect(m_pForce, &QPushButton::clicked, this, [this] { Choose(Choice::Force); });
    connect(m_pAsk, &QPushButton::clicked, this, [this] {
        if (m_pAsk->isEnabled())
            Choose(Choice::Ask);
    });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { Choose(Choice::Cancel); });
}

void CExitDialog::Choose(Choice choice) {
    m_Choice = choice;
    done(choice == Choice::Cancel ? QDialog::Rejected : QDialog::Accepted);
}

void CExitDialog::reject() {
    // Escape and the close square: stay at the table.
    Choose(Choice::Cancel);
}

} // namespace billiards::tablewnd
