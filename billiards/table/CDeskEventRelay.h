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
    void Turn_OnStart(int32_t arc) override;
    void Turn_OnPlay(int32_t arc) override;
    void Begin_OnStart(int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) override;
    void Begin_OnPlay(int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) override;
    void End_OnStart(int num, desk::SphereRecordSpan info, const JudgeRecord& jg) override;
    void End_OnPlay(int num, desk::SphereRecordSpan info, const JudgeRecord& jg) override;
    void Guo() override;
    void Guo_Moving() override;
    void Moving(int32_t x, int32_t y, int32_t z) override;
    void Moved(int32_t x, int32_t y, int32_t z) override;
    void SendDetect() override;
    void StartCrash() override;

private:
    CBilliardImp& m_table;
};

} // namespace billiards
