#pragma once
// The generic play table: the connection to the game server, the seats and
// their local view (locs), the persons at the table, the table messages
// (arrivals, departures, disconnections, exit negotiation, game-end reasons,
// referees, magic actions, play-time notices) and the table's dialogs. It
// knows nothing of pool; CBilliardImp adds the desk.
//
// The connection keeps the flags the two share (ended, interrupted,
// reconnecting, in game, the exit-request counter) and runs the timers; the
// table takes the table group of the received messages and, through its
// derived class, the billiards group.

#include "billiards/app/CTableSettings.h"
#include "billiards/avatar/CAction_Manager.h"
#include "billiards/avatar/CAvact_Manager.h"
#include "billiards/table/IChatPanel.h"
#include "billiards/table/IPersonPicks.h"
#include "billiards/table/IShowBoard.h"
#include "billiards/table/ITableExtras.h"
#include "billiards/table/ITableUi.h"
#include "game/protocol/CTableConnection.h"
#include "game/protocol/PersonMessages.h"
#include "game/protocol/TableMessages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace billiards {

class IChatPanel;
class IShowBoard;

// Windows colour values (0x00BBGGRR) of the table's dialogs.
struct TableDialogColours {
    int32_t back = 0;
    int32_t frame = 0;
    int32_t text = 0;
    int32_t checkBack = 0; // the sound check box
    int32_t checkText = 0;
};

class CQevPokePlayTableImp : public IMagicActionTable, public IPersonPicks {
public:
    static constexpr int kLoc_None = -1;
    static constexpr int kExitAnswerMs = 4000;
    static constexpr int kRefusedMs = 4000;
    static constexpr int kConsentMs = 8000;

    CQevPokePlayTableImp(CTableSettings& settings, ITableUi& ui);
    ~CQevPokePlayTableImp() override;
    CQevPokePlayTableImp(const CQevPokePlayTableImp&) = delete;
    CQevPokePlayTableImp& operator=(const CQevPokePlayTableImp&) = delete;

    // ---- connection ---------------------------------------------------------
    // Makes the connection on `socket` (which must outlive the table or be
    // handed over again), advises it and gives it the hall's settings, the
    // login and the message handlers. `chat` takes the chat group (may be null).
    void SetSocket(platform::IQevSock& socket, IChatPanel* chat);
    // Nothing in review mode or without a socket.
    void Connect();
    void Reconnect() { Connect(); }
    protocol::CTableConnection* Connection() const { return m_pConnection.get(); }
    // Sends a message when there is a connection; whether it went out.
    template <class M> bool Send(const M& m) { return m_pConnection && m_pConnection->Send(m); }

    // ---- program-wide values ------------------------------------------------
    CTableSettings& Settings() const { return m_settings; }
    ITableUi& Ui() const { return m_ui; }
    bool IsReview() const { return m_settings.m_bReviewMode != 0; }
    bool IsDoubleDesk() const { return m_settings.m_bDoubleMode != 0; }
    int16_t SeatCount() const { return m_settings.m_nSeatNum; }
    void SetShowBoard(IShowBoard* board) { m_pShowBoard = board; }
    // The windows actions play in and the dialogs that send them; they get
    // the table in return.
    void SetMagicActions(IMagicActions* actions);
    void SetChat(IChatPanel* chat) { m_pChat = chat; }
    IChatPanel* Chat() const { return m_pChat; }

    // ---- flags --------------------------------------------------------------
    bool IsEnded() const;
    bool IsInterrupted() const;
    bool IsInGame() const;
    // Whether the first hand has started: chat lines then go out keyed.
    bool HandStarted() const { return HasStartedHand(); }
    // The player chose to leave (the exit decision closes the table).
    bool IsLeaving() const { return m_bLeaving; }
    // Asking the others to let us leave is offered now.
    bool CanRequestExit() const;
    bool IsSoundOn() const { return m_bSoundOn; }
    void SetSoundOn(bool on) { m_bSoundOn = on; }
    // The number of head icons loaded; every person received gets his head
    // picture number modulo it, so that it names a loaded icon.
    void SetHeadIconCount(int count) { m_nHeadIconCount = std::max(count, 0); }
    int HeadIconCount() const { return m_nHeadIconCount; }
    // The colours the table's dialogs take from the window's skin.
    void SetDialogColours(const TableDialogColours& colours) { m_DialogColours = colours; }
    const TableDialogColours& DialogColours() const { return m_DialogColours; }
    // Plays the named sound while sound is on.
    void Sound(const std::string& name);

