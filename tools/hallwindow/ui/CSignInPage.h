#pragma once
// The page a player signs in on: the lobby's address, the user and the
// password, whether to remember it, and a switch to sign up with a
// nickname, a sex and a head picture. The fields start from what the hall
// remembered; what is plainly wrong is said under the form before anything
// is sent, and so is the lobby's answer (the state's notice). While the
// lobby has not answered the button waits.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace hallwindow {

class CHallLook;
class CLobbyState;
class CSkinButton;
class CSkinPanel;
class IHallActions;

class CSignInPage final : public QWidget {
    Q_OBJECT

public:
    CSignInPage(CLobbyState& state, IHallActions& actions, const CHallLook& look, QWidget* parent);

    // The fields as the hall remembers them.
    void Refill();
    // Empties the password field, so that it does not outlive the sign-in.
    void ForgetPassword();

    QLineEdit* ServerEdit() const { return m_pServer; }
    QLineEdit* UserEdit() const { return m_pUser; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QCheckBox* RememberBox() const { return m_pRemember; }
    QCheckBox* TlsBox() const { return m_pTls; }
    QCheckBox* SignUpSwitch() const { return m_pSignUp; }
    QLineEdit* NickEdit() const { return m_pNick; }
    QComboBox* SexBox() const { return m_pSex; }
    QComboBox* HeadBox() const { return m_pHead; }
    CSkinButton* SubmitButton() const { return m_pSubmit; }
    QLabel* BusyLabel() const { return m_pBusy; }
    QLabel* NoticeLabel() const { return m_pNotice; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Submit();
    // What is wrong with the fields, and the field to correct; empty when
    // they may be sent.
    QString Fault(QWidget** field) const;
    void ShowSignUp(bool on);
    void FollowPhase();
    void ShowNotice(const QString& text);

    CLobbyState& m_state;
    IHallActions& m_actions;
    CSkinPanel* m_pPanel;
    QLineEdit* m_pServer;
    QCheckBox* m_pTls;
    QLineEdit* m_pUser;
    QLineEdit* m_pPassword;
    QCheckBox* m_pRemember;
    QCheckBox* m_pSignUp;
    QFormLayout* m_pForm;
    QLineEdit* m_pNick;
    QComboBox* m_pSex;
    QComboBox* m_pHead;
    CSkinButton* m_pSubmit;
    QLabel* m_pBusy;
    QLabel* m_pNotice;
};

// Whether `server` reads HOST:PORT, the host not empty, the port 1 to 65535.
bool isServerAddress(const QString& server);

} // namespace hallwindow
