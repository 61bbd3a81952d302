#pragma once
// The table's own messages between the people at it: chat lines, magic
// actions (one per player within a limit; watchers have none), and the
// play-time notices each player gets after long play.

#include "game/protocol/Messages.h"

#include <QElapsedTimer>
#include <cstdint>

namespace server {

class CTableContext;
class ITableLink;

class CTableMessages {
public:
    explicit CTableMessages(CTableContext& table);

    void OnChat(const ITableLink& link, protocol::CChat_Line m);
    void OnMagic(ITableLink& link, protocol::CMagic_Action m);

    // A seat's play time runs while its player is at a running table.
    void ArmPlayTime(int seat);
    void PausePlayTime(int seat);
    void OnPlayTimeTimer(int seat);

    // The seat is free again: its next player starts afresh.
    void ForgetSeat(int seat);

private:
    struct SeatClock {
        int64_t playedMs = 0; // before the current stretch online
        QElapsedTimer playing;
        int noticesSent = 0;
        int64_t lastMagicMs = -1;
    };
    SeatClock& ClockOf(int seat) { return m_seats[static_cast<std::size_t>(seat)]; }

    CTableContext& m_table;
    SeatClock m_seats[2];
    QElapsedTimer m_clock;
};

} // namespace server
