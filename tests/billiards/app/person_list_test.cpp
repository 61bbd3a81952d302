// The person list the hall fills: how a PERSON becomes a table person,
// duplicates, the own person by name and by id, the person at a table
// position, and the level names.

#include "billiards/app/CTableSettings.h"
#include "billiards/app/LevelNames.h"
#include "tests/lobby/support/LobbyPersons.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using billiards::CPersonList;
using billiards::CTableSettings;

using test_support::gbkRun;
using test_support::lobbyPerson;

// Tests turn lobby PERSON records into TablePerson records, then check how CPersonList stores and
// finds them, how CTableSettings::FindPersonAt picks the person at a desk, seat and status, and
// how levelIndex and applyLevelName turn a game score into a level and its name.
// tablePersonFromLobby copies numbers as they are and cuts texts to fit their fields with a
// terminator, never inside a character. It also rewrites the status so that only a watcher keeps
// the one it was given. CPersonList ignores a second record with the same id and keeps record
// addresses stable, so a pointer such as the own person stays valid while the list grows.
TEST(PersonList, CopiesEveryFieldAndBoundsTheTexts) {
    PERSON p = lobbyPerson(7, "");
    // Filled with no terminator, so the conversion has to cut to make room for one; the expected
    // username loses the trailing "y".
    std::memcpy(p.username, (gbkRun(16) + "xy").data(), 34); // 34 bytes, no terminator
    std::memcpy(p.nickname, gbkRun(17).data(), 34);          // a cut would split a character
    std::memcpy(p.school_name, gbkRun(10).data(), 20);
    // Twenty bytes with no terminator: the expected level name keeps the first 19 and gives the
    // last byte to the terminator.
    std::memcpy(p.level_name, "0123456789012345678X", 20);
    // Forty 'r' bytes with no terminator; the table person keeps 39 of them plus the terminator.
    std::memset(p.m_sSRemark, 'r', 40);
    std::strcpy(p.m_sDRemark, "d");
    std::strcpy(p.m_sCRemark, "c");
    p.sex = 1;
    p.priority = 1;
    p.forbidtype = 0x8000;
    p.headpicid = 12;
    p.ismember = 1;
    p.level = 3;
    p.wealth = 99;
    p.money = -5;
    p.groupid = -2;
    p.ip = 11;
    p.proxyip = 12;
    p.networkspeed = 13;
    p.link_num = 14;
    p.break_num = 15;
    p.startgame_num = 16;
    p.forceexit_num = 17;
    p.is_permit_watch = 1;
    p.gamescore = 18;
    p.winnum = 19;
    p.losenum = 20;
    p.equalnum = 21;
    p.score_level = 22;
    p.teamid = 23;
    p.watchno = 2;
    p.ismyfriend = -1;
    p.ismydislike = 1;

    // Every table field compared below is set above, except desk and seat, which come from
    // lobbyPerson, and the fields the table protocol fills later.
    const TablePerson t = billiards::tablePersonFromLobby(p);
    EXPECT_EQ(t.id, 7u);
    EXPECT_EQ(std::string(t.username), gbkRun(16) + "x");
    EXPECT_EQ(std::string(t.nickname), gbkRun(16)); // never half a character
    EXPECT_EQ(std::string(t.school_name), gbkRun(9) + "");
    EXPECT_EQ(std::string(t.level_name), "0123456789012345678");
    EXPECT_EQ(std::string(t.m_sSRemark), std::string(39, 'r'));
    EXPECT_STREQ(t.m_sDRemark, "d");
    EXPECT_STREQ(t.m_sCRemark, "c");
    EXPECT_EQ(t.sex, 1);
    EXPECT_EQ(t.priority, 1);
    EXPECT_EQ(t.forbidtype, 0x8000);
    EXPECT_EQ(t.headpicid, 12);
    EXPECT_EQ(t.ismember, 1);
    EXPECT_EQ(t.level, 3);
    EXPECT_EQ(t.wealth, 99);
    EXPECT_EQ(t.money, -5);
    EXPECT_EQ(t.groupid, -2); // widened with its sign
    EXPECT_EQ(t.ip, 11);
    EXPECT_EQ(t.proxyip, 12);
    EXPECT_EQ(t.networkspeed, 13);
    EXPECT_EQ(t.link_num, 14);
    EXPECT_EQ(t.break_num, 15);
    EXPECT_EQ(t.startgame_num, 16);
    EXPECT_EQ(t.forceexit_num, 17);
    EXPECT_EQ(t.is_permit_watch, 1);
    EXPECT_EQ(t.gamescore, 18);
    EXPECT_EQ(t.winnum, 19);
    EXPECT_EQ(t.losenum, 20);
    EXPECT_EQ(t.equalnum, 21);
    EXPECT_EQ(t.score_level, 22);
    EXPECT_EQ(t.teamid, 23);
    // Desk 1 and seat 0 were not set in this test, so they are the values lobbyPerson gave the
    // PERSON.
    EXPECT_EQ(t.deskno, 1);
    EXPECT_EQ(t.seatno, 0);
    EXPECT_EQ(t.watchno, 2);
    EXPECT_EQ(t.ismyfriend, -1);
    EXPECT_EQ(t.ismydislike, 1);
    // What only the table protocol fills keeps its initial value.
    EXPECT_EQ(t.bubble_points, 0);
    EXPECT_EQ(t.flag_a, 1);
    EXPECT_EQ(t.flag_e, -1);
}

