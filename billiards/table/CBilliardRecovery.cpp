// Bringing the desk back to the running game after a reconnect: each of the
// six snapshot messages rebuilds the desk's state with its own sequence of
// calls. Unlike a live shot, a replayed shot does not hold the socket back.
#include "billiards/table/CBilliardImp.h"

namespace billiards {

using namespace protocol;
namespace DS = desk::DeskStatus;

namespace {
constexpr int16_t kBalls = 16;
}

void CBilliardImp::RecoverCommon(bool handInProgress) {
    m_bGameStarted = true;
    m_bHandInProgress = handInProgress;
    SetInterrupted(false);
}

// SetScore with the own seat's score first; the message indexes scores by
// seat. For a watcher the own seat is the watched one.
void CBilliardImp::ScoreCall(const int16_t (&score)[2]) {
    const int mine = MySeatNo() == Seat(1) ? 1 : 0;
    m_pDesk->SetScore(0, score[mine], 1, score[1 - mine]);
}

void CBilliardImp::ColourCall(uint16_t mono, uint16_t hua) {
    const uint16_t mine = MySeatWire();
    if (mono == mine)
        m_pDesk->SetMyColor(0);
    else if (hua == mine)
        m_pDesk->SetMyColor(1);
}

void CBilliardImp::OnRecover(const CRecover_Idle& m) {
    RecoverCommon(false);
    // Between games: the desk as a game start leaves it. A connection lost
    // around a game's end took that game's start message with it, and the
    // desk would keep the last game's balls and ready marks: the own mark
    // hides the start button, and the table waits for an agreement the
    // player cannot give.
    m_pDesk->StartGame();
    for (int16_t seat = 0; seat < 2; ++seat)
        if (m.m_nAgreed[seat] == 1)
            m_pDesk->StartDeal(GetLocFromSeatNo(Seat(seat)).value);
    ScoreCall(m.m_nScore);
    m_pDesk->SetStatus(DS::BeforeGame);
    Ui().Repaint();
}

void CBilliardImp::OnRecover(const CRecover_Turn_OnKai& m) {
    RecoverCommon(true);
    const int16_t loc = LocOfWire(m.m_nNext);
    m_pDesk->SetStatus(DS::BreakAiming);
    m_pDesk->StartOneHandInRecover(loc, kBalls, m.m_Sphere);
    m_pDesk->SetChance(loc, m.num);
    ScoreCall(m.m_nScore);
    m_pDesk->StartChoice(loc);
}

void CBilliardImp::OnRecover(const CRecover_Crash_OnKai& m) {
    RecoverCommon(true);
    const int16_t loc = LocOfWire(m.m_nNext);
    m_pDesk->ExitChoice();
    m_pDesk->SetStatus(DS::BreakInFlight);
    m_pDesk->StartOneHandInRecover(loc, kBalls, m.m_Sphere);
    ScoreCall(m.m_nScore);
    m_pDesk->StartCrash(loc, m.arc, m.speed, m.x, m.y, m.z);
}

void CBilliardImp::OnRecover(const CRecover_Turn_OnPlay& m) {
    RecoverCommon(true);
    const int16_t loc = LocOfWire(m.m_nNext);
    m_pDesk->SetStatus(DS::Aiming);
    m_pDesk->StartOneHandInRecover(loc, kBalls, m.m_Sphere);
    m_pDesk->SetChance(loc, m.num);
    m_pDesk->SetStatus(DS::Aiming);
    ColourCall(m.m_nSeatNo_Mono, m.m_nSeatNo_Hua);
    ScoreCall(m.m_nScore);
    m_pDesk->StartChoice(loc);
}

void CBilliardImp::OnRecover(const CRecover_Crash_OnPlay& m) {
    RecoverCommon(true);
    const int16_t loc = LocOfWire(m.m_nNext);
    m_pDesk->StartOneHandInRecover(loc, kBalls, m.m_Sphere);
    m_pDesk->SetStatus(DS::InFlight);
    m_pDesk->ExitChoice();
    ColourCall(m.m_nSeatNo_Mono, m.m_nSeatNo_Hua);
    ScoreCall(m.m_nScore);
    m_pDesk->StartCrash(loc, m.arc, m.speed, m.x, m.y, m.z);
}

void CBilliardImp::OnRecover(const CRecover_Moving& m) {
    RecoverCommon(true);
    const int16_t loc = LocOfWire(m.m_nNext);
    m_pDesk->SetStatus(DS::BallInHand);
    m_pDesk->StartOneHandInRecover(loc, kBalls, m.m_Sphere);
    ColourCall(m.m_nSeatNo_Mono, m.m_nSeatNo_Hua);
    ScoreCall(m.m_nScore);
    m_pDesk->SetStatus(DS::BallInHand);
    m_pDesk->StartChoice(loc);
}

} // namespace billiards
