#pragma once
// What the window side makes for the game manager: the socket component,
// the person list and the table's chat on their hosted controls, and the
// desk host. There is no show board yet: the manager goes on without one.

#include "billiards/table/ITableComponents.h"
#include "billiards/tablewnd/CTablePersonListImp.h"

#include <QPointer>
#include <memory>

namespace billiards::tablewnd {

class CChatPanel;
class CDeskHost;
class CPersonListView;
class CTableTrace;

class CTableParts final : public IGameComponents {
public:
    // Null widgets are parts the window could not make; a chat panel
    // without its control is one too (the player is told so). With a trace
    // that is on, the socket reports what arrives to it.
    // `personList` says where the person list's show elements and skin
    // values come from (its chat is `chat`).
    CTableParts(CDeskHost& desks, CPersonListView* persons, CChatPanel* chat,
                CTableTrace* trace = nullptr, CTablePersonListImp::Setup personList = {});

    std::unique_ptr<platform::IQevSock> CreateSocket(int seatCount) override;
    std::unique_ptr<IShowBoard> CreateShowBoard(bool handReview) override;
    std::unique_ptr<IPersonListPanel> CreatePersonList() override;
    std::unique_ptr<IChatPanel> CreateChat() override;
    IDeskProvider& DeskProvider() override;
    int ReadSoundSetting() override;

private:
    CDeskHost& m_Desks;
    QPointer<CPersonListView> m_pPersons;
    QPointer<CChatPanel> m_pChat;
    CTableTrace* m_pTrace;
    CTablePersonListImp::Setup m_PersonList;
};

} // namespace billiards::tablewnd
