#pragma once
// The object through which the table window builds and drives everything on
// a table: the socket component, the show board, the person list, the chat
// and the play table, made in that order. Parts the window side cannot make
// are left out and the game goes on. In hand review there is no connection,
// no chat and no timers: the play table shows the recorded game named by
// the review file name, listing its steps on the review board.

#include "billiards/app/CTableSettings.h"
#include "billiards/table/CBilliardImp.h"
#include "billiards/table/IGameComponents.h"
#include "billiards/table/ITableUi.h"

#include <memory>

namespace billiards {

class CGameManager {
public:
    // All three must outlive the manager.
    CGameManager(CTableSettings& settings, ITableUi& ui, IGameComponents& components);
    // Releases table, show board, chat and person list; closes the socket last.
    ~CGameManager();
    CGameManager(const CGameManager&) = delete;
    CGameManager& operator=(const CGameManager&) = delete;

    // The whole set-up in the table window's order: new play table (with the
    // application's desk size and colour), socket, show board, person list,
    // chat, play table (with the sound setting handed to the desk), activate.
    // False when the play table could not be created.
    bool Create(const TableDefaults& defaults = {});

    void ResizePlayTable(int x, int y, int width, int height);
    void ResizeShowBoard(int x, int y, int width, int height);
    void ResizePersonList(int x, int y, int width, int height);
    void ResizeChat(int x, int y, int width, int height);
    void ApplyChatAppearance();

    CBilliardImp* PlayTable() const { return m_pTable.get(); }
    platform::IQevSock* Socket() const { return m_pSocket.get(); }
    IShowBoard* ShowBoard() const { return m_pShowBoard.get(); }
    IPersonListPanel* PersonList() const { return m_pPersonList.get(); }
    IChatPanel* ChatPanel() const { return m_pChat.get(); }
    // The sound switch read at table creation.
    int SoundSetting() const { return m_nSoundSetting; }

private:
    void NewPlayTable(const TableDefaults& defaults);
    void CreateSocket();
    void CreateShowBoard();
    void CreatePersonList();
    void CreateChat();
    bool CreatePlayTable();
    void Activate();

    CTableSettings& m_settings;
    ITableUi& m_ui;
    IGameComponents& m_components;
    int m_nSoundSetting = 1;
    // Declared first so that it goes last.
    std::unique_ptr<platform::IQevSock> m_pSocket;
    std::unique_ptr<CBilliardImp> m_pTable;
    std::unique_ptr<IShowBoard> m_pShowBoard;
    std::unique_ptr<IChatPanel> m_pChat;
    std::unique_ptr<IPersonListPanel> m_pPersonList;
};

} // namespace billiards
