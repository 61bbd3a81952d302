/*
 * Declares each message between a hall and the lobby as a struct with a kType string and one
 * static Fields template that lists its fields to an IO object. The same Fields serves CJsonWriter
 * with a const struct and CJsonReader with a mutable one, so each field's key, text kind and range
 * are stated once for both directions. Requests carry plain values and user lists, while replies
 * and events nest the records of Records.h through Record, Records and OptRecord. Bare gives
 * field-less messages a type name, and Watch reuses Sit's fields under its own type.
 */
#pragma once
// The messages between a player's hall and the lobby. Each names its type
// once (`kType`) and its fields once (`Fields`); Envelope.h turns them into
// frames and back.

#include "game/lobbyproto/Records.h"

#include <QStringList>
#include <optional>

namespace lobbyproto {

// Requests -------------------------------------------------------------------

struct SignUp {
    static constexpr const char* kType = "signup";
    QString user, password, nick;
    int sex = 0;
    int head = 0;
    // S is the message itself. The reader checks fields in this order and reports only the first
    // that fails, so a sign-up with both a bad user and a bad nick is refused for the user.
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Text("user", s.user, TextKind::User);
        io.Text("password", s.password, TextKind::Password);
        io.Text("nick", s.nick, TextKind::Nick);
        io.Num("sex", s.sex, 0, 1);
        io.Num("head", s.head, 0, kHeadMax);
    }
};

struct SignIn {
    static constexpr const char* kType = "signin";
    QString user, password;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Text("user", s.user, TextKind::User);
        io.Text("password", s.password, TextKind::Password);
    }
};

struct Enter {
    static constexpr const char* kType = "enter";
    int room = 0;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        // Room numbers start at 1, so a room of 0 is refused when read.
        io.Num("room", s.room, 1, kRoomMax);
    }
};

// Sit at a seat, or watch it (`kType` differs, the fields do not).
struct Sit {
    static constexpr const char* kType = "sit";
    int table = 0;
    int seat = 0;
    std::optional<QString> password;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("table", s.table, 1, kTableMax);
        // A table has two seats, numbered 0 and 1.
        io.Num("seat", s.seat, 0, 1);
        // Absent or null means no password; an empty string is refused by the one-character
        // minimum.
        io.OptText("password", s.password, TextKind::TablePassword);
    }
};
// Watch inherits Sit's Fields, so a watch request names a seat and may carry a password exactly as
// a sit does; only kType tells them apart.
struct Watch : Sit {
    static constexpr const char* kType = "watch";
};

struct Open {
    static constexpr const char* kType = "open";
    int table = 0;
    int seat = 0;
    std::optional<QString> password;
    QStringList invite;
    bool watchers = true;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("table", s.table, 1, kTableMax);
        io.Num("seat", s.seat, 0, 1);
        io.OptText("password", s.password, TextKind::TablePassword);
        // The invite list may be left out, which reads as no one invited.
        io.Users("invite", s.invite, 0, kInviteMax);
        // The watchers field must be present when read; its default of true applies only to a
        // struct built in code.
        io.Bool("watchers", s.watchers);
    }
};

struct Bot {
    static constexpr const char* kType = "bot";
    int table = 0;
    int level = 3;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("table", s.table, 1, kTableMax);
        // The default level of 3 is only a new struct's starting value; a read still needs the
        // field present.
        io.Num("level", s.level, kBotLevelMin, kBotLevelMax);
    }
};

struct Say {
    static constexpr const char* kType = "say";
    QString text;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Text("text", s.text, TextKind::Chat);
    }
};

// Asks more users to the private table he sits at.
struct Invite {
    static constexpr const char* kType = "invite";
    QStringList users;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        // Unlike Open's invite list, this one must name at least one user and may not be left out.
        io.Users("users", s.users, 1, kInviteMax);
    }
};

// Says no to an invitation to `table` of `room`.
struct Decline {
    static constexpr const char* kType = "decline";
    int room = 0;
    int table = 0;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("room", s.room, 1, kRoomMax);
        io.Num("table", s.table, 1, kTableMax);
    }
};

