#pragma once
// What the window side makes for the game manager: the socket component,
// the person list, the table's chat on the hosted chat control, and the desk
// host. There is no show board yet: the manager goes on without one.

#include "billiards/table/ITableComponents.h"

#include <QPointer>
#include <memory>

namespace billiards::tablewnd {

class CChatPanel;
class CDeskHost;
class CPersonListView;
class CTableTrace;

// The person list as the manager sees it: the widget placed where asked.
class CPersonListPart final : public IPersonListPanel {
public:
    explicit CPersonListPart(CPersonListView& view);
    void Activate() override;
    void Resize(int x, int y, int width, int height) override;

private:
    QPointer<CPersonListView> m_pView;
};

class CTableParts final : public IGameComponents {
public:
    // Null widgets are parts the window could not make; a chat panel
    // without its control is one too (the player is told so). With a trace
    // that is on, the socket reports what arrives to it.
    CTableParts(CDeskHost& desks, CPersonListView* persons, CChatPanel* chat,
                CTableTrace* trace = nullptr);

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
};

} // namespace billiards::tablewnd
