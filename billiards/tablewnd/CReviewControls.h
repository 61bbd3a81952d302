#pragma once
// The player's hold on a reviewed game in the table window: the review bar
// under the desk, the keys (← and → step, Space plays or pauses, Home and
// End go to the ends), a click on the review board's rows, and the one
// pause between steps while the review plays. The window takes the keyboard
// when it is shown, so that the keys work before anything is clicked. Each
// goes to the review
// player; what the player shows comes back to the bar. With the trace on,
// every move is written down, and for every recorded position shown how
// far the desk's balls are from it.

#include "billiards/tablewnd/CReviewBar.h"

#include <QObject>
#include <QTimer>

class QWidget;

namespace billiards {
class CReviewPlayer;
}

namespace billiards::tablewnd {

class CHandTableShowBoardImp;
class CTableTrace;

class CReviewControls final : public QObject {
public:
    // All must outlive the controls; `board` and `trace` may be null.
    CReviewControls(QWidget& window, CReviewPlayer& player, CHandTableShowBoardImp* board,
                    CTableTrace* trace);
    ~CReviewControls() override;

    // Under the desk, centred at the bottom of the play area.
    void Place(const QRect& play);
    void SetSkin(const CBarPieces& strip) { m_pBar->SetSkin(strip); }
    CReviewBar& Bar() const { return *m_pBar; }
    void Command(CReviewBar::ECommand command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddKey(int key, CReviewBar::ECommand command);
    void Changed();

    CReviewPlayer& m_Player;
    CHandTableShowBoardImp* m_pBoard;
    CTableTrace* m_pTrace;
    CReviewBar* m_pBar; // a child of the window
    QTimer m_Pause;
};

} // namespace billiards::tablewnd
