#include "billiards/tablewnd/CExitDialog.h"

#include "billiards/tablewnd/Placement.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace billiards::tablewnd {

CExitDialog::CExitDialog(QWidget* parent, bool askAllowed)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_pForce(new QPushButton(QStringLiteral("强制退出"), this)),
      m_pAsk(new QPushButton(QStringLiteral("请求退出"), this)),
      m_pCancel(new QPushButton(QStringLiteral("取消"), this)) {
    setModal(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pForce);
    layout->addWidget(m_pAsk);
    layout->addWidget(m_pCancel);
    m_pAsk->setEnabled(askAllowed);
    m_pCancel->setDefault(true);
    applyDialogLook(*this);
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

} // namespace billiards::tablewnd
