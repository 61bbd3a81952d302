/*
 * Shows the room chat kept by CLobbyState and sends new lines through IHallActions. The box never
 * adds its own lines: Send only passes the text to Say and clears the input, and lines appear when
 * the state emits ChatAdded, which rebuilds the whole text. The input is cut to the lobby's
 * character limit on every change, and the tab order runs lines, input, send.
 */
#include "tools/hallwindow/ui/CChatBox.h"

#include "game/lobbyproto/Limits.h"
#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/core/IHallActions.h"
#include "tools/hallwindow/ui/CHallLook.h"
#include "tools/hallwindow/ui/CSkinButton.h"
#include "tools/hallwindow/ui/HallLabels.h"
#include "tools/hallwindow/ui/HallTexts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>

namespace hallwindow {

CChatBox::CChatBox(const CLobbyState& state, IHallActions& actions, const CHallLook& look,
                   QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions), m_pLines(new QPlainTextEdit(this)),
      m_pInput(new QLineEdit(this)), m_pSend(new CSkinButton(texts::kSend.toString(), look, this)) {
    setAccessibleName(texts::kChat.toString());
    m_pLines->setReadOnly(true);
    m_pLines->setAccessibleName(texts::kChatLines.toString());
    m_pLines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_pLines->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_pInput->setAccessibleName(texts::kChatInput.toString());
    m_pInput->setPlaceholderText(texts::kChatInput.toString());
    m_pSend->SetPictures(look.Picture(QLatin1String(CHallLook::kSendPicture)),
                         look.Picture(QLatin1String(CHallLook::kSendLitPicture)));

    auto* input = new QHBoxLayout;
    input->setContentsMargins(0, 0, 0, 0);
    input->addWidget(m_pInput, 1);
    input->addWidget(m_pSend);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pLines, 1);
    layout->addLayout(input);
    setTabOrder(m_pLines, m_pInput);
    setTabOrder(m_pInput, m_pSend);

    connect(&m_state, &CLobbyState::ChatAdded, this, &CChatBox::ShowLines);
    connect(m_pInput, &QLineEdit::textChanged, this, &CChatBox::CapInput);
    connect(m_pInput, &QLineEdit::returnPressed, this, &CChatBox::Send);
    connect(m_pSend, &QPushButton::clicked, this, &CChatBox::Send);
    // Shows the lines the state already holds when the box is made, before any ChatAdded.
    ShowLines();
}

void CChatBox::ShowLines() {
    QScrollBar* bar = m_pLines->verticalScrollBar();
    // A reader at the bottom follows new lines; one scrolled up keeps the same scroll value after
    // the text is replaced.
    const bool atEnd = bar->value() == bar->maximum();
    const int kept = bar->value();
    QStringList lines;
    for (const ChatLine& line : m_state.Chat())
        lines << chatLineText(line);
    // Plain text throughout: a line of markup shows as it was typed.
    m_pLines->setPlainText(lines.join(QLatin1Char('\n')));
    bar->setValue(atEnd ? bar->maximum() : kept);
}

void CChatBox::CapInput() {
    // Counted as the lobby counts, in characters, and never half of one;
    // a paste that runs over is cut at the limit.
    const QString text = m_pInput->text();
    const QString capped = capCharacters(text, lobbyproto::kChatMax);
    // Equal sizes mean nothing was cut; returning here also ends the second textChanged that the
    // setText below raises.
    if (capped.size() == text.size())
        return;
    // The cursor stays where it was unless that lies past the new end, in which case it moves to
    // the end of the cut text.
    const int cursor = int(std::min<qsizetype>(m_pInput->cursorPosition(), capped.size()));
    m_pInput->setText(capped);
    m_pInput->setCursorPosition(cursor);
}

void CChatBox::Send() {
    // chatToSend decides what goes out; an empty result sends nothing and leaves the input as
    // typed.
    const QString text = chatToSend(m_pInput->text());
    if (text.isEmpty())
        return;
    m_actions.Say(text);
    m_pInput->clear();
}

} // namespace hallwindow