// Requests and replies without fields.
template <const char* Type> struct Bare {
    // A template argument cannot be a string literal, which is why each type name below is a named
    // inline constexpr array.
    static constexpr const char* kType = Type;
    template <class S, class IO> static void Fields(S&, IO&) {}
};
// Each array supplies the kType of one alias below, so every alias needs an array of its own.
inline constexpr char kLeave[] = "leave", kStand[] = "stand", kPing[] = "ping", kPong[] = "pong",
                      kSignOut[] = "signout", kLeft[] = "left", kStood[] = "stood",
                      kDeclineSent[] = "declinesent";
using Leave = Bare<kLeave>;
using Stand = Bare<kStand>;
using Ping = Bare<kPing>;
using Pong = Bare<kPong>;
using SignOut = Bare<kSignOut>;
using LeftRoom = Bare<kLeft>;
using Stood = Bare<kStood>;
using DeclineSent = Bare<kDeclineSent>;

// Replies and events ---------------------------------------------------------

struct SignedUp {
    static constexpr const char* kType = "signedup";
    Person person;
    template <class S, class IO> static void Fields(S& s, IO& io) { io.Record("person", s.person); }
};

struct Welcome {
    static constexpr const char* kType = "welcome";
    Person me;
    std::vector<RoomInfo> rooms;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Record("me", s.me);
        io.Records("rooms", s.rooms, kRoomListMax);
    }
};

struct RoomState {
    static constexpr const char* kType = "room";
    int room = 0;
    QString name;
    std::vector<TableInfo> tables;
    std::vector<Person> persons;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("room", s.room, 1, kRoomMax);
        io.Text("name", s.name, TextKind::ServerName);
        io.Records("tables", s.tables, kTableListMax);
        io.Records("persons", s.persons, kPersonListMax);
    }
};

struct SeatGiven {
    static constexpr const char* kType = "seat";
    SeatInfo seat;
    // The seat's fields stand at the top of the message.
    template <class S, class IO> static void Fields(S& s, IO& io) { SeatInfo::Fields(s.seat, io); }
};

struct TableChanged {
    static constexpr const char* kType = "table";
    TableInfo table;
    template <class S, class IO> static void Fields(S& s, IO& io) { io.Record("table", s.table); }
};

struct Presence {
    static constexpr const char* kType = "presence";
    Person person;
    bool here = true;
    std::optional<Where> where;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Record("person", s.person);
        io.Bool("here", s.here);
        // The writer sends an unset where as null, and the reader takes null or absence back as
        // unset.
        io.OptRecord("where", s.where);
    }
};

struct Said {
    static constexpr const char* kType = "said";
    uint32_t from = 0;
    QString nick;
    QString text;
    int64_t at = 0;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Num("from", s.from, 1, UINT32_MAX);
        io.Text("nick", s.nick, TextKind::Nick);
        io.Text("text", s.text, TextKind::Chat);
        // The bound of 2^53 keeps at within the range where a double, the form JSON numbers are
        // read in, holds every whole number exactly.
        io.Num("at", s.at, 0, INT64_C(1) << 53);
    }
};

struct PersonChanged {
    static constexpr const char* kType = "person";
    Person person;
    template <class S, class IO> static void Fields(S& s, IO& io) { io.Record("person", s.person); }
};

// Someone who opened a private table, or sits at one, asks him to it.
struct Invitation {
    static constexpr const char* kType = "invitation";
    Person from;
    int room = 0;
    int table = 0;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Record("from", s.from);
        io.Num("room", s.room, 1, kRoomMax);
        io.Num("table", s.table, 1, kTableMax);
    }
};

// The answer to an invite: those of its users who were told (signed in and
// not at the table already).
struct InviteSent {
    static constexpr const char* kType = "invitesent";
    QStringList users;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        // The list may be empty when no invited user was told, and an absent list reads as empty.
        io.Users("users", s.users, 0, kInviteMax);
    }
};

// To the opener of a private table: an invitee said no.
struct Declined {
    static constexpr const char* kType = "declined";
    Person by;
    int table = 0;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        io.Record("by", s.by);
        io.Num("table", s.table, 1, kTableMax);
    }
};

struct Error {
    static constexpr const char* kType = "error";
    QString code;
    QString text;
    template <class S, class IO> static void Fields(S& s, IO& io) {
        // The code may hold only a–z and '-'; the text may be empty.
        io.Text("code", s.code, TextKind::Code);
        io.Text("text", s.text, TextKind::ErrorText);
    }
};

} // namespace lobbyproto
