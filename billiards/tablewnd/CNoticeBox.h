#pragma once
// The table's one modeless notice box: a text and OK. Every text that ends
// the game goes here with close-on-OK set, so the table ends when the user
// confirms it; the box is made on first use and kept for the table's life,
// and a newer text replaces the one shown.

#include <QDialog>
#include <functional>
#include <string_view>

class QLabel;
class QPushButton;

namespace billiards::tablewnd {

class CNoticeBox final : public QDialog {
public:
    // `closeMainWindow` runs when OK is pressed while close-on-OK is set.
    CNoticeBox(QWidget* parent, std::function<void()> closeMainWindow);

    void ShowGbk(std::string_view gbk, bool closeOnOk);
    void ShowText(const QString& text, bool closeOnOk);

    QString Text() const;
    bool ClosesOnOk() const { return m_bCloseOnOk; }
    QPushButton* OkButton() const { return m_pOk; }

private:
    void OnOk();
    void reject() override;

    QLabel* m_pText;
    QPushButton* m_pOk;
    bool m_bCloseOnOk = true;
    std::function<void()> m_CloseMainWindow;
};

} // namespace billiards::tablewnd
