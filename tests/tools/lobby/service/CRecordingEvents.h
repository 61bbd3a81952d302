/*
 * Each ILobbyEvents callback appends its arguments, in call order, to a public vector, so a test
 * can drive the lobby's model and then read back every table change, presence, revoked grant,
 * stopped bot, invitation and decline it was told about.
 */
#pragma once
// Keeps what the lobby's model announced, for the tests to look at.

#include "tools/lobby/service/ILobbyEvents.h"

#include <utility>
#include <vector>

namespace lobby::test {

class CRecordingEvents : public ILobbyEvents {
public:
    void TableChanged(int room, const lobbyproto::TableInfo& table) override {
        tables.emplace_back(room, table);
    }
    void PresenceChanged(int room, const lobbyproto::Presence& presence) override {
        presences.emplace_back(room, presence);
    }
    void GrantRevoked(int server, const QByteArray& grant) override {
        revoked.emplace_back(server, grant);
    }
    void BotStopped(const QByteArray& grant) override { botsStopped.push_back(grant); }
    void Invited(uint32_t person, const lobbyproto::Invitation& invitation) override {
        invited.emplace_back(person, invitation);
    }
    void InvitationDeclined(uint32_t person, const lobbyproto::Declined& told) override {
        declined.emplace_back(person, told);
    }

    // Nothing here ever clears these vectors; tests index them or clear them themselves.
    std::vector<std::pair<int, lobbyproto::TableInfo>> tables;
    std::vector<std::pair<int, lobbyproto::Presence>> presences;
    std::vector<std::pair<int, QByteArray>> revoked;
    std::vector<QByteArray> botsStopped;
    std::vector<std::pair<uint32_t, lobbyproto::Invitation>> invited;
    std::vector<std::pair<uint32_t, lobbyproto::Declined>> declined;
};

} // namespace lobby::test
