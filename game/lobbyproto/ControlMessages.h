#pragma once
// The messages between the lobby and its table servers (the control
// connection): the servers' registration, the grants that admit a person to
// a seat, and the results of finished games.

#include "game/lobbyproto/Records.h"

#include <QByteArray>

namespace lobbyproto {

struct Challenge {
    static constexpr const char* kType = "challenge";
    QByteArray nonce; // kTokenBytes random bytes
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Hex("nonce", s.nonce, kTokenBytes);
    }
};

struct Register {
    static constexpr const char* kType = "register";
    QString name;
    QString host; // how players reach the table server
    uint16_t port = 0;
    int tables = 0; // how many tables it takes
    QByteArray mac; // ControlMac(secret, nonce)
    // Desks with a table running when it registers (a lobby that restarted
    // meanwhile knows nothing of them); absent from older servers: none.
    std::vector<uint16_t> desks = {};
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Text("name", s.name, TextKind::ServerName);
        io.Text("host", s.host, TextKind::Host);
        io.Num("port", s.port, 1, 65535);
        io.Num("tables", s.tables, 1, 65535);
        io.Hex("mac", s.mac, kTokenBytes);
        io.OptNums("desks", s.desks, 1, 65535, kDeskListMax);
    }
};

struct Registered {
    static constexpr const char* kType = "registered";
    int server = 0;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("server", s.server, 1, INT32_MAX);
    }
};

struct Grant {
    static constexpr const char* kType = "grant";
    QByteArray grant; // kTokenBytes random bytes, never reused
    Person person;
    uint16_t desk = 0;
    int seat = 0;
    bool watch = false;
    int64_t expires = 0; // ms since the epoch
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Hex("grant", s.grant, kTokenBytes);
        io.Record("person", s.person);
        io.Num("desk", s.desk, 1, 65535);
        io.Num("seat", s.seat, 0, 1);
        io.Bool("watch", s.watch);
        io.Num("expires", s.expires, 0, INT64_C(1) << 53);
    }
};

// Messages that name one grant.
template <const char* Type> struct GrantRef {
    static constexpr const char* kType = Type;
    QByteArray grant;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Hex("grant", s.grant, kTokenBytes);
    }
};
inline constexpr char kGranted[] = "granted", kRevoke[] = "revoke", kAdmitted[] = "admitted";
using Granted = GrantRef<kGranted>;
using Revoke = GrantRef<kRevoke>;
using Admitted = GrantRef<kAdmitted>;

struct SeatLeft {
    static constexpr const char* kType = "left";
    uint32_t person = 0;
    uint16_t desk = 0;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("person", s.person, 1, UINT32_MAX);
        io.Num("desk", s.desk, 1, 65535);
    }
};

// Someone at a desk of a table server: a player at his seat, or a watcher
// of that seat.
struct DeskPerson {
    uint32_t id = 0;
    int seat = 0;
    bool watch = false;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("id", s.id, 1, UINT32_MAX);
        io.Num("seat", s.seat, 0, 1);
        io.Bool("watch", s.watch);
    }
    bool operator==(const DeskPerson&) const = default;
};

// Whether one desk of the table server has a table running, and who is at
// it. Sent for every desk in use after each registration, and whenever a
// desk's table comes or goes or the persons at it change. A table may run
// with nobody at it for a while (its players away), so `busy` says it.
struct DeskUse {
    static constexpr const char* kType = "desk";
    uint16_t desk = 0;
    bool busy = false;
    std::vector<DeskPerson> persons; // the seats first
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("desk", s.desk, 1, 65535);
        io.Bool("busy", s.busy);
        io.Records("persons", s.persons, kDeskPersonsMax);
    }
};

struct ResultLine {
    uint32_t id = 0;
    Outcome outcome = Outcome::Draw;
    int32_t score = 0; // the game's change of his score
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("id", s.id, 1, UINT32_MAX);
        io.Outcome("outcome", s.outcome);
        io.Num("score", s.score, -1000000, 1000000);
    }
    bool operator==(const ResultLine&) const = default;
};

struct Result {
    static constexpr const char* kType = "result";
    QString result; // unique per game on its table server
    uint16_t desk = 0;
    std::vector<ResultLine> players;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Text("result", s.result, TextKind::ResultId);
        io.Num("desk", s.desk, 1, 65535);
        io.Records("players", s.players, 2);
    }
};

struct Ack {
    static constexpr const char* kType = "ack";
    QString result;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Text("result", s.result, TextKind::ResultId);
    }
};

} // namespace lobbyproto
