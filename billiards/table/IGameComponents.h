#pragma once
// The hosted parts of a table besides the desk, as the game manager sees
// them: the show board, the person-list panel and the chat. Each is optional:
// a part the window side cannot make is null, and the game goes on without
// it. The window side also makes the socket component.

#include "billiards/table/IChatPanel.h"
#include "billiards/table/IPersonListPanel.h"
#include "billiards/table/IShowBoard.h"
#include "platform/qevsock/IQevSock.h"

#include <QString>
#include <memory>

namespace billiards {

class IDeskProvider;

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
