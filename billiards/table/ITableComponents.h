#pragma once
// The hosted parts of a table besides the desk, as the game manager sees
// them: the show board, the person-list panel and the chat. Each is optional:
// a part the window side cannot make is null, and the game goes on without
// it. The window side also makes the socket component.

#include "game/protocol/IConnectionReporter.h"
#include "board/control/AvactItem.h"
#include "lobby/TablePerson.h"
#include "platform/qevsock/IQevSock.h"

#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct CHAT_TEXT_FORMAT;

namespace protocol {
class CTableConnection;
}

namespace billiards {

class CBilliardImp;
class IDeskProvider;
class IMagicActions;
class IReviewListing;

class IShowBoard {
public:
    virtual ~IShowBoard() = default;
    virtual void Activate() = 0;
    virtual void Resize(int x, int y, int width, int height) = 0;
    // A folded panel hides its board (and whatever goes with it); an
    // unfolded one shows it again once it is active.
    virtual void SetShown(bool shown) = 0;
    // Shows the avatar `item` and the names of `person` at `loc` (0: the own
    // seat, 1: the other). Both records are read in place while the board
    // paints: they must live as long as the show board.
    virtual void SetAvactItem(int16_t loc, const TablePerson* person,
                              const board::CAvact_Adv_Item* item) = 0;
    // The windows magic actions play in beside this board; null when the
    // board comes without them.
    virtual IMagicActions* MagicActions() { return nullptr; }
    // Where a reviewed game lists its steps; null when the board has no list.
    virtual IReviewListing* ReviewListing() { return nullptr; }
};

// Whom the player picks in the person list (menu, click, keyboard, double
// click): the play table keeps him as its selected person.
class IPersonPicks {
public:
    virtual void PickPerson(uint32_t personId) = 0;

protected:
    ~IPersonPicks() = default;
};

class IPersonListPanel {
public:
    virtual ~IPersonListPanel() = default;
    virtual void Activate() = 0;
    virtual void Resize(int x, int y, int width, int height) = 0;
    // How many head icons the list has loaded: the table takes every
    // person's head picture number modulo it (0: none loaded, kept as sent).
    virtual int HeadIconCount() const { return 0; }
    // Where the panel reports picks; null stops the reports.
    virtual void SetPicks(IPersonPicks* /*picks*/) {}
};

// What the player does in the hosted chat control, as its host reports it.
class IChatListener {
public:
    // A typed line (GBK) with the format of the control's input line.
    virtual void OnTyped(const CHAT_TEXT_FORMAT& format, std::string_view text) = 0;
    // A quick phrase picked by its key (GBK).
    virtual void OnPhrase(const CHAT_TEXT_FORMAT& format, std::string_view key) = 0;

protected:
    ~IChatListener() = default;
};

// The hosted chat control as the chat sees it.
class IChatView {
public:
    virtual ~IChatView() = default;
    // Null stops the reports.
    virtual void SetListener(IChatListener* listener) = 0;
    virtual void AddLine(const CHAT_TEXT_FORMAT& format, std::string_view gbk) = 0;
    virtual void ShowView() = 0;
    virtual void MoveView(int x, int y, int width, int height) = 0;
    // The colour of the column after a skin reload.
    virtual void ApplySkin() = 0;
    // The quick phrases the control offers, by key.
    virtual void SetPhraseKeys(const std::vector<std::string>& keys) = 0;
};

// The chat takes the chat messages the connection receives (it is the
// connection's chat handler) and sends the player's lines through it.
class IChatPanel : public protocol::IMessageHandler {
public:
    // The table the lines are sent through; it outlives the chat.
    virtual void Start(CBilliardImp& table) = 0;
    virtual void Activate() = 0;
    virtual void Resize(int x, int y, int width, int height) = 0;
    // Fonts and colours of the table's skin.
    virtual void ApplyAppearance() = 0;
    // Sends one line of the player (GBK).
    virtual void SendLine(int item, int flag, const std::string& text) = 0;
};

// What the window side makes for the game manager.
class IGameComponents {
public:
    virtual ~IGameComponents() = default;
    // The socket component for a table of `seatCount` seats; never null.
    virtual std::unique_ptr<platform::IQevSock> CreateSocket(int seatCount) = 0;
    // The show board; in hand review the hand-table show board.
    virtual std::unique_ptr<IShowBoard> CreateShowBoard(bool handReview) = 0;
    virtual std::unique_ptr<IPersonListPanel> CreatePersonList() = 0;
    virtual std::unique_ptr<IChatPanel> CreateChat() = 0;
    virtual IDeskProvider& DeskProvider() = 0;
    // The player's sound switch: 1 when missing or unreadable.
    virtual int ReadSoundSetting() = 0;
    // Where the table keeps the records of the games it sees; empty: none.
    virtual QString RecordsFolder() const { return {}; }
};

} // namespace billiards
