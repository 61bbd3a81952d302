// The grants a lobby gives the table server: which login each admits, and
// what refuses one (no grant, expired, already used, another seat), on a
// clock the tests move.

#include "tools/server/CGrantBook.h"

#include <gtest/gtest.h>

namespace server {
namespace {

using Verdict = CGrantBook::Verdict;
using Offer = CGrantBook::Offer;

// The test clock starts here and each grant from grantOf expires kLife (60 000 ms) later by
// default, so kStart + kLife is the first instant it stops admitting.
constexpr int64_t kStart = 1'700'000'000'000;
constexpr int64_t kLife = 60'000;

CGrant grantOf(const std::string& id, uint32_t person, uint16_t desk, int seat, bool watch,
               int64_t expires = kStart + kLife) {
    CGrant g;
    g.id = id;
    g.person.id = person;
    g.desk = desk;
    g.seat = seat;
    g.watch = watch;
    g.expiresMs = expires;
    return g;
}

class GrantBookTest : public ::testing::Test {
protected:
    int64_t now = kStart;
    // The book reads time only through this lambda, so a test moves the clock by assigning now;
    // the 4 is the bound that TheBookHoldsABoundedNumberOfGrants fills before Add answers Full.
    CGrantBook book{[this] { return now; }, 4};
};

// Two grants at desk 3: id 7 plays seat 0, id 8 watches seat 1.
struct LoginCase {
    const char* name;
    uint32_t person;
    uint16_t desk;
    int seat;
    bool watch;
    Verdict expected;
};

// Each case's name becomes the generated test's name, so names must be unique and usable as test
// identifiers.
std::string caseName(const ::testing::TestParamInfo<LoginCase>& info) {
    return info.param.name;
}

class GrantMatch : public GrantBookTest, public ::testing::WithParamInterface<LoginCase> {};

// Besides the verdict, this checks that Find returns a grant exactly when its verdict admits, and
// ReasonOf gives the failure text.
TEST_P(GrantMatch, TheLoginFindsItsGrantOrTheReason) {
    ASSERT_EQ(book.Add(grantOf("player", 7, 3, 0, false)), Offer::Held);
    ASSERT_EQ(book.Add(grantOf("watcher", 8, 3, 1, true)), Offer::Held);
    const LoginCase& c = GetParam();
    const auto check = book.Find(c.person, c.desk, c.seat, c.watch);
    EXPECT_EQ(check.verdict, c.expected) << CGrantBook::ReasonOf(check.verdict);
    EXPECT_EQ(check.grant.has_value(), check.Admits());
}

// A known person who gets the desk, the seat or the watch flag wrong gets OtherSeat; only a person
// with no grant at all gets NoGrant.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrantMatch,
    ::testing::Values(LoginCase{"PlayerAtHisSeat", 7, 3, 0, false, Verdict::Admit},
                      LoginCase{"WatcherOfHisSeat", 8, 3, 1, true, Verdict::Admit},
                      LoginCase{"WrongSeat", 7, 3, 1, false, Verdict::OtherSeat},
                      LoginCase{"WrongDesk", 7, 4, 0, false, Verdict::OtherSeat},
                      LoginCase{"PlayerGrantUsedToWatch", 7, 3, 0, true, Verdict::OtherSeat},
                      LoginCase{"WatcherGrantUsedToPlay", 8, 3, 1, false, Verdict::OtherSeat},
                      LoginCase{"SomebodyElse", 9, 3, 0, false, Verdict::NoGrant}),
    caseName);

TEST_F(GrantBookTest, AGrantAdmitsUntilItExpiresAndSaysSoForAWhile) {
    ASSERT_EQ(book.Add(grantOf("g", 7, 3, 0, false)), Offer::Held);
    // One millisecond before expiresMs the grant still admits; at expiresMs itself it is Expired,
    // so expiry is inclusive.
    now = kStart + kLife - 1;
    EXPECT_EQ(book.Find(7, 3, 0, false).verdict, Verdict::Admit);
    now = kStart + kLife;
    EXPECT_EQ(book.Find(7, 3, 0, false).verdict, Verdict::Expired);
    // Expired is reported for kTombstoneMs after expiry; after that the grant is forgotten and the
    // answer is NoGrant.
    now += CGrantBook::kTombstoneMs;
    EXPECT_EQ(book.Find(7, 3, 0, false).verdict, Verdict::NoGrant) << "expired grants are dropped";
    // Arriving with expiresMs equal to now already counts as expired, so Add refuses to hold it.
    EXPECT_EQ(book.Add(grantOf("late", 7, 3, 0, false, now)), Offer::Expired)
        << "a grant expired on arrival is not held";
}

TEST_F(GrantBookTest, AGrantAdmitsOneLoginAndItsHolderBackToHisSeat) {
    ASSERT_EQ(book.Add(grantOf("g", 7, 3, 0, false)), Offer::Held);
    const auto first = book.Find(7, 3, 0, false);
    ASSERT_EQ(first.verdict, Verdict::Admit);
    // Admitted marks the grant as used; without it the same login would be admitted again.
    book.Admitted(first.grant->id);
    EXPECT_EQ(book.Find(7, 3, 0, false).verdict, Verdict::Used) << "no second login beside him";

    // His connection drops and the table keeps his seat, past the grant's
    // expiry: he comes back on the grant he was admitted with.
    book.Away("g");
    // The clock is now a whole kLife past expiry, yet Readmit still comes because Away holds the
    // grant for its admitted holder.
    now = kStart + 2 * kLife;
    const auto back = book.Find(7, 3, 0, false);
    ASSERT_EQ(back.verdict, Verdict::Readmit);
    EXPECT_EQ(back.grant->id, "g");
    // Readmission is bound to the seat the grant named.
    EXPECT_EQ(book.Find(7, 3, 1, false).verdict, Verdict::OtherSeat);
    book.Admitted("g");
    EXPECT_EQ(book.Find(7, 3, 0, false).verdict, Verdict::Used);

    // He leaves for good: the grant admits nobody any more.
    book.Away("g");
    ASSERT_EQ(book.AwayGrants().size(), 1u);
    // Release succeeds only for a grant that is away, and only once; afterwards Find still says
    // Used rather than NoGrant.
    EXPECT_TRUE(book.Release("g"));
    EXPECT_FALSE(book.Release("g")) << "he leaves once";
    EXPECT_TRUE(book.AwayGrants().empty());
    EXPECT_EQ(book.Find(7, 3, 0, false).verdict, Verdict::Used);
}

TEST_F(GrantBookTest, AGrantIdIsHeldOnce) {
    ASSERT_EQ(book.Add(grantOf("g", 7, 3, 0, false)), Offer::Held);
    // A second Add with the same id is refused, and the first grant is kept, so the second grant's
    // login finds nothing.
    EXPECT_EQ(book.Add(grantOf("g", 9, 5, 1, false)), Offer::Replayed);
    EXPECT_EQ(book.Find(9, 5, 1, false).verdict, Verdict::NoGrant);

    book.Admitted("g");
    book.Away("g");
    book.Release("g");
    // Half the tombstone time has passed, so the used id is still remembered.
    now += CGrantBook::kTombstoneMs / 2;
    EXPECT_EQ(book.Add(grantOf("g", 7, 3, 0, false, now + kLife)), Offer::Replayed)
        << "also once it was used";

    ASSERT_EQ(book.Add(grantOf("r", 8, 3, 1, false, now + kLife)), Offer::Held);
    ASSERT_TRUE(book.Revoke("r"));
    EXPECT_EQ(book.Add(grantOf("r", 8, 3, 1, false, now + kLife)), Offer::Replayed)
        << "and once it was revoked";
}

TEST_F(GrantBookTest, ARevokedGrantAdmitsNobodyButAnAdmittedOneStays) {
    ASSERT_EQ(book.Add(grantOf("a", 7, 3, 0, false)), Offer::Held);
    ASSERT_EQ(book.Add(grantOf("b", 8, 3, 1, false)), Offer::Held);
    // Revoke works once, on a held grant that nobody has used; unknown ids return false.
    EXPECT_TRUE(book.Revoke("a"));
    EXPECT_EQ(book.Find(7, 3, 0, false).verdict, Verdict::NoGrant);
    EXPECT_FALSE(book.Revoke("a"));
    EXPECT_FALSE(book.Revoke("unknown"));

    book.Admitted("b");
    book.Away("b");
    // Once admitted, a grant can no longer be revoked, and its holder keeps readmission.
    EXPECT_FALSE(book.Revoke("b")) << "he keeps the seat he took";
    EXPECT_EQ(book.Find(8, 3, 1, false).verdict, Verdict::Readmit);
}

TEST_F(GrantBookTest, TheBookHoldsABoundedNumberOfGrants) {
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(book.Add(grantOf("g" + std::to_string(i), 7, 3, 0, false)), Offer::Held);
    EXPECT_EQ(book.Add(grantOf("g4", 7, 3, 0, false)), Offer::Full);
    // Once the grants have expired and gone, there is room again.
    now = kStart + kLife + CGrantBook::kTombstoneMs;
    // The new grant must expire after the moved clock, or Add would answer Expired instead of
    // Held.
    EXPECT_EQ(book.Add(grantOf("g5", 7, 3, 0, false, now + kLife)), Offer::Held);
}

} // namespace
} // namespace server
