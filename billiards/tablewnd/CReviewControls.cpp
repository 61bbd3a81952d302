/*
 * Connects the review bar, window-wide keys, the board's row picks and a single-shot pause timer
 * to one review player, and shows the player's state on the bar. The constructor installs
 * callbacks that capture this into the player and the board. The destructor clears each of them
 * before deleting the bar. Every bar click and every key goes through Command to the player. The
 * player reports back through Changed, which rewrites the bar's text and the set of enabled
 * commands. Place repositions the bar whenever the play area moves.
 */
#include "billiards/tablewnd/CReviewControls.h"

#include "billiards/table/CReviewPlayer.h"
#include "billiards/tablewnd/CHandTableShowBoardImp.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "billiards/tablewnd/DeskBalls.h"
#include "desk/model/Balls.h"

#include <QEvent>
#include <QShortcut>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace billiards::tablewnd {

using ECommand = CReviewBar::ECommand;

CReviewControls::CReviewControls(QWidget& window, CReviewPlayer& player,
                                 CHandTableShowBoardImp* board, CTableTrace* trace)
    : m_Player(player), m_pBoard(board), m_pTrace(trace), m_pBar(new CReviewBar(&window)) {
    m_pBar->OnCommand([this](ECommand command) { Command(command); });
    m_Pause.setSingleShot(true);
    // The player asks for a pause as a delay in milliseconds. Restarting the single-shot timer
    // replaces any pending pause, and its timeout reports the end of the pause back to the player.
    connect(&m_Pause, &QTimer::timeout, this, [this] { m_Player.PauseOver(); });
    m_Player.SetPauseTimer([this](int ms) { m_Pause.start(ms); });
    m_Player.SetChanged([this] { Changed(); });
    // The position check is installed only while tracing is on, because it reads the desk's balls
    // for every position shown.
    if (m_pTrace && m_pTrace->IsOn())
        m_Player.SetPositionShown([this](std::size_t step, const desk::SphereRecords& balls) {
            // How many balls are on the table on one side only, and how far
            // (in record units) the farthest ball on the table is from its
            // record: the desk keeps places in its own precision.
            const auto shown = settledBalls(m_pTrace->Desk());
            // -1 marks that the desk offered no positions to compare with.
            int apart = shown ? 0 : -1;
            int32_t offset = 0;
            // Example: a ball recorded at (100, 200) that sits at (103, 198) on the desk gives
            // offset 3. A ball on the table in the record but off it on the desk adds one to
            // apart.
            for (std::size_t i = 0; shown && i < balls.size(); ++i) {
                const ::SphereRecord& a = (*shown)[i];
                const ::SphereRecord& r = balls[i];
                const bool onTable = r.m_nStatus == desk::kOnTable;
                if ((a.m_nStatus == desk::kOnTable) != onTable)
                    ++apart;
                else if (onTable)
                    offset =
                        std::max({offset, std::abs(a.m_nX - r.m_nX), std::abs(a.m_nY - r.m_nY)});
            }
            m_pTrace->Line(QStringLiteral("review shown %1 %2 apart %3 offset %4")
                               .arg(m_Player.Hand())
                               .arg(step)
                               .arg(apart)
                               .arg(offset));
        });
    if (m_pBoard)
        m_pBoard->OnStepPicked(
            [this](int step) { m_Player.JumpTo(m_Player.Hand(), std::size_t(step)); });
    AddKey(Qt::Key_Left, ECommand::Previous);
    AddKey(Qt::Key_Right, ECommand::Next);
    AddKey(Qt::Key_Space, ECommand::PlayPause);
    AddKey(Qt::Key_Home, ECommand::Home);
    AddKey(Qt::Key_End, ECommand::End);
    m_pBar->show();
    m_pBar->raise();
    // The filter goes on the top-level window, which may be an ancestor of the widget passed in.
    QWidget* frame = window.window();
    frame->installEventFilter(this);
    // A window already visible is activated now; one still hidden is activated by the filter when
    // it is shown.
    if (frame->isVisible())
        frame->activateWindow();
    // Sets the bar's text and enabled flags before the player first reports anything.
    Changed();
}

bool CReviewControls::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType())
        static_cast<QWidget*>(watched)->activateWindow();
    // Returning false lets the show event carry on to the window.
    return false;
}

