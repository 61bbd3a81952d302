#pragma once
// What the window side makes for the game manager: the socket component,
// the person list and the table's chat on their hosted controls, and the
// desk host; in hand review the review board. The avatar board is not made
// here: outside review the manager goes on without a show board.

#include "billiards/table/IGameComponents.h"
#include "billiards/tablewnd/CTablePersonListImp.h"

#include <QPointer>
#include <memory>

namespace platform {
class CComponentRegistry;
}

namespace billiards::tablewnd {

class CChatPanel;
class CDeskHost;
class CPersonListView;
class CTableTrace;

class CTableParts final : public IGameComponents {
public:
    // The skin's values for the chat's face: at table start, after a reload.
    static constexpr int kChatColourValue = 106;
    static constexpr int kColumnColourValue = 102;

    // Null widgets are parts the window could not make; a panel whose
    // control could not be made counts as one (the player is told so). With
    // a trace that is on, the socket reports what arrives to it.
    // `personList` names the packs the person list and the chat read their
    // show elements, skin values and phrases from; the review board is made
    // through `registry` (none without one).
    CTableParts(CDeskHost& desks, CPersonListView* persons, CChatPanel* chat,
                CTableTrace* trace = nullptr, CTablePersonListImp::Setup personList = {},
                platform::CComponentRegistry* registry = nullptr);

    std::unique_ptr<platform::IQevSock> CreateSocket(int seatCount) override;
    std::unique_ptr<IShowBoard> CreateShowBoard(bool handReview) override;
    std::unique_ptr<IPersonListPanel> CreatePersonList() override;
    std::unique_ptr<IChatPanel> CreateChat() override;
    IDeskProvider& DeskProvider() override;
    int ReadSoundSetting() override;
    // The user's records folder.
    QString RecordsFolder() const override;

private:
    CDeskHost& m_Desks;
    QPointer<CPersonListView> m_pPersons;
    QPointer<CChatPanel> m_pChat;
    CTableTrace* m_pTrace;
    CTablePersonListImp::Setup m_PersonList;
    platform::CComponentRegistry* m_pRegistry;
};

} // namespace billiards::tablewnd
