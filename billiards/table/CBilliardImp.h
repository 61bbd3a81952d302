#pragma once
// The billiards play table: the play-table base with the desk. Its relay
// turns every desk event into a billiards message, and every billiards
// message from the server becomes desk calls; it keeps the per-game flags,
// the score list and the desk's place in the table window, and rebuilds the
// desk after a reconnect through CBilliardRecovery.

#include "billiards/table/CBilliardRecovery.h"
#include "billiards/table/CDeskEventRelay.h"
#include "billiards/table/CQevPokePlayTableImp.h"
#include "billiards/table/IDeskProvider.h"
#include "game/gamerecord/GameRecord.h"
#include "game/protocol/BilliardsMessages.h"

#include <QString>
#include <array>
#include <memory>

namespace billiards {

class CGameRecorder;
class CReviewPlayer;
using desk::CScoreListItem;

// The desk's size and background colour, which the application chooses.
struct TableDefaults {
    int16_t width = 624;
    int16_t height = 468;
    int32_t bkcolor = 0;
};

class CBilliardImp : public CQevPokePlayTableImp {
public:
    static constexpr int kConnectingMs = 90000;
    static constexpr int kChatBannedMs = 4000;
    static constexpr uint16_t kChatBanBit = 0x8000;
    static constexpr int kSmallWindowTop = 32; // where a desk that does not fit is placed

    CBilliardImp(CTableSettings& settings, ITableUi& ui, IDeskProvider& desks);
    ~CBilliardImp() override;

    // Unless in review, opens the connecting dialog; then create-table and
    // init-table. False when the desk could not be made.
    bool Create();
    // The type-library check and the desk. Shows "组件版本不符,请重新下载游戏"
    // when the library is missing.
    bool CreateTable();
    // The desk's set-up calls, in order; nothing without a desk.
    void InitTable();
    // The table size and background colour the application holds.
    void SetTableDefaults(const TableDefaults& defaults) { m_Defaults = defaults; }
    // Places the host and centres the desk in it (a desk larger than the
    // window goes to (0, 32)).
    void Resize(int x, int y, int width, int height);

    // A chat line of the player: refused while he may not chat.
    void ChatLine(int item, int flag, const std::string& text);
    // The player pressed start (the desk's event): 602.
    void AgreeStart();
    // SetPersonInfo for the person at that loc's seat.
    void PersonInfo(int16_t loc) override;

    desk::IDesk* Desk() const { return m_pDesk; }
    bool GameStarted() const { return m_bGameStarted; }
    bool HandInProgress() const { return m_bHandInProgress; }
    const std::array<CScoreListItem, 2>& ScoreList() const { return m_ScoreList; }

    // The desk's events (public so that a host may forward them).
    desk::_IDeskEvents& DeskEvents() { return m_Relay; }

    // Keeps the record of the games this table sees in `folder` (nothing
    // when empty). Never in review.
    void SetRecordsFolder(const QString& folder);
    const CGameRecorder* Recorder() const { return m_pRecorder.get(); }

    // ---- hand review ---------------------------------------------------------
    // Reads the record the review file name names and shows its first hand;
    // a record that cannot be read leaves the desk empty and shows why.
    // Without a file name the desk stays empty.
    // True when a record is shown.
    bool LoadReview();
    // The reviewed record's player; null outside review or without a record.
    CReviewPlayer* Review() const { return m_pReview.get(); }
    // A server's billiards message shown again, by the same path as when it
    // arrived: the review's way to move the desk.
    template <class M> void ReplayMessage(const M& m) {
        const std::vector<uint8_t> body = m.Build();
        HandleBilliardsMessage(M::kType, body);
    }

protected:
    bool HandleBilliardsMessage(uint16_t type, std::span<const uint8_t> body) override;
    bool HasStartedHand() const override { return m_bGameStarted; }
    bool IsGameStarted() const override { return m_bGameStarted; }
    bool IsGameRunning() const override { return m_bGameStarted && IsInGame(); }
    void OnEnded() override;

private:
    // The relay sends the desk's events as the own seat and records its reports.
    friend class CDeskEventRelay;
    // The recovery sets the game flags and the interrupted flag it rebuilds.
    friend class CBilliardRecovery;

    // ---- billiards messages ------------------------------------------------
    void OnAgreeStart(const protocol::CAgree_Start& m);
    void OnOneHandStart(const protocol::COneHand_Start_Server& m);
    template <class M> void OnCrashBegin(const M& m);
    void OnScoreList(const protocol::CScore_List_Server& m);
    void OnVersionFailure(uint16_t seat);

    // The own colour from the seats that play the solids and the stripes.
    void ColourCall(uint16_t mono, uint16_t hua);

    // ---- the record -----------------------------------------------------------
    void RecordReport(const gamerecord::Report& report);

    int16_t LocOfWire(uint16_t seatWire) const;
    uint16_t MySeatWire() const;

    IDeskProvider& m_desks;
    CDeskEventRelay m_Relay{*this};
    CBilliardRecovery m_Recovery{*this};
    desk::IDesk* m_pDesk = nullptr;
    std::array<CScoreListItem, 2> m_ScoreList{};
    bool m_bGameStarted = false;
    bool m_bHandInProgress = false;
    bool m_bHostMade = false;
    TableDefaults m_Defaults;
    std::unique_ptr<CReviewPlayer> m_pReview; // goes before the desk's sinks are let go
    std::unique_ptr<CGameRecorder> m_pRecorder;
};

static_assert(sizeof(CScoreListItem) == 56);

} // namespace billiards
