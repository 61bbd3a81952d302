#pragma once
// The hall window's small question: a message, optionally a password line,
// and OK and cancel, on the skin's dialog background. Enter answers OK,
// Escape cancels. It opens window-modal without blocking and deletes itself
// once answered.

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QLineEdit;

namespace hallwindow {

class CHallLook;
class CSkinButton;

class CHallDialog final : public QDialog {
    Q_OBJECT

public:
    CHallDialog(const QString& message, const CHallLook& look, QWidget* parent);

    // A password line under the message: echo off, at most `maxChars`.
    void AskPassword(int maxChars);
    QString Password() const;

    // Opens the dialog; `onOk` runs when it is answered with OK.
    void Ask(std::function<void()> onOk);

    CSkinButton* OkButton() const { return m_pOk; }
    CSkinButton* CancelButton() const { return m_pCancel; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_background;
    QLabel* m_pMessage;
    QLineEdit* m_pPassword = nullptr;
    CSkinButton* m_pOk;
    CSkinButton* m_pCancel;
};

} // namespace hallwindow
