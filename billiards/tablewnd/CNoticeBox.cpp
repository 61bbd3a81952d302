#include "billiards/tablewnd/CNoticeBox.h"

#include "billiards/tablewnd/CTimedDialog.h"
#include "platform/text/Gbk.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace billiards::tablewnd {

namespace {

constexpr int kMargin = 50;
constexpr int kOkBottom = 73; // the OK button's bottom below the dialog's top

} // namespace

CNoticeBox::CNoticeBox(QWidget* parent, std::function<void()> closeMainWindow)
    : CSkinDialog(parent, Qt::WindowStaysOnTopHint),
      m_pOk(new CPictureButton(QStringLiteral("确定"), this)),
      m_CloseMainWindow(std::move(closeMainWindow)) {
    setModal(false);
    // The notice template's font: SimSun 10 where it exists.
    QFont font(QStringLiteral("SimSun"), 10);
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体")});
    setFont(font);
    m_pOk->resize(CTimedDialog::kButtonSize);
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CNoticeBox::OnOk);
}

void CNoticeBox::ShowGbk(std::string_view gbk, bool closeOnOk) {
    ShowText(platform::gbk::toUnicode(gbk), closeOnOk);
}

void CNoticeBox::ShowText(const QString& text, bool closeOnOk) {
    m_sText = text;
    // What a screen reader reads as the box shows; a name is plain text.
    setAccessibleName(text);
    m_bCloseOnOk = closeOnOk;
    Dress(*m_pOk, QLatin1String(kOkPicture), QLatin1String(kOkPicture));
    const int width = QFontMetrics(font()).horizontalAdvance(text) + kMargin;
    setFixedSize(width, kHeight);
    m_pOk->move((width - m_pOk->width()) / 2, kOkBottom - m_pOk->height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width) / 2,
             area.top() + (area.height() - kHeight) / 2 + kHeight);
    }
    update();
    show();
    raise();
    m_pOk->setFocus();
}

void CNoticeBox::PaintContent(QPainter& painter) {
    painter.setPen(Qt::black);
    painter.setFont(font());
    // Drawn as written: a text is never read as markup.
    painter.drawText(QRect(CTimedDialog::kTextLeft, CTimedDialog::kTextTop,
                           width() - CTimedDialog::kTextLeft, QFontMetrics(font()).height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, m_sText);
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
