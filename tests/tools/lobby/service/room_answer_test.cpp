// The answer to `enter` for rooms of every size: each message within the
// limit a hall takes, and the room's message with what is left out together
// make the whole room, in its order, the persons with where they are.

#include "game/lobbyproto/Envelope.h"
#include "game/lobbyproto/Limits.h"
#include "tools/lobby/service/RoomAnswer.h"

#include <gtest/gtest.h>

namespace lobby {
namespace {

lobbyproto::RoomState Room(int tables, int persons) {
    lobbyproto::RoomState room;
    room.room = 1;
    room.name = QStringLiteral("新手球房");
    for (int t = 1; t <= tables; ++t)
        room.tables.push_back(
            {t, {static_cast<uint32_t>(2 * t), static_cast<uint32_t>(2 * t + 1)}, 1, false, true});
    for (int p = 1; p <= persons; ++p) {
        lobbyproto::Person person;
        person.id = static_cast<uint32_t>(p);
        person.user = QStringLiteral("player_%1").arg(p, 8, 10, QLatin1Char('0'));
        person.nick = QStringLiteral("球手球手球手球手%1").arg(p);
        room.persons.push_back(person);
    }
    return room;
}

std::optional<lobbyproto::Where> WhereOfPerson(uint32_t person) {
    if (person % 3 == 0)
        return std::nullopt; // standing in the room
    return lobbyproto::Where{static_cast<int>(person / 3 + 1), static_cast<int>(person % 2),
                             person % 3 == 2};
}

TEST(RoomAnswer, EveryMessageFitsAndTheRoomIsWhole) {
    struct Case {
        int tables, persons;
        bool split; // persons or tables follow the room's message
    };
    for (const Case c : {Case{30, 60, false}, Case{30, 120, true}, Case{500, 1000, true},
                         Case{1, 1000, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.tables << " tables, " << c.persons << " persons");
        const lobbyproto::RoomState whole = Room(c.tables, c.persons);
        const CRoomAnswer a = FitRoom(whole, 42, WhereOfPerson, lobbyproto::kMaxMessageBytes);

        EXPECT_LE(lobbyproto::Encode(a.room, 42).size(), lobbyproto::kMaxMessageBytes);
        for (const auto& t : a.tables)
            EXPECT_LE(lobbyproto::Encode(t).size(), lobbyproto::kMaxMessageBytes);
        for (const auto& p : a.persons)
            EXPECT_LE(lobbyproto::Encode(p).size(), lobbyproto::kMaxMessageBytes);
        EXPECT_EQ(!a.tables.empty() || !a.persons.empty(), c.split);

        EXPECT_EQ(a.room.room, whole.room);
        EXPECT_EQ(a.room.name, whole.name);
        std::vector<lobbyproto::TableInfo> tables = a.room.tables;
        for (const auto& t : a.tables)
            tables.push_back(t.table);
        EXPECT_EQ(tables, whole.tables);
        std::vector<lobbyproto::Person> persons = a.room.persons;
        for (const auto& p : a.persons) {
            EXPECT_TRUE(p.here);
            EXPECT_EQ(p.where, WhereOfPerson(p.person.id));
            persons.push_back(p.person);
        }
        EXPECT_EQ(persons, whole.persons);
        // Persons only follow once every table is in the room's message.
        if (!a.tables.empty()) {
            EXPECT_TRUE(a.room.persons.empty());
        }
    }
}

} // namespace
} // namespace lobby
