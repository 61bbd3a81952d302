/*
 * Builds the table's parts from the widgets, trace and resources handed to it: sockets, show
 * boards, the person list and the chat panel. It also gives access to the desk provider, the sound
 * setting and the records folder. While the trace is on, sockets and the regular show board are
 * wrapped in tracing objects that write to the shared trace. The person list and chat give null
 * without their widget, and show a message and give null when the widget has no control.
 */
#include "billiards/tablewnd/CTableParts.h"

#include "billiards/app/CPlaytableApp.h"
#include "billiards/recordstore/RecordStore.h"
#include "billiards/showboard/CMjShowBoardImp.h"
#include "billiards/table/CChatWrapper.h"
#include "billiards/table/TableTexts.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CHandTableShowBoardImp.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "billiards/tablewnd/CTracingShowBoard.h"
#include "billiards/tablewnd/CTracingSocket.h"
#include "components/chat/CPhraseTable.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/qevsock/CQevSock.h"
#include "platform/resources/CResourcePack.h"
#include "platform/settings/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace billiards::tablewnd {

CTableParts::CTableParts(CDeskHost& desks, CPersonListView* persons, CChatPanel* chat,
                         CTableTrace* trace, CTablePersonListImp::Setup personList,
                         platform::CComponentRegistry* registry)
    : m_Desks(desks), m_pPersons(persons), m_pChat(chat), m_pTrace(trace), m_PersonList(personList),
      m_pRegistry(registry) {
    // The setup's chat pointer is always replaced by the chat panel passed here.
    m_PersonList.chat = chat;
}

// The int argument is not used, and the trace is checked only when the socket is made.
std::unique_ptr<platform::IQevSock> CTableParts::CreateSocket(int) {
    auto socket = std::make_unique<platform::CQevSock>();
    // A socket made while the trace is off stays untraced, even if the trace is turned on later.
    if (m_pTrace && m_pTrace->IsOn())
        return std::make_unique<CTracingSocket>(std::move(socket), *m_pTrace);
    return socket;
}

std::unique_ptr<IShowBoard> CTableParts::CreateShowBoard(bool handReview) {
    // The hand review board needs the component registry, gives null without one, and is never
    // wrapped for tracing.
    if (handReview)
        return m_pRegistry ? CHandTableShowBoardImp::Create(*m_pRegistry, m_Desks.parentWidget())
                           : nullptr;
    const CPlaytableApp& app = theApp();
    // The board is a child of the desk host's parent widget and also gets the desk host. Its
    // images come from a folder chosen from the game and program directories.
    std::unique_ptr<IShowBoard> board = showboard::CMjShowBoardImp::Create(
        m_Desks.parentWidget(), &m_Desks,
        showboard::boardImageFolder(app.GameDirectory(), app.ProgramDirectory()));
    // Only a board that was actually created is wrapped.
    if (board && m_pTrace && m_pTrace->IsOn())
        return std::make_unique<CTracingShowBoard>(std::move(board), *m_pTrace);
    return board;
}

std::unique_ptr<IPersonListPanel> CTableParts::CreatePersonList() {
    if (!m_pPersons)
        return nullptr;
    // Without its control the widget is of no use, so the user is told and no person list is made.
    if (!m_pPersons->HasControl()) {
        platform::MessageBoxGbk(m_pPersons->parentWidget(), texts::PersonListCreateFailed());
        return nullptr;
    }
    return std::make_unique<CTablePersonListImp>(*m_pPersons, m_PersonList);
}

std::unique_ptr<IChatPanel> CTableParts::CreateChat() {
    if (!m_pChat)
        return nullptr;
    if (!m_pChat->HasControl()) {
        platform::MessageBoxGbk(m_pChat->parentWidget(), texts::ChatCreateFailed());
        return nullptr;
    }
    // The column colours are read from the skin only when it is loaded; otherwise the panel keeps
    // its own.
    if (const platform::CResourcePack* skin = m_PersonList.skin; skin && skin->IsLoaded())
        m_pChat->SetColumnColours(
            skin->LoadNumber(kChatColourValue, CTablePersonListImp::kSkinValueBuffer),
            skin->LoadNumber(kColumnColourValue, CTablePersonListImp::kSkinValueBuffer));
    auto chat = std::make_unique<CChatWrapper>(*m_pChat);
    // The quick phrases lie beside the picture pack; without them the chat
    // offers none.
    if (m_PersonList.pictures && m_PersonList.pictures->IsLoaded()) {
        // The phrase file is looked for in the same folder as the picture pack's file.
        const QString phrases = QFileInfo(m_PersonList.pictures->FilePath())
                                    .dir()
                                    .filePath(QLatin1String(components::chat::kPhraseFileName));
        // The path is put into the local file-name encoding because LoadPhrases takes a
        // std::string.
        chat->LoadPhrases(QFile::encodeName(phrases).toStdString());
    }
    return chat;
}

// The desk host serves as the desk provider.
IDeskProvider& CTableParts::DeskProvider() {
    return m_Desks;
}

int CTableParts::ReadSoundSetting() {
    return platform::readSoundSetting();
}

QString CTableParts::RecordsFolder() const {
    return records::RecordsFolder();
}

} // namespace billiards::tablewnd
