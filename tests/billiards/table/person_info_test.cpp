// What the person list tells about a person: credit and disconnect rate with
// their zero rules, and the lines of the person information menu.
#include "TableFixture.h"
#include "billiards/table/PersonInfo.h"

using namespace table_testing;

namespace {

// Checks the persons helpers on a TablePerson built in place: Credit and DisconnectRate as whole
// percentages, and InfoMenu's seven lines with their ids and GBK texts. The tests pin the zero
// cases and the integer rounding. They also pin which status and identity values give which line,
// and show that fields filled to the end without a terminator are read only as far as the record
// holds them.
TEST(PersonInfo, CreditAndDisconnectRate) {
    struct Case {
        int32_t started, forced, links, breaks;
        // The results are int64_t because the last case multiplies counts near two billion by 100,
        // past the int32 range.
        int64_t credit, rate;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},   // nothing played, never connected
        {0, 3, 10, 3, 0, 30}, // no started game: credit 0 whatever the exits
        {10, 1, 0, 5, 90, 0}, // no connection: rate 0 whatever the breaks
        {3, 1, 7, 2, 66, 28}, // integer division
        {2000000000, 1000000000, 2000000000, 2000000000, 50, 100}, // no overflow
    };
    // The expected values match (started − forced) × 100 / started and breaks × 100 / links,
    // truncated: 2 × 100 / 3 = 66 and 2 × 100 / 7 = 28. A zero divisor gives 0.
    for (const Case& c : cases) {
        TablePerson p;
        p.startgame_num = c.started;
        p.forceexit_num = c.forced;
        p.link_num = c.links;
        p.break_num = c.breaks;
        EXPECT_EQ(persons::Credit(p), c.credit) << c.started << " " << c.forced;
        EXPECT_EQ(persons::DisconnectRate(p), c.rate) << c.links << " " << c.breaks;
    }
}

TEST(PersonInfo, TheMenuLinesInOrder) {
    TablePerson p = makePerson(9, "lee", "小李", 1, 4, 3);
    p.watchno = -1;
    p.gamescore = 120;
    p.winnum = 5;
    p.losenum = 2;
    p.equalnum = 1;
    p.wealth = 300;
    p.money = 40;
    p.startgame_num = 10;
    p.forceexit_num = 1;
    p.link_num = 10;
    p.break_num = 3;
    p.bubble_points = 7;
    platform::gbk::copyToField(p.school_name, gbk("少林"));
    platform::gbk::copyToField(p.level_name, gbk("高手"));
    // Credit 90 and rate 30 on the fifth line follow from 10 started, 1 forced, 10 links and 3
    // breaks, by the same rules as the cases above.
    const std::vector<persons::MenuLine> expected = {
        {50001, gbk("魔法动作")},
        {51003, gbk("用户名：lee,昵称:小李,当前状态：游戏")},
        {51503, gbk("桌子:3,座位:1,旁观号:-1")},
        {52003, gbk("积分:120,赢:5,输:2,平:1,财富:300,Kavo币值:40\n")},
        {53003, gbk("信用度:90,断线率:30,泡点:7\n")},
        {54003, gbk("游戏派别:少林,级别:高手\n")},
        {55003, gbk("身份：无")},
    };
    EXPECT_EQ(persons::InfoMenu(p), expected);
}

TEST(PersonInfo, StatusLinesAndIdentity) {
    // A nickname of %s%d must come out literally, which rules out passing the nickname to a format
    // function as its format.
    TablePerson p = makePerson(9, "lee", "%s%d", 1, 4);
    struct Status {
        int16_t status;
        const char* line;
    } statuses[] = {
        {1, "用户名：lee,昵称:%s%d,当前状态：无"},
        {11, "用户名：lee,昵称:%s%d,当前状态：离开一会,马上回来"},
        {0, ""},
        {12, ""},
    };
    // Statuses 0 and 12 give an empty second line, while 1 and 11 each have a text of their own.
    for (const Status& s : statuses) {
        p.status = s.status;
        EXPECT_EQ(persons::InfoMenu(p)[1].text, gbk(s.line)) << s.status;
    }
    struct Identity {
        int16_t priority, member;
        const char* line;
    } identities[] = {
        {1, 1, "身份：Kavo管理员"}, // an administrator who is also a member
        {0, 1, "身份：Kavo会员"},
        {2, 0, "身份：无"},
    };
    // Priority 1 wins over membership, and priority 2 without membership gives the no-identity
    // line.
    for (const Identity& i : identities) {
        p.priority = i.priority;
        p.ismember = i.member;
        EXPECT_EQ(persons::InfoMenu(p)[6].text, gbk(i.line)) << i.priority << i.member;
    }
}

TEST(PersonInfo, UnterminatedFieldsStayInsideTheRecord) {
    TablePerson p;
    p.status = 4;
    // The four char fields are filled to their full size with no terminator; the expected lines
    // take 34 characters of each and nothing beyond.
    std::memset(p.username, 'u', sizeof p.username);
    std::memset(p.nickname, 'n', sizeof p.nickname);
    std::memset(p.school_name, 's', sizeof p.school_name);
    std::memset(p.level_name, 'l', sizeof p.level_name);
    const auto menu = persons::InfoMenu(p);
    EXPECT_EQ(menu[1].text, gbk("用户名：") + std::string(34, 'u') + gbk(",昵称:") +
                                std::string(34, 'n') + gbk(",当前状态：游戏"));
    EXPECT_EQ(menu[5].text, gbk("游戏派别:") + std::string(34, 's') + gbk(",级别:") +
                                std::string(34, 'l') + "\n");
}

} // namespace
