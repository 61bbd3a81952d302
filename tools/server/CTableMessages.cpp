/*
 * Handles chat, magic actions and play-time notices at one table. Chat is relayed under the
 * sender's own identity. Magic is limited per seat using m_clock, which starts when the table is
 * built. A seat's play time runs between ArmPlayTime and PausePlayTime. OnPlayTimeTimer sends up
 * to two notices and re-arms the timer in between, and ForgetSeat resets the seat.
 */
#include "tools/server/CTableMessages.h"

#include "tools/server/CTableContext.h"

#include <algorithm>
#include <limits>

namespace server {

using namespace protocol;

CTableMessages::CTableMessages(CTableContext& table) : m_table(table) {
    m_clock.start();
}

void CTableMessages::OnChat(const ITableLink& link, CChat_Line m) {
    // Who speaks is the connection's business, not the line's.
    m.m_nPersonId = link.PersonId();
    const int seat = m_table.Roster().SeatOf(link);
    // A watcher keeps the watch number from its line, while a seated player is marked by seat
    // only.
    if (seat >= 0) {
        m.m_nSeatNo = static_cast<int16_t>(seat);
        m.m_nWatchNo = -1;
    }
    m.SetText(m.m_sText);
    m_table.Send().ToAll(m);
}

void CTableMessages::OnMagic(ITableLink& link, CMagic_Action m) {
    const auto refuse = [&](int16_t kind) {
        CMagic_Action_Failed_Server failed;
        failed.m_nPersonId = link.PersonId();
        failed.m_nKind = kind;
        link.Send(failed);
    };
    const int seat = m_table.Roster().SeatOf(link);
    if (seat < 0) {
        refuse(1); // watchers have no seat to act from
        return;
    }
    int64_t& last = ClockOf(seat).lastMagicMs;
    const int64_t now = m_clock.elapsed();
    // A stored time of -1 means no action yet. With a 5000 ms interval, a second action 3000 ms
    // after the first gets refusal 3 and does not reset the wait.
    if (last >= 0 && now - last < m_table.Limits().magicIntervalMs) {
        refuse(3);
        return;
    }
    last = now;
    m.m_nSenderId = link.PersonId();
    m.m_nSeatNo = static_cast<uint16_t>(seat);
    // A target of -1 makes the action go to all.
    m.m_nToAll = m.m_nTargetId == -1 ? 1 : 0;
    m_table.Send().ToAll(m);
}

void CTableMessages::ArmPlayTime(int seat) {
    SeatClock& c = ClockOf(seat);
    c.playing.start();
    const int64_t limits[2] = {m_table.Limits().playTimeNotice1Ms,
                               m_table.Limits().playTimeNotice2Ms};
    const int timer = CTableCodes::kPlayTimeTimer + seat;
    // After the second notice, no timer is set again.
    if (c.noticesSent >= 2) {
        m_table.Timers().KillTimer(timer);
        return;
    }
    // For example, with notice 1 at 3600000 ms and 3000000 already played, the timer is set to
    // 600000. An overrun gives 1 ms, so the timer fires at once, and the value is capped to fit an
    // int.
    const int64_t left =
        std::max<int64_t>(1, limits[static_cast<std::size_t>(c.noticesSent)] - c.playedMs);
    m_table.Timers().SetTimer(
        timer, static_cast<int>(std::min<int64_t>(left, std::numeric_limits<int>::max())));
}

void CTableMessages::PausePlayTime(int seat) {
    SeatClock& c = ClockOf(seat);
    // The isValid check means a second pause in a row adds no time.
    if (c.playing.isValid())
        c.playedMs += c.playing.elapsed();
    c.playing.invalidate();
    m_table.Timers().KillTimer(CTableCodes::kPlayTimeTimer + seat);
}

void CTableMessages::OnPlayTimeTimer(int seat) {
    SeatClock& c = ClockOf(seat);
    // A disconnected seat or a stopped table gets no notice, and the time it would have sent is
    // not counted.
    if (!m_table.Roster().Link(seat) || !m_table.Running() || c.noticesSent >= 2)
        return;
    // The timer ran exactly for what was left to the limit.
    c.playedMs = c.noticesSent == 0 ? m_table.Limits().playTimeNotice1Ms
                                    : m_table.Limits().playTimeNotice2Ms;
    ++c.noticesSent;
    CPlay_Time_Server notice;
    notice.m_nSeatNo = static_cast<uint16_t>(seat);
    // The first notice has kind 1 and the second kind 2. ArmPlayTime then aims at the second limit
    // or stops.
    notice.m_nKind = static_cast<int16_t>(c.noticesSent);
    m_table.Send().ToAll(notice);
    m_table.Log(m_table.Who(seat) + QStringLiteral(" play-time notice %1").arg(c.noticesSent));
    ArmPlayTime(seat);
}

void CTableMessages::ForgetSeat(int seat) {
    ClockOf(seat) = SeatClock{};
}

} // namespace server
