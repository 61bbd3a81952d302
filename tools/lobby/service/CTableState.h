#pragma once
// One table of a room: its two seats and its watchers, each holding the
// grant that admits him at the table server, and who may come to it when
// it is private.

#include "game/lobbyproto/Records.h"
#include "tools/lobby/service/CServerPool.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace lobby {

// A person or a bot at a table, and the grant that lets him in.
struct COccupant {
    lobbyproto::Person person;
    int seat = 0; // the seat he sits at, or watches
    bool watch = false;
    QByteArray grant;
    int64_t expires = 0;   // ms since the epoch
    bool granted = false;  // the table server holds the grant
    bool admitted = false; // he logged in with it; it no longer expires
    int botLevel = 0;      // 0: a person
    bool IsBot() const { return botLevel > 0; }
};

struct CTableState {
    static constexpr qsizetype kInviteesMax = 256;

    int id = 0;
    std::array<std::optional<COccupant>, 2> seats;
    std::vector<COccupant> watchers;
    bool isPrivate = false;
    QByteArray passwordDigest; // SHA-256 of the table password; empty: none
    QStringList invite;        // user keys, the earliest first
    uint32_t opener = 0;
    bool watchersAllowed = true;
    std::optional<CDesk> desk; // while anyone is at the table

    bool Empty() const;
    bool HasHuman() const;
    // Whether `person` may sit at or watch a private table: its opener, an
    // invitee, or someone who knows the password.
    bool Admits(const lobbyproto::Person& person, const std::optional<QString>& password) const;
    void MakePrivate(uint32_t openerId, const std::optional<QString>& password,
                     const QStringList& users, bool watchers);
    void MakePublic();
    // Admits `users` too. A table keeps at most kInviteesMax of them: past
    // that the earliest invitations lapse, so that a person who keeps
    // inviting cannot grow the lobby's memory without end.
    void AddInvitees(const QStringList& users);
    // Ends the invitation of `user`; whether he had one.
    bool RemoveInvitee(const QString& user);
    // Whether `person` sits at or watches this table.
    bool Holds(uint32_t person) const;

    lobbyproto::TableInfo Info() const;
    std::vector<lobbyproto::Person> Persons() const;
    COccupant* FindGrant(const QByteArray& grant);
    // Every occupant, seats first.
    std::vector<const COccupant*> Occupants() const;
};

} // namespace lobby
