#pragma once
// The room's chat: the lines the state keeps, shown as plain text (a line
// of markup reads as typed), and an input line of at most the lobby's 200
// characters that sends on Enter or with the send button.

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace hallwindow {

class CHallLook;
class CLobbyState;
class CSkinButton;
class IHallActions;

class CChatBox final : public QWidget {
    Q_OBJECT

public:
    CChatBox(const CLobbyState& state, IHallActions& actions, const CHallLook& look,
             QWidget* parent);

    QPlainTextEdit* Lines() const { return m_pLines; }
    QLineEdit* Input() const { return m_pInput; }
    CSkinButton* SendButton() const { return m_pSend; }

private:
    void ShowLines();
    void CapInput();
    void Send();

    const CLobbyState& m_state;
    IHallActions& m_actions;
    QPlainTextEdit* m_pLines;
    QLineEdit* m_pInput;
    CSkinButton* m_pSend;
};

} // namespace hallwindow
