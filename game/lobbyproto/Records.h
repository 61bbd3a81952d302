#pragma once
// The records the lobby's messages carry: a person with his figures, a
// table of a room, a room, and the seat the lobby hands to the program.

#include "game/lobbyproto/JsonFields.h"
#include "game/lobbyproto/Limits.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace lobbyproto {

struct Person {
    uint32_t id = 0;
    QString user;
    QString nick;
    int sex = 0;
    int head = 0;
    int level = 0;
    int32_t score = 0;
    uint32_t wins = 0;
    uint32_t losses = 0;
    uint32_t draws = 0;
    uint32_t escapes = 0;

    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("id", s.id, 1, UINT32_MAX);
        io.Text("user", s.user, TextKind::User);
        io.Text("nick", s.nick, TextKind::Nick);
        io.Num("sex", s.sex, 0, 1);
        io.Num("head", s.head, 0, kHeadMax);
        io.Num("level", s.level, 0, kLevelMax);
        io.Num("score", s.score, INT32_MIN, INT32_MAX);
        io.Num("wins", s.wins, 0, UINT32_MAX);
        io.Num("losses", s.losses, 0, UINT32_MAX);
        io.Num("draws", s.draws, 0, UINT32_MAX);
        io.Num("escapes", s.escapes, 0, UINT32_MAX);
    }
    bool operator==(const Person&) const = default;
};

struct TableInfo {
    int table = 0;
    std::vector<uint32_t> seats = {0, 0}; // person ids, 0: free
    int watchers = 0;
    bool isPrivate = false;
    bool watch = true; // watchers allowed

    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("table", s.table, 1, kTableMax);
        io.Ids("seats", s.seats, 2, 2);
        io.Num("watchers", s.watchers, 0, kPersonListMax);
        io.Bool("private", s.isPrivate);
        io.Bool("watch", s.watch);
    }
    bool operator==(const TableInfo&) const = default;
};

struct RoomInfo {
    int room = 0;
    QString name;
    int persons = 0;
    int tables = 0;

    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("room", s.room, 1, kRoomMax);
        io.Text("name", s.name, TextKind::ServerName);
        io.Num("persons", s.persons, 0, INT32_MAX);
        io.Num("tables", s.tables, 0, kTableMax);
    }
    bool operator==(const RoomInfo&) const = default;
};

// Where a person is in his room: at a table's seat, or watching it.
struct Where {
    int table = 0;
    int seat = 0;
    bool watch = false;

    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("table", s.table, 1, kTableMax);
        io.Num("seat", s.seat, 0, 1);
        io.Bool("watch", s.watch);
    }
    bool operator==(const Where&) const = default;
};

// The table handed to the program: which table server, which desk there,
// who is at it, and until when the grant admits the login.
struct SeatInfo {
    int room = 0;
    int table = 0;
    int seat = 0;
    bool watch = false;
    QString host;
    uint16_t port = 0;
    uint16_t desk = 0;
    std::vector<Person> persons;
    int64_t expires = 0;                  // ms since the epoch
    std::vector<uint32_t> seats = {0, 0}; // who of `persons` sits where, 0: free

    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("room", s.room, 1, kRoomMax);
        io.Num("table", s.table, 1, kTableMax);
        io.Num("seat", s.seat, 0, 1);
        io.Bool("watch", s.watch);
        io.Text("host", s.host, TextKind::Host);
        io.Num("port", s.port, 1, 65535);
        io.Num("desk", s.desk, 1, 65535);
        io.Records("persons", s.persons, kPersonListMax);
        io.Num("expires", s.expires, 0, INT64_C(1) << 53);
        io.Ids("seats", s.seats, 2, 2);
    }
    bool operator==(const SeatInfo&) const = default;
};

} // namespace lobbyproto
