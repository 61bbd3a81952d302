#pragma once
// The desk's events as the messages its player sends: cue turns, strikes,
// shot reports, ball-in-hand moves and passes, all from the own seat. The
// shot reports go to the game record as well.

#include "desk/control/IDesk.h"

namespace billiards {

class CBilliardImp;

class CDeskEventRelay final : public desk::_IDeskEvents {
public:
    explicit CDeskEventRelay(CBilliardImp& table) : m_table(table) {}

    void AgreeStart() override;
    void TurnOnStart(int32_t arc) override;
    void TurnOnPlay(int32_t arc) override;
    void BeginOnStart(int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) override;
    void BeginOnPlay(int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) override;
    void EndOnStart(int num, desk::SphereRecordSpan info, const JudgeRecord& jg) override;
    void EndOnPlay(int num, desk::SphereRecordSpan info, const JudgeRecord& jg) override;
    void Guo() override;
    void GuoMoving() override;
    void Moving(int32_t x, int32_t y, int32_t z) override;
    void Moved(int32_t x, int32_t y, int32_t z) override;
    void SendDetect() override;
    void StartCrash() override;

private:
    CBilliardImp& m_table;
};

} // namespace billiards
