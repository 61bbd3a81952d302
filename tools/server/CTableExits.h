#pragma once
// Leaving one table and its end: a player leaving by force or between
// games, the exit request the other player answers (or lets run out), a
// seat given up before the games, the start-up and reconnect limits, and
// the end of the table with its reason for every client.

#include "game/protocol/Messages.h"

#include <QString>
#include <cstdint>

namespace server {

class CTableContext;
class CTableGame;
class CTableMessages;
class CTableShots;
class ITableLink;

class CTableExits {
public:
    CTableExits(CTableContext& table, CTableGame& game, CTableShots& shots,
                CTableMessages& messages);

    void OnExitGame(int seat);
    void OnExitRequest(int seat);
    void OnExitAnswer(const ITableLink& link, const protocol::CExit_Answer& m);
    void OnLeaveSeat(int seat);

    // The second player did not come in time.
    void OnStartupTimer();
    // A dropped player did not come back in time.
    void OnGraceTimer(int seat);
    // The exit request went unanswered: refused.
    void OnAnswerTimer();

    // The server goes down: every client hears that it cannot be served.
    void Shutdown();

private:
    void EndTable(uint32_t personId, int16_t reason, const QString& why);
    void AbortStartup(int16_t kind, uint32_t personId, const QString& why);
    void Refuse(int asker);

    CTableContext& m_table;
    CTableGame& m_game;
    CTableShots& m_shots;
    CTableMessages& m_messages;
    int m_nExitAsker = -1; // seat waiting for an answer to its exit request
};

} // namespace server
