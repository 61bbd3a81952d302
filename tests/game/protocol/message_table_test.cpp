/*
 * Checks the message catalogue behind MessageRows. The rows must be unique and ascending, and
 * lookups by type give names per direction, groups, trailer rules, send flags, recovery and
 * person-family membership, and minimum body sizes. Several tests scan every 16-bit type or every
 * row, so an extra or missing entry fails. The last test feeds each row's minimum body of zeros
 * through DispatchFromServer and DispatchFromClient and checks that the message built from it has
 * the catalogue size.
 */
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/MessageTable.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <string>

using namespace protocol;

namespace {

using TypeList = std::initializer_list<uint16_t>;

TEST(MessageTable, TrailerExemptionsAreExactlyTheListedTypes) {
    // 13 single types, plus four for each person family added below.
    std::set<int> expected = {3002, 3003, 3004, 3009, 3010, 3011, 3016,
                              3027, 3033, 3806, 3817, 3819, 3821};
    // Families k = 0..8 sit 50 apart from 3100, each with offsets 6, 7, 10 and 11: for k = 2 these
    // are 3206, 3207, 3210 and 3211, 36 types in all.
    for (int k = 0; k <= 8; ++k)
        for (int d : {6, 7, 10, 11})
            expected.insert(3100 + 50 * k + d);
    // Every type from 0 to 0xFFFF is tried, so an exemption outside the list fails too.
    for (int type = 0; type <= 0xFFFF; ++type)
        EXPECT_EQ(IsTrailerExempt(uint16_t(type)), expected.count(type) == 1) << type;
}

TEST(MessageTable, OnlyLoginLeaveSeatAndThePlainChatLineUseTheFixedTrailer) {
    std::size_t count = 0;
    const MessageInfo* rows = MessageRows(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Only rows 3001, 3005 and 3009 may use the fixed client trailer; any other row that uses
        // it fails.
        const bool fixed = rows[i].type == 3001 || rows[i].type == 3005 || rows[i].type == 3009;
        EXPECT_EQ(rows[i].clientTrailer == TrailerKind::Fixed, fixed) << rows[i].type;
    }
}

TEST(MessageTable, NumbersAreUniqueAndAscending) {
    std::size_t count = 0;
    const MessageInfo* rows = MessageRows(count);
    // 82 rows; strictly increasing numbers also rule out duplicates.
    ASSERT_EQ(count, 24u + 18u + 36u + 4u);
    for (std::size_t i = 1; i < count; ++i)
        EXPECT_LT(rows[i - 1].type, rows[i].type);
}

TEST(MessageTable, NamesFollowTheDirection) {
    // The same number names a different message in each direction; the one-argument calls shown
    // here return the server names.
    EXPECT_STREQ(MessageName(3026, true), "CGame_End_Server");
    EXPECT_STREQ(MessageName(3026, false), "CExit_Game");
    EXPECT_STREQ(MessageName(3027, true), "CPerson_Leave_Server");
    EXPECT_STREQ(MessageName(3027, false), "CExit_Watch");
    EXPECT_STREQ(MessageName(618), "CCrash_End_InPlay_Server");
    EXPECT_STREQ(MessageName(617, false), "CCrash_End_InPlay");
    EXPECT_STREQ(MessageName(3306), "CPerson_List_Server");
    EXPECT_STREQ(MessageName(3511), "CAvatar_Item_Server");
    // Asked for a server form that does not exist, the name comes back without the C prefix and
    // the _Server suffix; a type with no row gives an empty string.
    EXPECT_STREQ(MessageName(617, true), "Crash_End_InPlay"); // no server form
    EXPECT_STREQ(MessageName(600), "");
    // Family constants follow 3100 + 50k + offset: Person_List_3 is 3100 + 150 + 6 = 3256 and
    // Avatar_Item_8 is 3100 + 400 + 11 = 3511.
    EXPECT_EQ(msg::Person_List_3, 3256);
    EXPECT_EQ(msg::Avatar_Item_8, 3511);
}

TEST(MessageTable, Groups) {
    for (uint16_t t : TypeList{3009, 3021, 3819})
        EXPECT_EQ(GroupOf(t), MessageGroup::Chat) << t;
    for (uint16_t t = 601; t <= 646; ++t) {
        // Only types FindMessage knows are checked in this range.
        if (FindMessage(t)) {
            EXPECT_EQ(GroupOf(t), MessageGroup::Billiards) << t;
        }
    }
    for (uint16_t t : TypeList{3001, 3010, 3011, 3040, 3106, 3806, 3821})
        EXPECT_EQ(GroupOf(t), MessageGroup::Table) << t;
    // 3012 falls in no group.
    EXPECT_EQ(GroupOf(3012), MessageGroup::Unknown);
}

TEST(MessageTable, RecoveryMessagesAreExactlyTheSixRebuildingTypes) {
    struct Case {
        uint16_t type;
        bool recovery;
    };
    // Of the types shown, only 641, 643, 645 and 646 count as recovery; 640, 647 and the same
    // digits in 3641 do not.
    for (const Case& c : {Case{631, false}, Case{640, false}, Case{641, true}, Case{643, true},
                          Case{645, true}, Case{646, true}, Case{647, false}, Case{601, false},
                          Case{3641, false}, Case{0, false}, Case{0xFFFF, false}})
        EXPECT_EQ(IsRecovery(c.type), c.recovery) << c.type;
    for (uint16_t t = msg::Recover_Idle; t <= msg::Recover_Moving; ++t)
        EXPECT_EQ(GroupOf(t), MessageGroup::Billiards) << t;
}

TEST(MessageTable, PersonFamilies) {
    // The family is (type - 3100) / 50 when the offset within the fifty is 6, 7, 10 or 11 and the
    // family is 0..8: 3161 is 3150 + 11, family 1, while 3556 has offset 6 but would be family 9,
    // so it gives -1.
    EXPECT_EQ(PersonFamilyOf(3106), 0);
    EXPECT_EQ(PersonFamilyOf(3161), 1);
    EXPECT_EQ(PersonFamilyOf(3257), 3);
    EXPECT_EQ(PersonFamilyOf(3510), 8);
    for (uint16_t t : TypeList{3100, 3105, 3108, 3112, 3512, 3556, 3806})
        EXPECT_EQ(PersonFamilyOf(t), -1) << t;
}

TEST(MessageTable, KeepAliveAndInGameFlags) {
    for (uint16_t t : TypeList{602, 607, 608, 609, 615, 616, 617, 621, 622, 623, 625, 3026, 3031})
        EXPECT_EQ(SendFlagsOf(t), KeepAlive | InGame) << t;
    for (uint16_t t : TypeList{3011, 3021, 3027, 3032, 3040})
        EXPECT_EQ(SendFlagsOf(t), KeepAlive) << t;
    EXPECT_EQ(SendFlagsOf(3005), InGame);
    // Login and the plain chat line carry neither flag.
    for (uint16_t t : TypeList{3001, 3009})
        EXPECT_EQ(SendFlagsOf(t), 0) << t;
}

// The body sizes of the catalogue, by direction.
TEST(MessageTable, BodySizesOfTheCatalogue) {
    const struct {
        uint16_t type;
        uint32_t client, server; // 0: that direction does not exist
    } sizes[] = {
        {601, 0, 6},    {602, 4, 4},    {605, 0, 1096}, {607, 8, 8},      {608, 28, 28},
        {609, 1096, 0}, {610, 0, 1100}, {615, 8, 8},    {616, 28, 28},    {617, 1100, 0},
        {618, 0, 1096}, {621, 16, 16},  {622, 20, 20},  {623, 4, 0},      {624, 0, 6},
        {625, 8, 0},    {626, 0, 12},   {631, 0, 44},   {641, 0, 10},     {642, 0, 1104},
        {643, 0, 1120}, {644, 0, 1108}, {645, 0, 1124}, {646, 0, 1104},   {3001, 16, 0},
        {3002, 0, 8},   {3003, 0, 12},  {3004, 0, 8},   {3005, 8, 0},     {3009, 48, 48},
        {3010, 0, 28},  {3016, 0, 8},   {3021, 48, 48}, {3026, 8, 8},     {3027, 12, 12},
        {3031, 8, 8},   {3032, 16, 16}, {3033, 0, 12},  {3040, 228, 228}, {3041, 0, 20},
        {3045, 0, 8},   {3107, 0, 256}, {3257, 0, 264}, {3307, 0, 228},   {3357, 0, 236},
        {3407, 0, 228}, {3111, 0, 176}, {3817, 0, 48},  {3819, 0, 48},    {3821, 0, 12},
    };
    // ClientMinBody and ServerMinBody must both match, so a size filed under the wrong direction
    // fails.
    for (const auto& s : sizes) {
        EXPECT_EQ(ClientMinBody(s.type), s.client) << s.type;
        EXPECT_EQ(ServerMinBody(s.type), s.server) << s.type;
    }
    // Lists hold any number of whole records.
    for (uint16_t t : TypeList{3106, 3110, 3806})
        EXPECT_EQ(ServerMinBody(t), 0u) << t;
}

// Every fixed-size message builds exactly its catalogue size, in both
// directions, through the dispatch the type table generates.
TEST(MessageTable, DefaultMessagesBuildTheirCatalogueSize) {
    std::size_t count = 0;
    const MessageInfo* rows = MessageRows(count);
    const auto sizeOf = [](const auto& m) { return m.Build().size(); };
    for (std::size_t i = 0; i < count; ++i) {
        const MessageInfo& r = rows[i];
        // 2000 zero bytes exceed every catalogue size, so the first expected bytes serve as a
        // minimal body.
        const std::vector<uint8_t> zeros(2000, 0);
        for (const bool fromServer : {true, false}) {
            const uint32_t expected = fromServer ? r.serverMinBody : r.clientMinBody;
            std::size_t built = 0;
            const auto result = fromServer
                                    ? DispatchFromServer(r.type, std::span(zeros).first(expected),
                                                         [&](const auto& m) { built = sizeOf(m); })
                                    : DispatchFromClient(r.type, std::span(zeros).first(expected),
                                                         [&](const auto& m) { built = sizeOf(m); });
            // An empty name for this direction marks a message that does not travel that way, and
            // dispatch must then report Unknown.
            if (*(fromServer ? r.serverName : r.clientName) == '\0') {
                EXPECT_EQ(result, DispatchResult::Unknown) << r.type;
                continue;
            }
            // Taken means dispatch handed a typed message to the callback, which records the size
            // of that message rebuilt.
            ASSERT_EQ(result, DispatchResult::Taken) << r.type << " " << fromServer;
            const bool chat = r.group == MessageGroup::Chat;
            // A chat line's text always ends with its zero.
            EXPECT_EQ(built, expected + (chat ? 1 : 0)) << r.type << " " << fromServer;
        }
    }
}

} // namespace
