/*
 * Turns each desk event into the matching billiards message, stamped with the own wire seat and
 * sent through the table. The two shot-end events first copy the desk's ball records into a fixed
 * array, build the message from them, and hand a report of it to the game recorder before sending.
 * StartCrash and SendDetect send only a detect on the connection, when there is one.
 */
#include "billiards/table/CDeskEventRelay.h"

#include "billiards/table/CBilliardImp.h"
#include "game/protocol/RecordMessages.h"

#include <algorithm>

namespace billiards {

using namespace protocol;

namespace {

constexpr int16_t kBalls = 16;

SphereArray spheresOf(int num, desk::SphereRecordSpan info) {
    // Never read past what the desk handed over.
    const int n = std::clamp(num, 0, int(std::min<std::size_t>(info.size(), kBalls)));
    return SpheresFromDesk(n, info.data());
}

} // namespace

void CDeskEventRelay::AgreeStart() {
    m_table.AgreeStart();
}

void CDeskEventRelay::TurnOnStart(int32_t arc) {
    CTurn_InStart m;
    m.m_nSeatNo = m_table.MySeatWire();
    m.arc = arc;
    m_table.Send(m);
}

void CDeskEventRelay::TurnOnPlay(int32_t arc) {
    CTurn_InPlay m;
    m.m_nSeatNo = m_table.MySeatWire();
    m.arc = arc;
    m_table.Send(m);
}

namespace {
// Both crash-begin message types share these fields, so one template fills either.
template <class M>
M crashBegin(uint16_t seat, int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) {
    M m;
    m.m_nSeatNo = seat;
    m.arc = arc;
    m.speed = speed;
    m.x = x;
    m.y = y;
    m.z = z;
    m.m_nStatus = -1;
    return m;
}
} // namespace

void CDeskEventRelay::BeginOnStart(int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) {
    m_table.Send(crashBegin<CCrash_Begin_InStart>(m_table.MySeatWire(), arc, speed, x, y, z));
}

void CDeskEventRelay::BeginOnPlay(int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) {
    m_table.Send(crashBegin<CCrash_Begin_InPlay>(m_table.MySeatWire(), arc, speed, x, y, z));
}

void CDeskEventRelay::EndOnStart(int num, desk::SphereRecordSpan info, const JudgeRecord& jg) {
    const SphereArray balls = spheresOf(num, info);
    const auto m = CCrash_End_InStart::FromDesk(m_table.MySeatWire(), kBalls, balls.data(), jg);
    // The report is made from the very message that is sent, before it is sent.
    m_table.RecordReport(recordmsg::ReportOf(m));
    m_table.Send(m);
}

void CDeskEventRelay::EndOnPlay(int num, desk::SphereRecordSpan info, const JudgeRecord& jg) {
    const SphereArray balls = spheresOf(num, info);
    const auto m = CCrash_End_InPlay::FromDesk(m_table.MySeatWire(), kBalls, balls.data(), jg);
    m_table.RecordReport(recordmsg::ReportOf(m));
    m_table.Send(m);
}

void CDeskEventRelay::Guo() {
    CGuo_InPlay m;
    m.m_nSeatNo = m_table.MySeatWire();
    m_table.Send(m);
}

void CDeskEventRelay::GuoMoving() {
    CGuo_InMoving m;
    m.m_nSeatNo = m_table.MySeatWire();
    m_table.Send(m);
}

void CDeskEventRelay::Moving(int32_t x, int32_t y, int32_t z) {
    CBall_Moving m;
    m.m_nSeatNo = m_table.MySeatWire();
    m.x = x;
    m.y = y;
    m.z = z;
    m_table.Send(m);
}

void CDeskEventRelay::Moved(int32_t x, int32_t y, int32_t z) {
    CBall_Moved m;
    m.m_nSeatNo = m_table.MySeatWire();
    m.x = x;
    m.y = y;
    m.z = z;
    m.m_nStatus = -1;
    m_table.Send(m);
}

void CDeskEventRelay::SendDetect() {
    // Without a connection the detect is skipped.
    if (m_table.Connection())
        m_table.Connection()->SendDetect();
}

void CDeskEventRelay::StartCrash() {
    // The start of a strike sends only a detect; the strike itself goes out through BeginOnStart
    // or BeginOnPlay.
    SendDetect();
}

} // namespace billiards