CReviewControls::~CReviewControls() {
    // Every callback given to the player and the board captures this, so each is cleared before
    // the controls go.
    m_Player.SetPauseTimer({});
    m_Player.SetChanged({});
    m_Player.SetPositionShown({});
    if (m_pBoard)
        m_pBoard->OnStepPicked({});
    // Deleted here rather than left to the window, so the bar goes with the controls even if the
    // window stays.
    delete m_pBar;
}

void CReviewControls::AddKey(int key, ECommand command) {
    // Wherever the focus is in the window, the desk included.
    auto* shortcut = new QShortcut(QKeySequence(key), m_pBar->parentWidget());
    // The window context makes the key fire whichever child of the window has the focus.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, command] { Command(command); });
    // The shortcut's parent is the window, so it is removed explicitly when the controls are
    // destroyed.
    connect(this, &QObject::destroyed, shortcut, &QObject::deleteLater);
}

void CReviewControls::Place(const QRect& play) {
    // Example: a play area 800 wide, with the bar wanting 442, puts the bar at x + 179; an area
    // 300 wide shrinks the bar to 300 and puts it flush left.
    const int width = std::min(m_pBar->PreferredWidth(), play.width());
    // play.bottom() is the area's last row, so adding 1 and subtracting 26 puts the bar's last row
    // on it.
    m_pBar->setGeometry(play.x() + (play.width() - width) / 2,
                        play.bottom() + 1 - CReviewBar::kHeight, width, CReviewBar::kHeight);
    m_pBar->raise();
    if (m_pTrace) {
        const QPoint at = m_pBar->mapToGlobal(QPoint(0, 0));
        m_pTrace->Line(QStringLiteral("reviewbar %1 %2 %3 %4")
                           .arg(at.x())
                           .arg(at.y())
                           .arg(m_pBar->width())
                           .arg(m_pBar->height()));
    }
}

void CReviewControls::Command(ECommand command) {
    // A step taken while playing arms the next pause itself.
    switch (command) {
    case ECommand::Home:
        m_Player.Home();
        break;
    case ECommand::Previous:
        m_Player.Previous();
        break;
    case ECommand::PlayPause:
        m_Player.TogglePlaying();
        break;
    case ECommand::Next:
        m_Player.Next();
        break;
    case ECommand::End:
        m_Player.End();
        break;
    case ECommand::Pace:
        // The pace cycles 1, 2, 4 and then back to 1; any pace of 4 or more resets to 1.
        m_Player.SetPace(m_Player.Pace() >= 4 ? 1 : m_Player.Pace() * 2);
        break;
    }
}

void CReviewControls::Changed() {
    // With hand 0 at step 3 of 7, the text shows hand 1, counting from one, and 3/7. With no hands
    // there is no text.
    const QString where = m_Player.HandCount() == 0 ? QString()
                                                    : QStringLiteral("第 %1 局  %2/%3")
                                                          .arg(m_Player.Hand() + 1)
                                                          .arg(m_Player.Step())
                                                          .arg(m_Player.StepCount());
    m_pBar->SetState(m_Player.Playing(), m_Player.Pace(), where);
    // Back goes somewhere from anywhere but the start (from a shot being
    // shown, to where it was struck); on, to the end and play from anywhere
    // but the end.
    const bool back = !m_Player.AtStart() || m_Player.Animating();
    const bool on = !m_Player.AtEnd();
    m_pBar->SetEnabled(ECommand::Home, back);
    m_pBar->SetEnabled(ECommand::Previous, back);
    m_pBar->SetEnabled(ECommand::Next, on);
    m_pBar->SetEnabled(ECommand::End, on);
    // Play/pause stays enabled at the end while the review is playing, so a running review can
    // still be paused.
    m_pBar->SetEnabled(ECommand::PlayPause, on || m_Player.Playing());
    if (m_pTrace)
        m_pTrace->Line(QStringLiteral("review %1 %2 of %3%4%5")
                           .arg(m_Player.Hand())
                           .arg(m_Player.Step())
                           .arg(m_Player.StepCount())
                           .arg(m_Player.Animating() ? QStringLiteral(" shot") : QString())
                           .arg(m_Player.AtEnd() ? QStringLiteral(" end") : QString()));
}

} // namespace billiards::tablewnd
