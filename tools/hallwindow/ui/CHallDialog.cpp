/*
 * A skinned message box that opens with open(), so it is window-modal without blocking, and
 * deletes itself on finished. OK or Enter accepts, Cancel or Escape rejects, and Ask ties the
 * caller's callback to accepted only. AskPassword may add one password line between the message
 * and the buttons; Password reads it while the dialog still exists, such as from the onOk
 * callback.
 */
#include "tools/hallwindow/ui/CHallDialog.h"

#include "tools/hallwindow/ui/CHallLook.h"
#include "tools/hallwindow/ui/CSkinButton.h"
#include "tools/hallwindow/ui/HallTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

namespace hallwindow {

namespace {

constexpr int kMargin = 18;
constexpr int kMinWidth = 280;

} // namespace

CHallDialog::CHallDialog(const QString& message, const CHallLook& look, QWidget* parent)
    : QDialog(parent), m_background(look.Picture(QLatin1String(CHallLook::kDialogBackground))),
      m_pMessage(new QLabel(message, this)),
      m_pOk(new CSkinButton(texts::kOk.toString(), look, this)),
      m_pCancel(new CSkinButton(texts::kCancel.toString(), look, this)) {
    setWindowTitle(texts::kHallTitle.toString());
    setAccessibleName(message);
    setMinimumWidth(kMinWidth);
    look.DressLight(*this);
    m_pMessage->setTextFormat(Qt::PlainText);
    m_pMessage->setWordWrap(true);
    m_pMessage->setAccessibleName(message);
    m_pOk->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_pMessage);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    layout->addLayout(buttons);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    // deleteLater only queues the deletion, so the dialog stays alive while the accepted callbacks
    // run.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

void CHallDialog::AskPassword(int maxChars) {
    // A second call changes nothing: there is at most one password line.
    if (m_pPassword)
        return;
    m_pPassword = new QLineEdit(this);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pPassword->setMaxLength(maxChars);
    m_pPassword->setAccessibleName(m_pMessage->text());
    // Index 1 puts the line right after the message and above the row of buttons.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_pPassword);
    setTabOrder(m_pPassword, m_pOk);
    setTabOrder(m_pOk, m_pCancel);
    m_pPassword->setFocus();
}

QString CHallDialog::Password() const {
    return m_pPassword ? m_pPassword->text() : QString();
}

void CHallDialog::Ask(std::function<void()> onOk) {
    connect(this, &QDialog::accepted, this, std::move(onOk));
    open();
}

void CHallDialog::paintEvent(QPaintEvent* event) {
    // Without the skin's background picture the dialog paints as a plain QDialog, in whatever
    // palette DressLight left.
    if (m_background.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(rect(), m_background);
}

} // namespace hallwindow
