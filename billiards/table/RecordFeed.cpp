/*
 * Decodes one server message of the given type and turns it into the matching call on the
 * recorder. DispatchFromServer picks the lambda whose message type matches; Overloaded gathers the
 * lambdas into one visitor. Only racks and rebuilt tables take the person list, and the other
 * handlers pass the message's own fields.
 */
#include "billiards/table/RecordFeed.h"

#include "billiards/table/CGameRecorder.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/RecordMessages.h"

namespace billiards {

using namespace protocol;

void FeedRecorder(CGameRecorder& r, const std::vector<const TablePerson*>& persons, uint16_t type,
                  std::span<const uint8_t> body) {
    // Each of the five recover messages is read through its CRecoverHead part for the ball layout
    // and the next seat. Only the mono and hua seats differ between them.
    const auto rebuilt = [&](const CRecoverHead& m, uint16_t mono, uint16_t hua) {
        r.Rebuild(persons, {m.m_Sphere, m.m_nNext}, mono, hua);
    };
    DispatchFromServer(
        type, body,
        Overloaded{
            [&](const COneHand_Start_Server& m) { r.Rack(persons, m.m_nSeatNo, m.m_Sphere); },
            [&](const CCrash_Begin_InStart& m) {
                // True marks a strike at the break, against false for one in play. The seat is
                // narrowed to int16_t.
                r.Strike(int16_t(m.m_nSeatNo), true, {m.arc, m.speed, m.x, m.y, m.z}, m.m_nStatus);
            },
            [&](const CCrash_Begin_InPlay& m) {
                r.Strike(int16_t(m.m_nSeatNo), false, {m.arc, m.speed, m.x, m.y, m.z}, m.m_nStatus);
            },
            [&](const CCrash_End_InStart_Server& m) { r.Verdict(recordmsg::VerdictOf(m)); },
            [&](const CCrash_End_InPlay_Server& m) { r.Verdict(recordmsg::VerdictOf(m)); },
            [&](const CBall_Moved& m) {
                r.Placement({int16_t(m.m_nSeatNo), m.x, m.y, m.z});
            },
            [&](const CGuo_InMoving_Server& m) {
                // True marks a pass while the cue ball is being moved, against false in play. The
                // next seat and num go on as sent.
                r.TimeOut({int16_t(m.m_nSeatNo), true, m.m_nSeatNo_Next, m.num});
            },
            [&](const CGuo_InPlay_Server& m) {
                r.TimeOut({int16_t(m.m_nSeatNo), false, m.m_nSeatNo_Next, m.num});
            },
            [&](const CRecover_Turn_OnKai& m) { rebuilt(m, kNoSeatWire, kNoSeatWire); },
            [&](const CRecover_Crash_OnKai& m) { rebuilt(m, kNoSeatWire, kNoSeatWire); },
            [&](const CRecover_Turn_OnPlay& m) { rebuilt(m, m.m_nSeatNo_Mono, m.m_nSeatNo_Hua); },
            [&](const CRecover_Crash_OnPlay& m) { rebuilt(m, m.m_nSeatNo_Mono, m.m_nSeatNo_Hua); },
            [&](const CRecover_Moving& m) { rebuilt(m, m.m_nSeatNo_Mono, m.m_nSeatNo_Hua); },
            [&](const CScore_List_Server& m) { r.Scores(recordmsg::ScoresOf(m)); },
        });
}

} // namespace billiards