// Only the watcher status 5 is kept. Every other value, including 0 to 4, 6, negatives and larger
// numbers, is stored as 4, the status of a person at the table.
TEST(PersonList, EveryoneButAWatcherSitsAtTheTable) {
    const struct {
        int16_t given;
        int16_t stored;
    } cases[] = {{0, 4}, {1, 4}, {3, 4}, {4, 4}, {5, 5}, {6, 4}, {-1, 4}, {11, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(billiards::tablePersonFromLobby(lobbyPerson(1, "a", c.given)).status, c.stored)
            << c.given;
}

// AddPerson returns nullptr for an id already in the list and leaves the first record as it was:
// its name stays "first" and its status stays 4, not the watcher status 5 the duplicate carried.
TEST(PersonList, ASecondPersonWithTheSameIdIsIgnored) {
    CPersonList list;
    ASSERT_TRUE(list.AddPerson(lobbyPerson(5, "first")));
    EXPECT_EQ(list.AddPerson(lobbyPerson(5, "second", 5)), nullptr);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].username, "first");
    EXPECT_EQ(list[0].status, 4);
}

// Two records share the name "ann", so the name lookup returns the later one (id 3). A name must
// match in full: a prefix or an empty name finds nobody. FindFirstById returns the address of the
// stored record itself.
TEST(PersonList, OwnPersonByNameIsTheLastAndByIdTheFirst) {
    CPersonList list;
    list.AddPerson(lobbyPerson(1, "ann"));
    list.AddPerson(lobbyPerson(2, "bob"));
    list.AddPerson(lobbyPerson(3, "ann"));
    EXPECT_EQ(list.FindLastByUserName("ann")->id, 3u);
    EXPECT_EQ(list.FindLastByUserName("bob")->id, 2u);
    EXPECT_EQ(list.FindLastByUserName("an"), nullptr);
    EXPECT_EQ(list.FindLastByUserName(""), nullptr);
    EXPECT_EQ(list.FindFirstById(2), &list[1]);
    EXPECT_EQ(list.FindFirstById(9), nullptr);
}

// The pointer AddPerson returned for the first record must still be the one found by id after 98
// more additions, so adding never moves records already stored.
TEST(PersonList, RecordsStayWhereTheyAreWhileTheListGrows) {
    CPersonList list;
    TablePerson* first = list.AddPerson(lobbyPerson(1, "ann"));
    for (uint32_t id = 2; id < 100; ++id)
        list.AddPerson(lobbyPerson(id, "x"));
    EXPECT_EQ(list.FindFirstById(1), first);
}

