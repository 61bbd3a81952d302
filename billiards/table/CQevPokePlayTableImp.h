#pragma once
// The generic play table: the connection to the game server, the dispatch of
// the table messages. It hands the persons at the table (CTablePersons),
// their seats (CSeatMap), the game's end (CTableEnd), the exit negotiation
// (CTableExit) and the avatars and magic actions (CTableMagic) each to its
// own part. It knows nothing of pool; CBilliardImp adds the desk.
//
// The connection keeps the flags the two share (ended, interrupted,
// reconnecting, in game, the exit-request counter) and runs the timers; the
// table takes the table group of the received messages and, through its
// derived class, the billiards group.

#include "billiards/app/CTableSettings.h"
#include "billiards/table/CSeatMap.h"
#include "billiards/table/CTableEnd.h"
#include "billiards/table/CTableExit.h"
#include "billiards/table/CTableMagic.h"
#include "billiards/table/CTablePersons.h"
#include "billiards/table/ITableUi.h"
#include "game/protocol/CTableConnection.h"
#include "billiards/table/IChatPanel.h"
#include "billiards/table/IShowBoard.h"
#include "game/protocol/TableMessages.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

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

class CQevPokePlayTableImp {
public:
    static constexpr int kLoc_None = protocol::Loc::kNoneValue;
    static constexpr int kExitAnswerMs = 4000;
    static constexpr int kRefusedMs = 4000;
    static constexpr int kConsentMs = 8000;

    CQevPokePlayTableImp(CTableSettings& settings, ITableUi& ui);
    virtual ~CQevPokePlayTableImp();
    CQevPokePlayTableImp(const CQevPokePlayTableImp&) = delete;
    CQevPokePlayTableImp& operator=(const CQevPokePlayTableImp&) = delete;

    // ---- connection ---------------------------------------------------------
    // Makes the connection on `socket` (which must outlive the table or be
    // handed over again), advises it and gives it the hall's settings, the
    // login and the message handlers. `chat` takes the chat group (may be null).
    void SetSocket(platform::IQevSock& socket, IChatPanel* chat);
    // Nothing in review mode or without a socket.
    void Connect();
    protocol::CTableConnection* Connection() const { return m_pConnection.get(); }
    // Sends a message when there is a connection; whether it went out.
    template <class M> bool Send(const M& m) { return m_pConnection && m_pConnection->Send(m); }

    // ---- program-wide values ------------------------------------------------
    CTableSettings& Settings() const { return m_settings; }
    ITableUi& Ui() const { return m_ui; }
    bool IsReview() const { return m_settings.m_bReviewMode != 0; }
    bool IsDoubleDesk() const { return m_settings.m_bDoubleMode != 0; }
    int16_t SeatCount() const { return m_settings.m_nSeatNum; }
    IChatPanel* Chat() const { return m_pChat; }

    // ---- flags --------------------------------------------------------------
    bool IsEnded() const;
    bool IsInterrupted() const;
    bool IsInGame() const;
    // Whether the first hand has started: chat lines then go out keyed.
    bool HandStarted() const { return HasStartedHand(); }
    // Asking the others to let us leave is offered now.
    bool CanRequestExit() const;
    bool IsSoundOn() const { return m_bSoundOn; }
    void SetSoundOn(bool on) { m_bSoundOn = on; }
    // The colours the table's dialogs take from the window's skin.
    void SetDialogColours(const TableDialogColours& colours) { m_DialogColours = colours; }
    const TableDialogColours& DialogColours() const { return m_DialogColours; }
    // Plays the named sound while sound is on.
    void Sound(const std::string& name);

    // ---- the parts ------------------------------------------------------------
    CTablePersons& TablePersons() { return m_persons; }
    CTableExit& Exit() { return m_exit; }
    CTableMagic& Magic() { return m_magic; }

    // ---- persons, seats and locs --------------------------------------------
    // The own seat (for a watcher, the watched seat); 0 without an own person.
    protocol::Seat MySeatNo() const;
    // The seats as the persons at the table take them now.
    CSeatMap Seats() const;
    // The loc-th seat after the own seat with a player in it; None when none.
    // A loc outside the table shows "GetSeatNoFromLoc: 无效loc:%d".
    protocol::Seat GetSeatNoFromLoc(protocol::Loc loc) const;

    // ---- table messages -----------------------------------------------------
    // The table group: returns whether it took the message.
    bool HandleTableMessage(uint16_t type, std::span<const uint8_t> body);

    // ---- leaving ------------------------------------------------------------
    // Close the socket, stop 205 and 201, close the main window.
    virtual void LeaveTable();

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
    // The parts reach the hooks and the end of the table.
    friend class CTableEnd;
    friend class CTableExit;
    friend class CTableMagic;
    friend class CTablePersons;
    class CHandler;
    class CReporter;
    void HeardEnd();

    CTableSettings& m_settings;
    ITableUi& m_ui;
    CTablePersons m_persons;
    CTableExit m_exit;
    CTableMagic m_magic;
    CTableEnd m_end;
    std::unique_ptr<CHandler> m_pTableHandler;
    std::unique_ptr<CHandler> m_pBilliardsHandler;
    std::unique_ptr<CReporter> m_pReporter;
    std::unique_ptr<protocol::CTableConnection> m_pConnection;
    platform::IQevSock* m_pSocket = nullptr;
    IChatPanel* m_pChat = nullptr;
    protocol::CConnectionState m_offlineState; // the flags while there is no connection
    bool m_bSoundOn = true;
    TableDialogColours m_DialogColours;
    bool m_bEndHeard = false;
};

} // namespace billiards
