#pragma once
// The own player's choice when leaving a running game: leave by force, ask
// the others, or stay. Asking is offered only while the table allows
// another exit request. The dialog is as large as its background picture;
// a press in its top-right square cancels.

#include "billiards/tablewnd/CSkinDialog.h"

namespace billiards::tablewnd {

class CExitDialog final : public CSkinDialog {
public:
    enum class Choice { Cancel, Force, Ask };

    // The size without a background picture.
    static constexpr QSize kDefaultSize{260, 80};

    CExitDialog(QWidget* parent, bool askAllowed, const CDialogLook& look = {});

    Choice Result() const { return m_Choice; }
    CPictureButton* ForceButton() const { return m_pForce; }
    CPictureButton* AskButton() const { return m_pAsk; }
    CPictureButton* CancelButton() const { return m_pCancel; }

private:
    void Choose(Choice choice);
    void reject() override;

    CPictureButton* m_pForce;
    CPictureButton* m_pAsk;
    CPictureButton* m_pCancel;
    Choice m_Choice = Choice::Cancel;
};

} // namespace billiards::tablewnd
