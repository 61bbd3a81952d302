/*
 * Builds the message dialog: a receiver list, a message box and the preview, send and leave
 * buttons drawn over a background picture. Open fills the receivers from the table's persons, with
 * "全部" first, carrying data -1, and each person carrying their id. It tries to preselect the last
 * picked person and places the dialog above the selection dialog. Preview and Send both pass the
 * chosen id, the action and the trimmed GBK message to the table. Send also hides the dialog. The
 * action is held by pointer and must outlive the dialog's use of it.
 */
#include "billiards/magic/CActionWordDlg.h"

#include "billiards/magic/CImageButton.h"
#include "billiards/magic/DialogPictures.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/Gbk.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace billiards::magic {

using namespace dialogs;

// The name fields are GBK and are converted before joining, as in "nick(user)".
QString receiverName(const TablePerson& person) {
    QString name = platform::gbk::fieldToUnicode(person.nickname) + u'(' +
                   platform::gbk::fieldToUnicode(person.username) + u')';
    if (person.status == protocol::PersonState::Watcher)
        name += u("(旁观)");
    return name;
}

CActionWordDlg::CActionWordDlg(const QString& imageDir, QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, popupFlags()),
      m_Background(picture(imageDir, "actionword_dlg.png")), m_pReceivers(new QComboBox(this)),
      m_pMessage(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("CActionWordDlg"));
    setFixedSize(kSize);
    setAccessibleName(u("发送魔法动作"));
    m_pReceivers->setGeometry(21, 60, 212, 24);
    m_pReceivers->setAccessibleName(u("接收者"));
    m_pMessage->setGeometry(19, 110, 215, 49);
    m_pMessage->setAccessibleName(u("留言"));
    m_pMessage->setAccessibleDescription(u("在动画中要显示的留言(最多150个字符)"));
    // Tab leaves the message for the buttons rather than typing a tab.
    m_pMessage->setTabChangesFocus(true);
    // Three buttons in a row at y 166, each 75×28. A null action means the button only hides the
    // dialog.
    struct Button {
        const char* text;
        const char* normal;
        const char* hover;
        int x;
        void (CActionWordDlg::*action)();
    };
    for (const Button& b :
         {Button{"预览", "preview.png", "preview_light.png", 14, &CActionWordDlg::Preview},
          Button{"发送", "send_b.png", "send_light.png", 89, &CActionWordDlg::Send},
          Button{"离开", "cancel_b.png", "cancel_light.png", 165, nullptr}}) {
        auto* button = new CImageButton(u(b.text), picture(imageDir, b.normal),
                                        picture(imageDir, b.hover), this);
        button->setGeometry(b.x, 166, 75, 28);
        if (b.action)
            connect(button, &QAbstractButton::clicked, this, b.action);
        else
            connect(button, &QAbstractButton::clicked, this, &QWidget::hide);
    }
}

void CActionWordDlg::Open(const avatar::CActionItem& action, const QWidget* above) {
    m_pAction = &action;
    m_pReceivers->clear();
    // Index 0 is always "全部" with data -1, so the list is never empty after Open.
    m_pReceivers->addItem(u("全部"), -1);
    if (m_pTable)
        for (const TablePerson* p : m_pTable->Persons())
            m_pReceivers->addItem(receiverName(*p), qint64(p->id));
    // findText gives -1 when no item's text equals the wanted "nick(user)". The max turns that
    // into 0, which is "全部".
    int pick = 0;
    if (const TablePerson* last = m_pTable ? m_pTable->LastPickedPerson() : nullptr) {
        const QString wanted = platform::gbk::fieldToUnicode(last->nickname) + u'(' +
                               platform::gbk::fieldToUnicode(last->username) + u')';
        pick = std::max(0, m_pReceivers->findText(wanted));
    }
    m_pReceivers->setCurrentIndex(pick);
    // The right edge lands 5 pixels left of the other window's right edge, and the bottom meets
    // its top. With a left of 100 and a width of 270, right() is 369, so x=108 and the right edge
    // is at 365.
    if (above) {
        const QRect a = above->frameGeometry();
        move(a.right() - 5 - width() + 1, a.top() - height());
    }
    show();
    raise();
    update();
}

void CActionWordDlg::SetAction(const avatar::CActionItem& action) {
    m_pAction = &action;
    update();
}

// Trims surrounding blanks before the GBK conversion, so a message of only spaces becomes empty.
std::string CActionWordDlg::MessageText() const {
    return platform::gbk::fromUnicodeStd(m_pMessage->toPlainText().trimmed());
}

// The index is -1 only if the list is empty. Previewing leaves the dialog open so the player can
// still send.
void CActionWordDlg::Preview() {
    if (!m_pTable || !m_pAction || m_pReceivers->currentIndex() < 0)
        return;
    m_pTable->PreviewMagicAction(int32_t(m_pReceivers->currentData().toLongLong()), *m_pAction,
                                 MessageText());
}

// Unlike Preview, a send hides the dialog afterwards.
void CActionWordDlg::Send() {
    if (!m_pTable || !m_pAction || m_pReceivers->currentIndex() < 0)
        return;
    m_pTable->SendMagicAction(int32_t(m_pReceivers->currentData().toLongLong()), 0, *m_pAction,
                              MessageText());
    hide();
}

// Keys reach here only when the focused child leaves them unhandled. The message box handles Enter
// itself, so Enter sends only from elsewhere.
void CActionWordDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Send();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CActionWordDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_Background.isNull())
        painter.fillRect(rect(), QColor(230, 220, 190));
    else
        painter.drawImage(rect(), m_Background);
    painter.setPen(Qt::black);
    // Label positions are tops. Adding the ascent turns each one into a text baseline.
    const QFontMetrics metrics(font());
    const auto at = [&](int x, int y, const QString& text) {
        painter.drawText(x, y + metrics.ascent(), text);
    };
    if (m_pAction)
        at(25, 10,
           u("名称:") + platform::gbk::toUnicode(m_pAction->m_sName) + u(" 价格:") +
               platform::gbk::toUnicode(m_pAction->m_sPrice));
    at(25, 35, u("接收者:"));
    at(25, 85, u("在动画中要显示的留言(最多150个字符):"));
}

} // namespace billiards::magic
