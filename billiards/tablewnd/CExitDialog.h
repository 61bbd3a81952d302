#pragma once
// The own player's choice when leaving a running game: leave by force, ask
// the others, or stay. Asking is offered only while the table allows
// another exit request.

#include <QDialog>

class QPushButton;

namespace billiards::tablewnd {

class CExitDialog final : public QDialog {
public:
    enum class Choice { Cancel, Force, Ask };

    CExitDialog(QWidget* parent, bool askAllowed);

    Choice Result() const { return m_Choice; }
    QPushButton* ForceButton() const { return m_pForce; }
    QPushButton* AskButton() const { return m_pAsk; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    void Choose(Choice choice);

    QPushButton* m_pForce;
    QPushButton* m_pAsk;
    QPushButton* m_pCancel;
    Choice m_Choice = Choice::Cancel;
};

} // namespace billiards::tablewnd
