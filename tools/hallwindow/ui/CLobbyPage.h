#pragma once
// The page of a signed-in player: the own figures and the game against the
// computer across the top, the open invitations under them, then the rooms,
// the tables of the room entered and, on the right, its persons and chat;
// the open table and the last notice at the bottom. It follows the state's
// signals and asks everything of the hall through IHallActions. Escape asks
// whether to sign out.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QScrollArea;

namespace hallwindow {

class CChatBox;
class CElidedLabel;
class CHallLook;
class CInvitationBar;
class CLobbyState;
class CPersonTable;
class CSkinButton;
class CSkinPanel;
class CTableGrid;
class IHallActions;

class CLobbyPage final : public QWidget {
    Q_OBJECT

public:
    CLobbyPage(CLobbyState& state, IHallActions& actions, const CHallLook& look, QWidget* parent);

    // Puts the focus where a player starts: the tables, else the rooms.
    void FocusFirst();
    // Opens the question whether to sign out.
    void AskSignOut();

    QListWidget* RoomList() const { return m_pRooms; }
    CTableGrid* Grid() const { return m_pGrid; }
    CPersonTable* PersonTable() const { return m_pPersons; }
    CChatBox* Chat() const { return m_pChat; }
    CInvitationBar* Invitations() const { return m_pInvitations; }
    QComboBox* BotLevelBox() const { return m_pBotLevel; }
    CSkinButton* BotButton() const { return m_pBot; }
    CSkinButton* SignOutButton() const { return m_pSignOut; }
    CElidedLabel* FiguresLabel() const { return m_pFigures; }
    CElidedLabel* NickLabel() const { return m_pNick; }
    QLabel* AtTableLabel() const { return m_pAtTable; }
    QLabel* StatusLabel() const { return m_pStatus; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRooms();
    void ShowRoom();
    void ShowMe();
    void ShowPersons();
    void FollowPhase();
    void ShowNotice();
    void EnterRoom(int room);
    // A spot of a table tile was chosen: sit at a free seat, watch an
    // occupied one or the table's middle.
    void Choose(int table, int slot);
    // Asks for the password of a private table first.
    void WithPassword(int table, const std::function<void(const std::optional<QString>&)>& act);
    void ApplyTabOrder();

    CLobbyState& m_state;
    IHallActions& m_actions;
    const CHallLook& m_look;
    QLabel* m_pHead;
    CElidedLabel* m_pNick;
    CElidedLabel* m_pFigures;
    QComboBox* m_pBotLevel;
    CSkinButton* m_pBot;
    CSkinButton* m_pSignOut;
    CInvitationBar* m_pInvitations;
    CSkinPanel* m_pRoomPanel;
    QListWidget* m_pRooms;
    CSkinPanel* m_pTablePanel;
    QScrollArea* m_pScroll;
    CTableGrid* m_pGrid;
    CSkinPanel* m_pPersonPanel;
    CPersonTable* m_pPersons;
    CSkinPanel* m_pChatPanel;
    CChatBox* m_pChat;
    QWidget* m_pRightColumn;
    QLabel* m_pAtTable;
    QLabel* m_pStatus;
};

} // namespace hallwindow