    // ---- persons, seats and locs --------------------------------------------
    TablePerson* Me() const { return m_settings.m_Me; }
    // The own seat (for a watcher, the watched seat); 0 without an own person.
    int16_t MySeatNo() const;
    TablePerson* PersonById(uint32_t id) const;
    TablePerson* PlayerAtSeat(int16_t seat, int16_t state) const;
    // The desk is compared only with two desks per table outside review.
    TablePerson* PersonAt(int16_t desk, int16_t seat, int16_t state) const;

    // 0 for the own seat; else the number of occupied seats (any state)
    // walked after the own seat up to `seat`.
    int16_t GetLocFromSeatNo(int16_t seat) const;
    // The loc-th seat after the own seat with a player in it; −1 when none.
    // A loc outside the table shows "GetSeatNoFromLoc: 无效loc:%d".
    int16_t GetSeatNoFromLoc(int16_t loc) const;
    // Two hall desks 2n and 2n + 1 form one server desk n with twice the seats.
    int16_t ServerDeskOf(int16_t desk, int16_t seat) const;
    int16_t ServerSeatOf(int16_t desk, int16_t seat) const;
    int16_t LocalSeatOf(int16_t desk, int16_t seat) const;
    // The own seat as the server numbers it.
    uint16_t MyServerSeat() const;

    // ---- table messages -----------------------------------------------------
    // The table group: returns whether it took the message.
    bool HandleTableMessage(uint16_t type, std::span<const uint8_t> body);

    // Mode 0: the game ends with "由于网络故障,游戏结束"; mode 2: interrupted.
    void NetworkFailureState(int16_t mode);
    void PersonOffline(uint32_t personId);
    void GameEnd(int32_t personId, int16_t reason);
    void ExitRequestReceived(uint32_t personId);

    // ---- leaving ------------------------------------------------------------
    // Asks the others (3031), at most twice per table; out of game it is an
    // exit without force.
    void RequestExit();
    // In game: 3026 with the force flag. Otherwise 3027.
    void ExitGame(bool force);
    // A seated player whose game has not started: 3005.
    void LeaveSeat();
    // Close the socket, stop 205 and 201, close the main window.
    virtual void LeaveTable();
    // The exit decision of the frame's close and of the exit command: true
    // when the table may close now. Shows the exit dialog when a game runs.
    bool DecideExit(bool appClosing);
    // The exit command (the table window's exit spot, the application's
    // exit): the same decision without the application's closing flag; when
    // it lets the table go, the main window is asked to close, and its close
    // runs the decision again, which then closes at once.
    void ExitCommand();

    // ---- avatars and magic actions -----------------------------------------
    // Reads both catalogues from the hall folder of the game file (init-table).
    void InitCatalogues();
    const avatar::CAction_Manager& Actions() const { return m_Actions; }
    const avatar::CAvact_Manager& Avatars() const { return m_Avatars; }
    // Hands every person's avatar item to the show board, at the loc of his
    // seat.
    void DistributeAvatars();
    // Sends a magic action (3040), only once the game has started. The text
    // is GBK; `targetId` −1 is everybody.
    void SendMagicAction(int32_t targetId, int16_t value, const avatar::CActionItem& action,
                         const std::string& text) override;
    // Plays an arriving action where its sender and target decide.
    void ShowMagicAction(uint32_t senderId, int32_t targetId, const avatar::CActionItem& action,
                         const std::string& text);
    // The player's own preview: over the own seat, unless the receiver
    // picked has left the table meanwhile.
    void PreviewMagicAction(int32_t targetId, const avatar::CActionItem& action,
                            const std::string& text) override;
    const std::vector<std::unique_ptr<avatar::CActionItem>>& ActionList() const override {
        return m_Actions.Items();
    }
    std::vector<const TablePerson*> Persons() const override { return personPointers(); }
    // The selected person is kept by id and looked up when asked, so one who
    // has left the table is never handed out.
    void PickPerson(uint32_t personId) override { m_nPickedPerson = personId; }
    const TablePerson* LastPickedPerson() const override;
    void PlayMagicAt(int loc, const avatar::CActionItem& action, const std::string& text);

