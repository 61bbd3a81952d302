/*
 * Checks CPlayers, a pair of entries (name, score, chances, ready mark) addressed by loc 0 or 1,
 * plus the loc whose turn it is. Every setter in these tests ignores locs outside 0…1, and
 * SetPersonInfo also ignores a null record. Negative score or chances in a PersonInfo keep the
 * current values, scores are kept in 16 bits, and names are cut to 256 bytes.
 */
#include "desk/model/CPlayers.h"

#include <gtest/gtest.h>
#include <string>

namespace desk {
namespace {

TEST(Players, PersonInfoFillsTheEntryOfLocZeroOrOne) {
    CPlayers p;
    const PersonInfo info{"\xd5\xc5\xc8\xfd", 12, 3}; // GBK bytes stay as they are
    p.SetPersonInfo(1, &info);
    EXPECT_EQ(p.Entry(1).m_sName, "\xd5\xc5\xc8\xfd");
    EXPECT_EQ(p.Entry(1).m_nScore, 12);
    EXPECT_EQ(p.Entry(1).m_nChances, 3);
    // The other loc keeps its empty default name.
    EXPECT_EQ(p.Entry(0).m_sName, "");
}

TEST(Players, NegativeValuesKeepTheCurrentOnes) {
    CPlayers p;
    const PersonInfo first{"a", 5, 2};
    p.SetPersonInfo(0, &first);
    const PersonInfo second{"b", -1, -7};
    // The name is replaced, but the negative score and chances leave 5 and 2 in place.
    p.SetPersonInfo(0, &second);
    EXPECT_EQ(p.Entry(0).m_sName, "b");
    EXPECT_EQ(p.Entry(0).m_nScore, 5);
    EXPECT_EQ(p.Entry(0).m_nChances, 2);
}

TEST(Players, OtherLocsAndMissingRecordsChangeNothing) {
    CPlayers p;
    const PersonInfo info{"x", 9, 9};
    for (int loc : {-1, 2, 100})
        p.SetPersonInfo(loc, &info);
    p.SetPersonInfo(0, nullptr);
    // A null name leaves the name empty while the score and chances are still taken.
    const PersonInfo noName{nullptr, 4, 1};
    p.SetPersonInfo(1, &noName);
    EXPECT_EQ(p.Entry(0).m_nScore, 0);
    EXPECT_EQ(p.Entry(1).m_nScore, 4);
    EXPECT_EQ(p.Entry(1).m_sName, "");
    p.SetScore(2, 5);
    p.SetChances(-1, 5);
    p.SetReady(3, true);
    EXPECT_EQ(p.Entry(0).m_nChances, 0);
    // Loc 1 keeps the chances of 1 from noName, so SetChances on loc −1 changed nothing.
    EXPECT_EQ(p.Entry(1).m_nChances, 1);
}

TEST(Players, ScoresAreSixteenBit) {
    CPlayers p;
    p.SetScore(0, 70000);
    // 70000 − 65536 = 4464: only the low 16 bits survive.
    EXPECT_EQ(p.Entry(0).m_nScore, 4464);
}

TEST(Players, TurnChancesGoToThePlayerToMoveOnly) {
    CPlayers p;
    p.SetChances(0, 3);
    // Giving loc 1 two chances also drops loc 0's earlier 3 to 0.
    p.GiveTurnChances(1, 2);
    EXPECT_EQ(p.Entry(1).m_nChances, 2);
    EXPECT_EQ(p.Entry(0).m_nChances, 0);
}

TEST(Players, TurnLocIsZeroOneOrNone) {
    CPlayers p;
    EXPECT_EQ(p.TurnLoc(), kNoTurn);
    p.SetTurnLoc(1);
    EXPECT_EQ(p.TurnLoc(), 1);
    // An out-of-range loc resets the turn to kNoTurn rather than keeping 1.
    p.SetTurnLoc(5);
    EXPECT_EQ(p.TurnLoc(), kNoTurn);
}

TEST(Players, ReadyMarks) {
    CPlayers p;
    p.SetReady(0, true);
    p.SetReady(1, true);
    EXPECT_EQ(p.Entry(0).m_nReady, 1);
    p.ClearReady();
    EXPECT_EQ(p.Entry(0).m_nReady, 0);
    EXPECT_EQ(p.Entry(1).m_nReady, 0);
}

TEST(Players, UnterminatedNamesAreCut) {
    CPlayers p;
    const std::string longName(1000, 'n');
    const PersonInfo info{longName.c_str(), 0, 0};
    p.SetPersonInfo(0, &info);
    // A 1000-character name is stored as its first 256 bytes.
    EXPECT_EQ(p.Entry(0).m_sName.size(), 256u);
}

} // namespace
} // namespace desk
