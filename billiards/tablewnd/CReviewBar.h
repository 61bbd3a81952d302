#pragma once
// The bar under the desk while a recorded game is reviewed: back to the
// start, one step back, play or pause, one step on, to the end, the pace,
// and where the cursor stands. It is painted as the panels' header strip
// with white texts, the one under the pointer lit, like the window's own
// hot spots; it says what was clicked and knows nothing of the review.
// Tab reaches it: ← / → move between its commands (while it has the focus
// they do not step the review), Space or Enter runs one, and a screen
// reader sees each command by its label.

#include "billiards/tablewnd/CTableSkin.h"
#include "platform/access/CButtonStrip.h"

#include <QWidget>
#include <array>
#include <functional>

namespace billiards::tablewnd {

class CReviewBar final : public platform::access::CButtonStrip {
public:
    enum class ECommand { Home = 0, Previous, PlayPause, Next, End, Pace };
    static constexpr int kCommands = 6;
    static constexpr int kHeight = 26;

    explicit CReviewBar(QWidget* parent);

    // The header strip's pieces (a flat colour without them).
    void SetSkin(const CBarPieces& strip);
    void OnCommand(std::function<void(ECommand)> command) { m_Command = std::move(command); }
    // What the bar shows: whether the review plays, the pace, and the
    // cursor's text ("第 1 局  3/7").
    void SetState(bool playing, int pace, const QString& where);
    // A command that would do nothing where the review stands is shown
    // greyed and takes no click.
    void SetEnabled(ECommand command, bool enabled);
    bool IsEnabled(ECommand command) const { return m_Enabled[std::size_t(command)]; }

    // The command's button, and the command at a point of the bar (−1: none).
    QRect ButtonRect(ECommand command) const;
    int CommandAt(QPoint point) const;
    QString Label(ECommand command) const;
    const QString& Where() const { return m_sWhere; }
    // The width the bar wants.
    int PreferredWidth() const;

    // ---- ICells -------------------------------------------------------------
    int CellCount() const override { return kCommands; }
    QString CellName(int cell) const override;
    QRect CellRect(int cell) const override;
    bool CellEnabled(int cell) const override;
    void PressCell(int cell) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The enabled command at a point (−1: none).
    int EnabledAt(QPoint point) const;
    void Hover(int command);

    CBarPieces m_Strip;
    std::function<void(ECommand)> m_Command;
    bool m_bPlaying = false;
    int m_nPace = 1;
    QString m_sWhere;
    std::array<bool, kCommands> m_Enabled{true, true, true, true, true, true};
    int m_nHovered = -1; // an enabled command under the pointer
};

} // namespace billiards::tablewnd
