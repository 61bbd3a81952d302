/*
 * Builds the top window and switches it between its two pages. The look is loaded once and held
 * here; both pages get a reference to it, and the header declares m_look before the page pointers,
 * so it exists before the pages are constructed. The sign-in and lobby pages sit in a stacked
 * widget inside the skinned window frame. The state's PhaseChanged signal drives FollowPhase,
 * which swaps the pages only when the phase crosses between signed out and in the lobby.
 * RoomChanged and each page swap redraw only the caption strip, which paintEvent draws over the
 * frame.
 */
#include "tools/hallwindow/ui/CHallWindow.h"

#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/ui/CLobbyPage.h"
#include "tools/hallwindow/ui/CSignInPage.h"
#include "tools/hallwindow/ui/HallPainters.h"
#include "tools/hallwindow/ui/HallTexts.h"

#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace hallwindow {

namespace {

namespace tw = billiards::tablewnd;

// Pixels; added to every layout margin below.
constexpr int kGap = 6; // between the frame and the pages

} // namespace

// Members initialise in declaration order, so m_look is ready before the pages that keep a
// reference to it. Both pages are children of m_pPages.
CHallWindow::CHallWindow(CLobbyState& state, IHallActions& actions, const QString& resourceDir,
                         QWidget* parent)
    : QWidget(parent), m_state(state), m_look(CHallLook::Load(resourceDir)),
      m_pPages(new QStackedWidget(this)),
      m_pSignIn(new CSignInPage(state, actions, m_look, m_pPages)),
      m_pLobby(new CLobbyPage(state, actions, m_look, m_pPages)) {
    setAccessibleName(texts::kHallTitle.toString());
    m_look.DressDark(*this);
    m_frame.SetSkin(m_look.Skin().Frame(tw::EFrameSet::Window), m_look.Skin().m_nFrameFill);
    m_pPages->addWidget(m_pSignIn);
    m_pPages->addWidget(m_pLobby);
    // The pages sit inside the frame's side and bottom insets. Their top edge is set by the
    // caption height instead, so they start below the caption bar. For example, a 30-pixel caption
    // gives a top margin of 36.
    const QMargins in = frameInsets(m_look, tw::EFrameSet::Window);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(in.left() + kGap, m_look.CaptionHeight() + kGap, in.right() + kGap,
                               in.bottom() + kGap);
    layout->addWidget(m_pPages);
    connect(&m_state, &CLobbyState::PhaseChanged, this, &CHallWindow::FollowPhase);
    connect(&m_state, &CLobbyState::RoomChanged, this, &CHallWindow::ShowCaption);
    // m_bInLobby starts false and the sign-in page was added first, so it is the page shown unless
    // the state is already in the lobby. ShowCaption is also called directly because FollowPhase
    // returns early when nothing changes.
    FollowPhase();
    ShowCaption();
}

// Without this, QWidget's destructor would delete the pages only after m_look, a member, had
// already been destroyed.
CHallWindow::~CHallWindow() {
    // The pages go while the look they paint with is still here.
    delete m_pPages;
}

QString CHallWindow::Caption() const {
    // The room name appears only while the lobby page is shown and a room has a name. Otherwise
    // the caption falls back to the hall title.
    if (m_bInLobby && !m_state.RoomName().isEmpty())
        return texts::kCaptionInRoom.toString().arg(m_state.RoomName());
    return texts::kHallTitle.toString();
}

void CHallWindow::FollowPhase() {
    const Phase phase = m_state.CurrentPhase();
    // Sitting at a table still shows the lobby page.
    const bool inLobby = phase == Phase::InLobby || phase == Phase::AtTable;
    // The sign-in page shows first; a refused sign-in stays on it as typed.
    if (inLobby == m_bInLobby)
        return;
    m_bInLobby = inLobby;
    if (inLobby) {
        // The password stays in no widget while the player is signed in.
        m_pSignIn->ForgetPassword();
        m_pPages->setCurrentWidget(m_pLobby);
        m_pLobby->FocusFirst();
    } else {
        m_pSignIn->Refill();
        m_pPages->setCurrentWidget(m_pSignIn);
    }
    ShowCaption();
}

void CHallWindow::ShowCaption() {
    setWindowTitle(Caption());
    // Only the caption strip is repainted, not the whole frame.
    update(0, 0, width(), m_look.CaptionHeight());
}

void CHallWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter, m_frame, m_look, tw::EFrameSet::Window, rect(), m_look.WindowFill());
    paintCaption(painter, m_look, QRect(0, 0, width(), m_look.CaptionHeight()), Caption());
}

} // namespace hallwindow
