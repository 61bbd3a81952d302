#pragma once
// The shots of one rack: the turn and strike relays, every reported shot
// checked against the server's own replay and judged by the referee, the
// ball in hand, time-out fouls, and the turn and flight clocks that stand
// in for a desk that never reports.

#include "game/gamerecord/GameRecord.h"
#include "game/protocol/Messages.h"
#include "game/referee/CEightBallReferee.h"
#include "game/referee/CRackJudge.h"
#include "game/referee/ReportJudge.h"
#include "game/referee/ShotReplay.h"
#include "desk/model/SphereRecords.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace server {

class CTableContext;

class CTableShots {
public:
    // What a verdict asks of the rest of the table.
    class IListener {
    public:
        virtual ~IListener() = default;
        // The black, or the shot limit, decided the game.
        virtual void GameDecided(int winner, const QString& why) = 0;
        // The black went down on the break: the same player breaks a new rack.
        virtual void Rerack(int breaker) = 0;
        // Every desk must rebuild its table from the server's position.
        virtual void ResyncAll() = 0;
        // Newcomers wait for the next table every desk rebuilds with them.
        virtual bool NewcomersWaiting() const = 0;
        // The player to move changed without a shot: the waiting may be
        // served now.
        virtual void TurnPassed() = 0;
    };

    enum class Shot : uint8_t { Break, Play };

    CTableShots(CTableContext& table, IListener& listener);
    ~CTableShots();
    CTableShots(const CTableShots&) = delete;
    CTableShots& operator=(const CTableShots&) = delete;

    const referee::CEightBallReferee& Referee() const { return m_judge.Referee(); }
    const referee::CTablePosition& Position() const { return m_judge.Position(); }
    int ToPlay() const { return m_judge.ToPlay(); }
    int ShotsThisGame() const { return m_nShots; }
    // The seats of the groups as the wire names them (0xFFFF while open).
    uint16_t SolidsSeatWire() const;
    uint16_t StripesSeatWire() const;

    void StartRack(int breaker, const desk::SphereRecords& rack);
    // The game is over or abandoned: the referee takes no more shots.
    void EndRack();
    // Every desk rebuilt its table from the position shown, as for a new
    // rack: so does the server, to step the next shot alike.
    void TableRebuilt();

    // --- from the player to move ---
    void OnTurn(int seat, uint16_t type, int32_t arc);
    void OnStrike(int seat, Shot kind, const protocol::CRecoverShot& shot);
    void OnBreakReport(int seat, const protocol::CCrash_End_InStart& m);
    void OnShotReport(int seat, const protocol::CCrash_End_InPlay& m);
    void OnMoving(int seat, const protocol::CBall_Moving& m);
    void OnMoved(int seat, const protocol::CBall_Moved& m);
    void OnTimeOut(int seat, bool placing);

    // The shot in flight judged from the server's replay alone (unless it
    // is being judged already).
    void JudgeWithReplay(const QString& why);
    // The shot in flight is being replayed: its verdict is on its way, and
    // the shot takes no other report.
    bool Judging() const { return m_bJudging; }
    // The verdict on its way is not wanted any more (the server stops).
    void CancelJudging();

    // The turn clock runs while the player to move is connected.
    void ArmTurnTimer();
    void StopClocks();
    void OnTurnTimer();
    void OnFlightTimer();

private:
    // The shot in flight replayed by the host; `then` gets it once judged by
    // the rules, unless the rack ended meanwhile.
    using Judged = std::function<void(const referee::JudgedShot&)>;
    void JudgeStrike(Shot kind, const referee::ReportedShot* report, Judged then);
    void JudgeReport(int seat, Shot kind, const gamerecord::Report& received);
    void Judge(Shot kind, const referee::JudgedShot& j, const gamerecord::Report* report);
    // The verdict sent to every desk, as the record keeps it.
    gamerecord::Verdict SendVerdict(Shot kind, const referee::Verdict& v,
                                    const desk::SphereRecords& balls, int16_t status);
    void RecordShot(Shot kind, const referee::Verdict& v, const gamerecord::Report* report,
                    const gamerecord::Verdict& sent);
    void LogVerdict(Shot kind, const referee::Verdict& v) const;
    void ApplyTimeOut(bool placing, const QString& why);
    int ShotLimitWinner() const;

    CTableContext& m_table;
    IListener& m_listener;
    referee::CRackJudge m_judge;
    protocol::CRecoverShot m_strike; // the shot in flight
    int m_nShots = 0;
    bool m_bJudging = false;
    uint64_t m_nReplayTicket = 0; // of the replay while judging
};

} // namespace server
