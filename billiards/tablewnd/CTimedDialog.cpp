#include "billiards/tablewnd/CTimedDialog.h"

#include "billiards/tablewnd/Placement.h"
#include "platform/text/Gbk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace billiards::tablewnd {

CTimedDialog::CTimedDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_Timers(*this), m_pCount(new QLabel(this)), m_pText(new QLabel(this)),
      m_pAgree(new QPushButton(QStringLiteral("同意"), this)),
      m_pRefuse(new QPushButton(QStringLiteral("不同意"), this)) {
    // Texts come from other people: never read as markup.
    m_pText->setTextFormat(Qt::PlainText);
    m_pCount->setTextFormat(Qt::PlainText);
    m_pCount->setMinimumWidth(24);
    auto* line = new QHBoxLayout;
    line->addWidget(m_pCount);
    line->addWidget(m_pText, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pAgree);
    buttons->addWidget(m_pRefuse);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addLayout(buttons);
    // Disagreeing is what a stray Enter does.
    m_pRefuse->setDefault(true);
    m_pAgree->setAutoDefault(false);
    applyDialogLook(*this);
    connect(m_pAgree, &QPushButton::clicked, this, [this] { Finish(Answer::Agreed); });
    connect(m_pRefuse, &QPushButton::clicked, this, [this] { Finish(Answer::Refused); });
}

CTimedDialog::~CTimedDialog() = default;

void CTimedDialog::Deleter::operator()(CTimedDialog* dialog) const {
    dialog->OnAnswer({});
    dialog->Dismiss();
    dialog->deleteLater();
}

void CTimedDialog::SetTextGbk(std::string_view gbk) {
    SetText(platform::gbk::toUnicode(gbk));
}

void CTimedDialog::SetText(const QString& text) {
    m_pText->setText(text);
}

QString CTimedDialog::Text() const {
    return m_pText->text();
}

void CTimedDialog::SetMessageOnly(bool messageOnly) {
    m_pAgree->setVisible(!messageOnly);
    m_pRefuse->setVisible(!messageOnly);
}

void CTimedDialog::ShowModeless(QWidget* over) {
    m_nSeconds = 0;
    m_pCount->clear();
    m_bRunning = true;
    m_Timers.SetTimer(kLimitTimer, m_nLimitMs);
    m_Timers.SetTimer(kSecondTimer, 1000);
    setAttribute(Qt::WA_ShowWithoutActivating);
    adjustSize();
    centreOn(*this, over);
    show();
}

void CTimedDialog::Dismiss() {
    m_Timers.KillAll();
    m_bRunning = false;
    hide();
}

void CTimedDialog::OnTimer(int id) {
    if (id == kSecondTimer) {
        ++m_nSeconds;
        m_pCount->setText(QStringLiteral("[%1]").arg(m_nSeconds));
    } else if (id == kLimitTimer) {
        Finish(Answer::TimedOut);
    }
}

void CTimedDialog::reject() {
    // Escape or the window's close: a refusal, as the disagree button.
    Finish(Answer::Refused);
}

void CTimedDialog::Finish(Answer answer) {
    if (!m_bRunning)
        return;
    Dismiss();
    // The callback may delete this dialog: nothing after it.
    if (auto callback = m_OnAnswer)
        callback(answer);
}

} // namespace billiards::tablewnd
