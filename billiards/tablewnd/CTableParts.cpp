#include "billiards/tablewnd/CTableParts.h"

#include "billiards/app/CPlaytableApp.h"
#include "billiards/protocol/ChatLine.h"
#include "billiards/protocol/MessageTable.h"
#include "billiards/showboard/CMjShowBoardImp.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "billiards/tablewnd/CTracingSocket.h"
#include "platform/qevsock/CQevSock.h"
#include "platform/settings/UserSettings.h"

namespace billiards::tablewnd {

CPersonListPart::CPersonListPart(CPersonListView& view) : m_pView(&view) {}

void CPersonListPart::Activate() {
    if (m_pView)
        m_pView->show();
}

void CPersonListPart::Resize(int x, int y, int width, int height) {
    if (m_pView)
        m_pView->setGeometry(x, y, width, height);
}

CChatPart::CChatPart(CChatPanel& panel) : m_pPanel(&panel) {}

bool CChatPart::HandleMessage(uint16_t type, std::span<const uint8_t> body) {
    if (type != protocol::msg::Chat_Line && type != protocol::msg::Chat_Line_Plain &&
        type != protocol::msg::Chat_Line_Server)
        return false;
    protocol::CChat_Line line;
    if (!line.Parse(body))
        return true; // a broken line is dropped, the next header still comes
    if (m_pPanel) {
        CHAT_TEXT_FORMAT format = defaultChatTextFormat();
        format.m_nPersonId = line.m_nPersonId;
        format.m_nColor = line.m_nColor;
        m_pPanel->AddLine(format, line.m_sText);
    }
    return true;
}

void CChatPart::Start(protocol::CTableConnection&) {}

void CChatPart::Activate() {
    if (m_pPanel)
        m_pPanel->show();
}

void CChatPart::Resize(int x, int y, int width, int height) {
    if (m_pPanel)
        m_pPanel->setGeometry(x, y, width, height);
}

void CChatPart::ApplyAppearance() {}

void CChatPart::SendLine(int, int, const std::string& text) {
    if (m_pPanel)
        m_pPanel->AddSystemLine(text);
}

CTableParts::CTableParts(CDeskHost& desks, CPersonListView* persons, CChatPanel* chat,
                         CTableTrace* trace)
    : m_Desks(desks), m_pPersons(persons), m_pChat(chat), m_pTrace(trace) {}

std::unique_ptr<platform::IQevSock> CTableParts::CreateSocket(int) {
    auto socket = std::make_unique<platform::CQevSock>();
    if (m_pTrace && m_pTrace->IsOn())
        return std::make_unique<CTracingSocket>(std::move(socket), *m_pTrace);
    return socket;
}

std::unique_ptr<IShowBoard> CTableParts::CreateShowBoard(bool handReview) {
    // A reviewed hand has nobody's avatar to show.
    if (handReview)
        return nullptr;
    const CPlaytableApp& app = theApp();
    return showboard::CMjShowBoardImp::Create(
        m_Desks.parentWidget(), &m_Desks,
        showboard::boardImageFolder(app.GameDirectory(), app.ProgramDirectory()));
}

std::unique_ptr<IPersonListPanel> CTableParts::CreatePersonList() {
    if (!m_pPersons)
        return nullptr;
    return std::make_unique<CPersonListPart>(*m_pPersons);
}

std::unique_ptr<IChatPanel> CTableParts::CreateChat() {
    if (!m_pChat)
        return nullptr;
    return std::make_unique<CChatPart>(*m_pChat);
}

IDeskProvider& CTableParts::DeskProvider() {
    return m_Desks;
}

int CTableParts::ReadSoundSetting() {
    return platform::readSoundSetting();
}

} // namespace billiards::tablewnd
