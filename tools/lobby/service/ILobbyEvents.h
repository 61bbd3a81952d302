#pragma once
// What the lobby's model tells the sessions when its state changes: the
// service turns these into events for the players of a room or one player,
// and messages to the table servers.

#include "game/lobbyproto/PlayerMessages.h"

#include <QByteArray>

namespace lobby {

class ILobbyEvents {
public:
    virtual ~ILobbyEvents() = default;
    // A table of `room` changed (seats, watchers, private flag).
    virtual void TableChanged(int room, const lobbyproto::TableInfo& table) = 0;
    // Someone entered `room`, left it, or moved in it.
    virtual void PresenceChanged(int room, const lobbyproto::Presence& presence) = 0;
    // A seat was freed by the lobby while its grant may still admit a login
    // at `server`: the server must drop it.
    virtual void GrantRevoked(int server, const QByteArray& grant) = 0;
    // A bot's seat (known by its grant) was freed: its program must stop.
    virtual void BotStopped(const QByteArray& grant) = 0;
    // `person` (signed in) is asked to a private table.
    virtual void Invited(uint32_t person, const lobbyproto::Invitation& invitation) = 0;
    // `person` (signed in), who opened a private table, is told an invitee said no.
    virtual void InvitationDeclined(uint32_t person, const lobbyproto::Declined& declined) = 0;
};

} // namespace lobby
