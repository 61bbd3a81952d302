#pragma once
// The table's one modeless notice box: a text and OK. Every text that ends
// the game goes here with close-on-OK set, so the table ends when the user
// confirms it; the box is made on first use and kept for the table's life,
// and a newer text replaces the one shown. It sits centred across the
// screen just below the middle, as wide as its text plus 50 pixels.

#include "billiards/tablewnd/CSkinDialog.h"

#include <functional>
#include <string_view>

namespace billiards::tablewnd {

class CNoticeBox final : public CSkinDialog {
public:
    static constexpr int kHeight = 85;

    // `closeMainWindow` runs when OK is pressed while close-on-OK is set.
    CNoticeBox(QWidget* parent, std::function<void()> closeMainWindow);

    void ShowGbk(std::string_view gbk, bool closeOnOk);
    void ShowText(const QString& text, bool closeOnOk);

    QString Text() const { return m_sText; }
    bool ClosesOnOk() const { return m_bCloseOnOk; }
    CPictureButton* OkButton() const { return m_pOk; }

private:
    void OnOk();
    void PaintContent(QPainter& painter) override;
    void reject() override;

    CPictureButton* m_pOk;
    QString m_sText;
    bool m_bCloseOnOk = true;
    std::function<void()> m_CloseMainWindow;
};

} // namespace billiards::tablewnd
