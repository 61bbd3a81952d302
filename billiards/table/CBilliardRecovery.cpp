// Bringing the desk back to the running game after a reconnect: each of the
// six snapshot messages rebuilds the desk's state with its own sequence of
// calls. Unlike a live shot, a replayed shot does not hold the socket back.
#include "billiards/table/CBilliardRecovery.h"

#include "billiards/table/CBilliardImp.h"

namespace billiards {

using namespace protocol;
namespace DS = desk::DeskStatus;

namespace {
constexpr int16_t kBalls = 16;
}

void CBilliardRecovery::RecoverCommon(bool handInProgress) {
    m_table.m_bGameStarted = true;
    m_table.m_bHandInProgress = handInProgress;
    m_table.SetInterrupted(false);
}

desk::IDesk* CBilliardRecovery::Desk() const {
    return m_table.m_pDesk;
}

// SetScore with the own seat's score first; the message indexes scores by
// seat. For a watcher the own seat is the watched one.
void CBilliardRecovery::ScoreCall(const int16_t (&score)[2]) {
    const int mine = m_table.MySeatNo() == Seat(1) ? 1 : 0;
    Desk()->SetScore(0, score[mine], 1, score[1 - mine]);
}

void CBilliardRecovery::OnRecover(const CRecover_Idle& m) {
    RecoverCommon(false);
    // Between games: the desk as a game start leaves it. A connection lost
    // around a game's end took that game's start message with it, and the
    // desk would keep the last game's balls and ready marks: the own mark
    // hides the start button, and the table waits for an agreement the
    // player cannot give.
    Desk()->StartGame();
    for (int16_t seat = 0; seat < 2; ++seat)
        if (m.m_nAgreed[seat] == 1)
            Desk()->StartDeal(m_table.Seats().GetLocFromSeatNo(Seat(seat)).value);
    ScoreCall(m.m_nScore);
    Desk()->SetStatus(DS::BeforeGame);
    m_table.Ui().Repaint();
}

void CBilliardRecovery::OnRecover(const CRecover_Turn_OnKai& m) {
    RecoverCommon(true);
    const int16_t loc = m_table.LocOfWire(m.m_nNext);
    Desk()->SetStatus(DS::BreakAiming);
    Desk()->StartOneHandInRecover(loc, kBalls, m.m_Sphere);
    Desk()->SetChance(loc, m.num);
    ScoreCall(m.m_nScore);
    Desk()->StartChoice(loc);
}

void CBilliardRecovery::OnRecover(const CRecover_Crash_OnKai& m) {
    RecoverCommon(true);
    const int16_t loc = m_table.LocOfWire(m.m_nNext);
    Desk()->ExitChoice();
    Desk()->SetStatus(DS::BreakInFlight);
    Desk()->StartOneHandInRecover(loc, kBalls, m.m_Sphere);
    ScoreCall(m.m_nScore);
    Desk()->StartCrash(loc, m.arc, m.speed, m.x, m.y, m.z);
}

void CBilliardRecovery::OnRecover(const CRecover_Turn_OnPlay& m) {
    RecoverCommon(true);
    const int16_t loc = m_table.LocOfWire(m.m_nNext);
    Desk()->SetStatus(DS::Aiming);
    Desk()->StartOneHandInRecover(loc, kBalls, m.m_Sphere);
    Desk()->SetChance(loc, m.num);
    Desk()->SetStatus(DS::Aiming);
    m_table.ColourCall(m.m_nSeatNo_Mono, m.m_nSeatNo_Hua);
    ScoreCall(m.m_nScore);
    Desk()->StartChoice(loc);
}

void CBilliardRecovery::OnRecover(const CRecover_Crash_OnPlay& m) {
    RecoverCommon(true);
    const int16_t loc = m_table.LocOfWire(m.m_nNext);
    Desk()->StartOneHandInRecover(loc, kBalls, m.m_Sphere);
    Desk()->SetStatus(DS::InFlight);
    Desk()->ExitChoice();
    m_table.ColourCall(m.m_nSeatNo_Mono, m.m_nSeatNo_Hua);
    ScoreCall(m.m_nScore);
    Desk()->StartCrash(loc, m.arc, m.speed, m.x, m.y, m.z);
}

void CBilliardRecovery::OnRecover(const CRecover_Moving& m) {
    RecoverCommon(true);
    const int16_t loc = m_table.LocOfWire(m.m_nNext);
    Desk()->SetStatus(DS::BallInHand);
    Desk()->StartOneHandInRecover(loc, kBalls, m.m_Sphere);
    m_table.ColourCall(m.m_nSeatNo_Mono, m.m_nSeatNo_Hua);
    ScoreCall(m.m_nScore);
    Desk()->SetStatus(DS::BallInHand);
    Desk()->StartChoice(loc);
}

} // namespace billiards
