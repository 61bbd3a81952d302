#pragma once
// The hall window, the window a player opens first: the sign-in page until
// the lobby welcomes the player, then the lobby page, under a caption bar
// in the table window's skin (read from the packs in the resource folder).
// It shows the lobby state and asks everything of the hall through
// IHallActions; it holds no connection of its own.

#include "billiards/tablewnd/SkinPainters.h"
#include "tools/hallwindow/ui/CHallLook.h"

#include <QWidget>

class QStackedWidget;

namespace hallwindow {

class CLobbyPage;
class CLobbyState;
class CSignInPage;
class IHallActions;

class CHallWindow final : public QWidget {
    Q_OBJECT

public:
    CHallWindow(CLobbyState& state, IHallActions& actions, const QString& resourceDir,
                QWidget* parent = nullptr);
    ~CHallWindow() override;

    CSignInPage* SignInPage() const { return m_pSignIn; }
    CLobbyPage* LobbyPage() const { return m_pLobby; }
    const CHallLook& Look() const { return m_look; }
    // The caption's text: the hall, and the room entered.
    QString Caption() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FollowPhase();
    void ShowCaption();

    CLobbyState& m_state;
    const CHallLook m_look;
    billiards::tablewnd::CFramePainter m_frame;
    QStackedWidget* m_pPages;
    CSignInPage* m_pSignIn;
    CLobbyPage* m_pLobby;
    bool m_bInLobby = false;
};

} // namespace hallwindow