// The three people added with status 3 are stored with status 4, and the watcher keeps 5. So a
// search for status 3 finds nobody, while a search for 4 or 5 tells players from the watcher of
// the same seat.
TEST(PersonList, PersonAtATablePosition) {
    CTableSettings s;
    s.m_Persons.AddPerson(lobbyPerson(1, "p-desk1-seat0", 3, 1, 0));
    s.m_Persons.AddPerson(lobbyPerson(2, "w-desk1-seat0", 5, 1, 0));
    s.m_Persons.AddPerson(lobbyPerson(3, "p-desk2-seat0", 3, 2, 0));
    s.m_Persons.AddPerson(lobbyPerson(4, "p-desk2-seat1", 3, 2, 1));
    const struct {
        int doubleMode, reviewMode;
        int16_t desk, seat, status;
        uint32_t expected; // 0: nobody
    } cases[] = {
        {0, 0, 2, 0, 4, 1}, // one desk per table: the desk is not asked
        {0, 0, 2, 0, 5, 2}, // the watcher of that seat
        {1, 0, 2, 0, 4, 3}, // two desks: the desk counts
        {1, 0, 1, 0, 4, 1}, {1, 0, 1, 1, 4, 0},
        {1, 0, 2, 1, 4, 4}, {1, 1, 2, 0, 4, 1}, // review: the desk is not asked
        {0, 0, 1, 0, 3, 0},                     // the status given by the hall was replaced
    };
    for (const auto& c : cases) {
        s.m_bDoubleMode = c.doubleMode;
        s.m_bReviewMode = c.reviewMode;
        // The mode flags are changed on the same settings for each case, so the person list stays
        // the same for every row.
        const TablePerson* p = s.FindPersonAt(c.desk, c.seat, c.status);
        EXPECT_EQ(p ? p->id : 0u, c.expected)
            << "double " << c.doubleMode << " review " << c.reviewMode << " desk " << c.desk
            << " seat " << c.seat << " status " << c.status;
    }
}

// Level n starts at step·2^(n−1) and the index stops at 9. With step 100, the score 450 reaches
// 400 = 100·4 but not 800, so it is level 3, and 25600 = 100·256 is the first score of level 9. A
// step of zero or less, or a score below one step, gives 0. The last case shows the arithmetic
// can't overflow an int: step and score of 2,000,000,000 give level 1.
TEST(LevelNames, LevelIndexDoublesPerStep) {
    const struct {
        int64_t step, score;
        int level;
    } cases[] = {
        {100, 450, 3},
        {100, 400, 3},
        {100, 399, 2},
        {100, 99, 0},
        {100, 100, 1},
        {100, 199, 1},
        {100, 200, 2},
        {100, 12799, 7},
        {100, 12800, 8},
        {100, 25599, 8},
        {100, 25600, 9},
        {100, 1'000'000, 9},
        {0, 0, 0},
        {0, 1'000'000, 0},
        {100, -5, 0},
        {-100, 50, 0},
        {1, 255, 8},
        {1, 256, 9},
        {2'000'000'000, 2'000'000'000, 1}, // 256 steps do not fit an int
    };
    for (const auto& c : cases)
        EXPECT_EQ(billiards::levelIndex(c.step, c.score), c.level)
            << "step " << c.step << " score " << c.score;
}

// Five names cover levels 0 to 4. A score of 800 with step 100 is level 4, whose long name is cut
// to 19 bytes. Level 5 (1600) and level 9 (25600) have no name in the list, so the old name stays.
TEST(LevelNames, NameOfTheLevelWhenTheHallListedIt) {
    const std::vector<std::string> names = {"zero", "one", "two", "three",
                                            "a name longer than nineteen bytes"};
    const struct {
        int step, score;
        const char* before;
        const char* after;
    } cases[] = {
        {100, 450, "old", "three"}, {100, 50, "old", "zero"},
        {0, 9999, "old", "zero"},   {100, 800, "old", "a name longer than "}, // cut to 19 bytes
        {100, 1600, "old", "old"}, // level 5: not listed, kept
        {100, 25600, "old", "old"},
    };
    for (const auto& c : cases) {
        // level_name is overwritten by strcpy before each run, so a name left over from an earlier
        // case cannot affect the next one.
        TablePerson p;
        std::strcpy(p.level_name, c.before);
        p.gamescore = c.score;
        billiards::applyLevelName(p, c.step, names);
        EXPECT_STREQ(p.level_name, c.after) << c.score;
    }
}

} // namespace
