#include "billiards/tablewnd/CTimedDialog.h"

#include "billiards/tablewnd/Placement.h"
#include "billiards/tablewnd/SkinPainters.h"
#include "platform/text/Gbk.h"

#include <QFontMetrics>
#include <QPainter>

namespace billiards::tablewnd {

namespace {

constexpr int kMargin = 50; // beside the text: the count on the left, room on the right
constexpr int kHeight = 85;
constexpr int kMessageOnlyHeight = 60;
constexpr int kNarrow = 150;    // at most this wide, the buttons sit at the edges
constexpr int kButtonGap = 100; // from one button's left to the other's when centred
constexpr int kButtonTop = 50;
constexpr int kModalButtonTop = 60;

} // namespace

CTimedDialog::CTimedDialog(QWidget* parent)
    : CSkinDialog(parent, Qt::WindowStaysOnTopHint), m_Timers(*this),
      m_pAgree(new CPictureButton(QStringLiteral("同意"), this)),
      m_pRefuse(new CPictureButton(QStringLiteral("不同意"), this)) {
    setFont(dialogFont());
    m_pAgree->resize(kButtonSize);
    m_pRefuse->resize(kButtonSize);
    // Disagreeing is what a stray Enter does.
    m_pAgree->setAutoDefault(false);
    m_pRefuse->setDefault(true);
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
    m_sText = text;
    // What a screen reader reads as the dialog shows; a name is plain text.
    setAccessibleName(text);
    update();
}

void CTimedDialog::SetMessageOnly(bool messageOnly) {
    m_bMessageOnly = messageOnly;
}

void CTimedDialog::ShowModeless(QWidget* over) {
    Start(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    centreOn(*this, over);
    show();
}

CTimedDialog::Answer CTimedDialog::Exec() {
    Start(true);
    centreOn(*this, parentWidget());
    exec();
    return m_Answer.value_or(Answer::Refused);
}

void CTimedDialog::Start(bool modal) {
    m_nSeconds = 0;
    m_bAccepted = m_bRefused = false;
    m_Answer.reset();
    const int width = QFontMetrics(font()).horizontalAdvance(m_sText) + kMargin;
    setFixedSize(width, m_bMessageOnly ? kMessageOnlyHeight : kHeight);
    PlaceButtons(modal);
    m_bRunning = true;
    m_Timers.SetTimer(kLimitTimer, m_nLimitMs);
    m_Timers.SetTimer(kSecondTimer, 1000);
}

void CTimedDialog::PlaceButtons(bool modal) {
    m_pAgree->setVisible(!m_bMessageOnly);
    m_pRefuse->setVisible(!m_bMessageOnly);
    if (m_bMessageOnly)
        return;
    Dress(*m_pAgree, QLatin1String(kOkPicture), QLatin1String(kOkPicture));
    Dress(*m_pRefuse, QLatin1String(kOffPicture), QLatin1String(kOffPicture));
    const bool narrow = width() <= kNarrow;
    const int top = modal && !narrow ? kModalButtonTop : kButtonTop;
    const int agreeLeft = narrow ? 10 : (width() - kNarrow) / 2;
    const int refuseLeft = narrow ? width() - 60 : agreeLeft + kButtonGap;
    m_pAgree->move(agreeLeft, top);
    m_pRefuse->move(refuseLeft, top);
    m_pRefuse->setFocus();
}

void CTimedDialog::Dismiss() {
    m_Timers.KillAll();
    m_bRunning = false;
    hide();
}

void CTimedDialog::OnTimer(int id) {
    if (id == kSecondTimer) {
        ++m_nSeconds;
        update(QRect(QPoint(4, kTextTop), QPoint(kTextLeft - 1, 49)));
    } else if (id == kLimitTimer) {
        Finish(Answer::TimedOut);
    }
}

void CTimedDialog::PaintContent(QPainter& painter) {
    painter.setPen(windowsColour(Look().m_nText));
    painter.setFont(font());
    const int line = QFontMetrics(font()).height();
    // Texts from other people: drawn as they are, never read as markup.
    if (m_nSeconds > 0)
        painter.drawText(QRect(kCountLeft, kTextTop, kTextLeft - kCountLeft, line),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                         QStringLiteral("[%1]").arg(m_nSeconds));
    painter.drawText(QRect(kTextLeft, kTextTop, width() - kTextLeft, line),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, m_sText);
}

void CTimedDialog::reject() {
    // Escape or the window's close: a refusal, as the disagree button.
    Finish(Answer::Refused);
}

void CTimedDialog::Finish(Answer answer) {
    if (!m_bRunning)
        return;
    m_Answer = answer;
    m_bAccepted = answer == Answer::Agreed;
    m_bRefused = answer == Answer::Refused;
    m_Timers.KillAll();
    m_bRunning = false;
    done(m_bAccepted ? QDialog::Accepted : QDialog::Rejected);
    // The callback may delete this dialog: nothing after it.
    if (auto callback = m_OnAnswer)
        callback(answer);
}

} // namespace billiards::tablewnd
