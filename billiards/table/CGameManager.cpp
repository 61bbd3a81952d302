/*
 * Builds a table's components through IGameComponents, wires them into the CBilliardImp play table
 * and takes them down again in the reverse direction. Create runs fixed steps: the play table
 * object, the socket, the show board, the person list, the chat, then CreatePlayTable. That last
 * step hands the others to the table, so it has to run after them. Socket, show board, person list
 * and chat may each be null, and every use of them checks. Review mode skips the chat, the records
 * folder and the connection, and loads the review instead.
 */
#include "billiards/table/CGameManager.h"

#include "billiards/table/CReviewPlayer.h"
#include "billiards/table/IDeskProvider.h"

namespace billiards {

CGameManager::CGameManager(CTableSettings& settings, ITableUi& ui, IGameComponents& components)
    : m_settings(settings), m_ui(ui), m_components(components) {}

CGameManager::~CGameManager() {
    // The parts first, then the table (which lets go of the socket), and the
    // socket component last, closed.
    if (m_pTable) {
        // The table holds raw pointers into the show board, so they are cleared before the show
        // board is released below.
        m_pTable->Magic().SetShowBoard(nullptr);
        m_pTable->Magic().SetMagicActions(nullptr);
    }
    // The person list's picks point at the table's Magic, so they are cleared before either object
    // is released.
    if (m_pPersonList)
        m_pPersonList->SetPicks(nullptr);
    m_pShowBoard.reset();
    m_pChat.reset();
    m_pPersonList.reset();
    m_pTable.reset();
    if (m_pSocket)
        m_pSocket->Close();
    m_pSocket.reset();
}

bool CGameManager::Create(const TableDefaults& defaults) {
    NewPlayTable(defaults);
    CreateSocket();
    CreateShowBoard();
    CreatePersonList();
    CreateChat();
    // CreatePlayTable reads m_nSoundSetting, so the check below sees the value just read rather
    // than the default 1.
    const bool created = CreatePlayTable();
    if (created && m_pTable->Desk())
        m_pTable->Desk()->SetSound(int16_t(m_nSoundSetting != 0 ? 1 : 0));
    // Runs even when the play table failed, so whatever parts were made are still activated.
    Activate();
    return created;
}

void CGameManager::NewPlayTable(const TableDefaults& defaults) {
    m_pTable = std::make_unique<CBilliardImp>(m_settings, m_ui, m_components.DeskProvider());
    m_pTable->SetTableDefaults(defaults);
}

void CGameManager::CreateSocket() {
    m_pSocket = m_components.CreateSocket(m_settings.m_nSeatNum);
}

void CGameManager::CreateShowBoard() {
    m_pShowBoard = m_components.CreateShowBoard(m_settings.m_bReviewMode != 0);
}

void CGameManager::CreatePersonList() {
    m_pPersonList = m_components.CreatePersonList();
}

void CGameManager::CreateChat() {
    // A reviewed hand has nobody to talk to.
    if (m_settings.m_bReviewMode != 0)
        return;
    m_pChat = m_components.CreateChat();
}

bool CGameManager::CreatePlayTable() {
    if (!m_pTable->Create())
        return false;
    // Without a person list the table is told there are 0 head icons.
    m_pTable->TablePersons().SetHeadIconCount(m_pPersonList ? m_pPersonList->HeadIconCount() : 0);
    m_pTable->Magic().SetShowBoard(m_pShowBoard.get());
    // The magic actions come from the show board, so a missing board leaves them null.
    m_pTable->Magic().SetMagicActions(m_pShowBoard ? m_pShowBoard->MagicActions() : nullptr);
    if (m_pPersonList)
        m_pPersonList->SetPicks(&m_pTable->Magic());
    if (m_settings.m_bReviewMode == 0)
        m_pTable->SetRecordsFolder(m_components.RecordsFolder());
    // SetSocket must come before Connect, since Connect does nothing while the table has no
    // connection. The chat is started before the connection is opened.
    if (m_settings.m_bReviewMode == 0 && m_pSocket) {
        m_pTable->SetSocket(*m_pSocket, m_pChat.get());
        if (m_pChat && m_pTable->Connection())
            m_pChat->Start(*m_pTable);
        m_pTable->Connect();
    }
    // The review listing is only attached when loading the review succeeds and a show board
    // exists.
    if (m_settings.m_bReviewMode != 0 && m_pTable->LoadReview() && m_pShowBoard)
        m_pTable->Review()->SetListing(m_pShowBoard->ReviewListing());
    m_nSoundSetting = m_components.ReadSoundSetting();
    m_pTable->SetSoundOn(m_nSoundSetting != 0);
    return true;
}

void CGameManager::Activate() {
    if (m_pShowBoard)
        m_pShowBoard->Activate();
    if (m_pChat)
        m_pChat->Activate();
    if (m_pPersonList)
        m_pPersonList->Activate();
}

void CGameManager::ResizePlayTable(int x, int y, int width, int height) {
    if (m_pTable)
        m_pTable->Resize(x, y, width, height);
}

void CGameManager::ResizeShowBoard(int x, int y, int width, int height) {
    if (m_pShowBoard)
        m_pShowBoard->Resize(x, y, width, height);
}

void CGameManager::ResizePersonList(int x, int y, int width, int height) {
    if (m_pPersonList)
        m_pPersonList->Resize(x, y, width, height);
}

void CGameManager::ResizeChat(int x, int y, int width, int height) {
    if (m_pChat)
        m_pChat->Resize(x, y, width, height);
}

void CGameManager::ApplyChatAppearance() {
    if (m_pChat)
        m_pChat->ApplyAppearance();
}

} // namespace billiards
