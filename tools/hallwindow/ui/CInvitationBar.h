#pragma once
// The open invitations as a notice bar, one row each ("艾米 邀请你到 3 号桌"
// with accept and decline), the oldest first; at most kRowsShown at once,
// the others wait their turn. Hidden while there is none. A row's buttons
// take one answer: the lobby's word takes the row away.

#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace hallwindow {

class CElidedLabel;
class CHallLook;
class CLobbyState;
class CSkinButton;
class IHallActions;

class CInvitationBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowsShown = 3;

    CInvitationBar(const CLobbyState& state, IHallActions& actions, const CHallLook& look,
                   QWidget* parent);

    struct CRow {
        int table = 0;
        CElidedLabel* text = nullptr;
        CSkinButton* accept = nullptr;
        CSkinButton* decline = nullptr;
    };
    const std::vector<CRow>& Rows() const { return m_rows; }

    // Accepting waits while a table is open (one table at a time);
    // declining does not.
    void SetAcceptEnabled(bool enabled);

    // Told after the rows were made anew (their buttons join the Tab order).
    void OnRowsChanged(std::function<void()> changed) { m_changed = std::move(changed); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowInvitations();

    const CLobbyState& m_state;
    IHallActions& m_actions;
    const CHallLook& m_look;
    QVBoxLayout* m_pLayout;
    std::vector<CRow> m_rows;
    std::vector<QWidget*> m_rowWidgets;
    std::function<void()> m_changed;
    bool m_bAcceptEnabled = true;
};

} // namespace hallwindow
