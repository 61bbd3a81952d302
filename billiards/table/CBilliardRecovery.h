#pragma once
// Bringing the desk back to the running game after a reconnect: each of the
// six snapshot messages rebuilds the desk's state with its own sequence of
// calls. The table hands it the recovery messages and keeps the game flags it
// sets.

#include "desk/control/IDesk.h"
#include "game/protocol/BilliardsMessages.h"

#include <cstdint>

namespace billiards {

class CBilliardImp;

class CBilliardRecovery {
public:
    explicit CBilliardRecovery(CBilliardImp& table) : m_table(table) {}
    CBilliardRecovery(const CBilliardRecovery&) = delete;
    CBilliardRecovery& operator=(const CBilliardRecovery&) = delete;

    // Only with a desk: the table drops the messages without one.
    void OnRecover(const protocol::CRecover_Idle& m);
    void OnRecover(const protocol::CRecover_Turn_OnKai& m);
    void OnRecover(const protocol::CRecover_Crash_OnKai& m);
    void OnRecover(const protocol::CRecover_Turn_OnPlay& m);
    void OnRecover(const protocol::CRecover_Crash_OnPlay& m);
    void OnRecover(const protocol::CRecover_Moving& m);

private:
    void RecoverCommon(bool handInProgress);
    void ScoreCall(const int16_t (&score)[2]);
    desk::IDesk* Desk() const;

    CBilliardImp& m_table;
};

} // namespace billiards
