#pragma once
// The persons in the room with their figures: nickname (with the head
// picture), level, score, wins and losses, one row each, the own row in
// bold. Names show as plain text.

#include <QTreeWidget>

namespace hallwindow {

class CHallLook;
class CLobbyState;

class CPersonTable final : public QTreeWidget {
    Q_OBJECT

public:
    enum EColumn { kNickColumn, kLevelColumn, kScoreColumn, kWinsColumn, kLossesColumn, kColumns };

    CPersonTable(const CLobbyState& state, const CHallLook& look, QWidget* parent);

    // The rows again from the state.
    void Fill();

private:
    const CLobbyState& m_state;
    const CHallLook& m_look;
};

} // namespace hallwindow
