#pragma once
// What the window side makes for the game manager: the socket component,
// the person list and the chat as plain widgets of the table window, and the
// desk host. There is no show board yet: the manager goes on without one.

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

// The chat as the manager sees it: received chat lines are shown as plain
// text in the panel. The panel has no input line yet, so the player's own
// lines (the table's version-failure notice among them) are shown, not sent.
class CChatPart final : public IChatPanel {
public:
    explicit CChatPart(CChatPanel& panel);
    bool HandleMessage(uint16_t type, std::span<const uint8_t> body) override;
    void Start(protocol::CTableConnection& connection) override;
    void Activate() override;
    void Resize(int x, int y, int width, int height) override;
    void ApplyAppearance() override;
    void SendLine(int item, int flag, const std::string& text) override;

private:
    QPointer<CChatPanel> m_pPanel;
};

class CTableParts final : public IGameComponents {
public:
    // Null widgets are parts the window could not make. With a trace that is
    // on, the socket reports what arrives to it.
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