    // The text of a game-end reason with the user name and nickname.
    static std::string ReasonText(int16_t reason, const std::string& userName,
                                  const std::string& nickname);

protected:
    // The billiards group; the base takes none.
    virtual bool HandleBilliardsMessage(uint16_t, std::span<const uint8_t>) { return false; }
    // Whether the first hand has started (the exit decision asks).
    virtual bool HasStartedHand() const { return false; }
    // Whether a game runs (the exit decision asks).
    virtual bool IsGameRunning() const { return IsInGame(); }
    // Whether the game-started flag is on (magic actions need it).
    virtual bool IsGameStarted() const { return false; }
    // SetPersonInfo for a loc; the base has no desk.
    virtual void PersonInfo(int16_t /*loc*/) {}
    void PersonInfoForEveryLoc();

    void SetEnded();
    void SetInterrupted(bool on);
    // Called once when the table ends, by its own messages or by the
    // connection giving up: nothing more is played on it.
    virtual void OnEnded() {}

private:
    class CHandler;
    class CReporter;
    void heardEnd();
    void onPersonState(const protocol::CPerson_State_Server& m);
    void onPersonLeave(uint32_t personId);
    void onGameAbort(const protocol::CGame_Abort_Server& m);
    void onPersonList(const protocol::CPerson_List_Server& m);
    void onWatcherArrive(const protocol::CWatcher_Arrive_Server& m);
    void onConnectionSetUp();
    void onAvatarList(const protocol::CAvatar_List_Server& m);
    void onMagicAction(const protocol::CMagic_Action& m);
    void setAvatar(int16_t seat, const board::CAvact_Adv_Item& item);
    std::vector<const TablePerson*> personPointers() const;
    void onRefereeList(const protocol::CReferee_List_Server& m);
    void onRefereeArrive(const protocol::CReferee_Arrive_Server& m);
    void onRefereeLeave(uint32_t refereeId);
    void onPlayTime(const protocol::CPlay_Time_Server& m);
    void onMagicFailed(const protocol::CMagic_Action_Failed_Server& m);
    void answerExitRequest(uint32_t askerId, bool agreed);
    // Leaves at once when no game runs or the own person only watches;
    // false when a running game needs the exit dialog.
    bool LeaveWithoutAsking();
    void endWith(const std::string& text);
    TablePerson* upsert(const TablePerson& p);
    bool isMe(uint32_t personId) const;
    std::string watcherText(const TablePerson& p, const char* format) const;

    CTableSettings& m_settings;
    ITableUi& m_ui;
    std::unique_ptr<CHandler> m_pTableHandler;
    std::unique_ptr<CHandler> m_pBilliardsHandler;
    std::unique_ptr<CReporter> m_pReporter;
    std::unique_ptr<protocol::CTableConnection> m_pConnection;
    platform::IQevSock* m_pSocket = nullptr;
    avatar::CAction_Manager m_Actions;
    avatar::CAvact_Manager m_Avatars;
    // The board reads the names from these copies while it paints, so a
    // person leaving the list never leaves it a dangling record.
    std::array<TablePerson, 2> m_BoardPersons{};
    std::optional<uint32_t> m_nPickedPerson;
    IShowBoard* m_pShowBoard = nullptr;
    IMagicActions* m_pMagic = nullptr;
    IChatPanel* m_pChat = nullptr;
    protocol::CConnectionState m_offlineState; // the flags while there is no connection
    bool m_bSoundOn = true;
    int m_nHeadIconCount = 0;
    TableDialogColours m_DialogColours;
    bool m_bLeaving = false;
    bool m_bEndHeard = false;
};

} // namespace billiards
