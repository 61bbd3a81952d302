#pragma once
// The game every load table plays: recorded once from a pilot table whose
// players simulate and choose every shot, then sent again, message for
// message, by players that simulate nothing. With every rack dealt from one
// seed the server's replay of each report is the pilot's, so every table is
// judged exactly as the pilot was; a verdict that differs, or a message of
// another type than the pilot saw at that point, is a table out of step.
//
// Each role's stream starts at the rack (605) and ends with the score list
// (631). An action is due when its role has received `trigger` messages of
// the stream (the rack counts as the first).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace load {

enum Role : int { kSeat0 = 0, kSeat1 = 1, kWatcher = 2, kRoleCount = 3 };

struct CScriptMessage {
    uint16_t type = 0;
    std::vector<uint8_t> body;
};

struct CScriptAction {
    int trigger = 0;
    bool strike = false; // paced: carries a strike and its report
    std::vector<CScriptMessage> messages;
};

struct CRoleScript {
    std::vector<CScriptMessage> received;
    std::vector<CScriptAction> actions;
};

struct CGameScript {
    std::array<CRoleScript, kRoleCount> roles;
    int Shots() const;
};

// Messages whose body must be the pilot's to the byte: verdicts and the
// positions every desk rebuilds from.
bool MustMatchBody(uint16_t type);
// The type of a shooter's report, and of the verdict that answers it.
bool IsReport(uint16_t type);
bool IsVerdict(uint16_t type);

// Records one game per rack; breakers alternate, so two games make the
// script that every later game repeats.
class CScriptRecorder {
public:
    // What a role received from the server (billiards messages only).
    void Received(Role role, uint16_t type, std::span<const uint8_t> body);
    // What a player sent; the agreement to start is not part of the script.
    void Sent(Role role, uint16_t type, std::span<const uint8_t> body);

    int GamesDone() const;
    // Whether every rack carried the same seed (the server deals one rack).
    bool OneRack() const { return !m_bSeedsDiffer; }
    uint32_t RackSeed() const { return m_nSeed; }
    // The finished games (every role saw the score list).
    std::vector<CGameScript> Games() const;

private:
    struct CRoleState {
        int game = -1;
        bool inGame = false;
    };
    CGameScript& GameAt(int n);

    std::vector<CGameScript> m_games;
    std::array<CRoleState, kRoleCount> m_state{};
    uint32_t m_nSeed = 0;
    bool m_bSeedSeen = false;
    bool m_bSeedsDiffer = false;
};

} // namespace load
