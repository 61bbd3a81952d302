#include "billiards/tablewnd/CNoticeBox.h"

#include "billiards/tablewnd/Placement.h"
#include "platform/text/Gbk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace billiards::tablewnd {

CNoticeBox::CNoticeBox(QWidget* parent, std::function<void()> closeMainWindow)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_pText(new QLabel(this)), m_pOk(new QPushButton(QStringLiteral("确定"), this)),
      m_CloseMainWindow(std::move(closeMainWindow)) {
    setModal(false);
    m_pText->setTextFormat(Qt::PlainText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addLayout(buttons);
    m_pOk->setDefault(true);
    applyDialogLook(*this);
    connect(m_pOk, &QPushButton::clicked, this, &CNoticeBox::OnOk);
}

void CNoticeBox::ShowGbk(std::string_view gbk, bool closeOnOk) {
    ShowText(platform::gbk::toUnicode(gbk), closeOnOk);
}

void CNoticeBox::ShowText(const QString& text, bool closeOnOk) {
    m_pText->setText(text);
    m_bCloseOnOk = closeOnOk;
    adjustSize();
    centreOn(*this, nullptr);
    show();
    raise();
}

QString CNoticeBox::Text() const {
    return m_pText->text();
}

void CNoticeBox::OnOk() {
    const bool close = m_bCloseOnOk;
    m_bCloseOnOk = true;
    hide();
    if (close && m_CloseMainWindow)
        m_CloseMainWindow();
}

void CNoticeBox::reject() {
    // Escape acts as OK: the box has no other answer.
    OnOk();
}

} // namespace billiards::tablewnd
