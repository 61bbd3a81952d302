#pragma once
// How a game ends at the table: the person states that end or interrupt it
// (3002), the start-ups broken off (3003), the server that cannot be had
// (3004) and the game-end reasons (3026), each with its text.

#include "game/protocol/TableMessages.h"

#include <cstdint>
#include <string>

namespace billiards {

class CQevPokePlayTableImp;

class CTableEnd {
public:
    explicit CTableEnd(CQevPokePlayTableImp& table) : m_table(table) {}
    CTableEnd(const CTableEnd&) = delete;
    CTableEnd& operator=(const CTableEnd&) = delete;

    // Mode 0: the game ends with "由于网络故障,游戏结束"; mode 2: interrupted.
    void NetworkFailureState(int16_t mode);
    void GameEnd(int32_t personId, int16_t reason);
    // Ends the table and shows `text` in the box whose OK closes it.
    void EndWith(const std::string& text);
    void OnPersonState(const protocol::CPerson_State_Server& m);
    void OnGameAbort(const protocol::CGame_Abort_Server& m);

    // The text of a game-end reason with the user name and nickname.
    static std::string ReasonText(int16_t reason, const std::string& userName,
                                  const std::string& nickname);

private:
    CQevPokePlayTableImp& m_table;
};

} // namespace billiards
