/*
 * Checks conversion between world values in doubles and SphereRecord, an integer record in
 * millionths, in both directions. makeSphereRecord writes a record, and readSphereRecords (from
 * bytes) and firstSphereRecords (from a span) take the first sixteen records or nothing.
 * placementFrom reads one record back into a BallPlacement. Records are taken by array position,
 * never by their index field.
 */
#include "desk/model/SphereRecords.h"
#include "desk/model/Units.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace desk {
namespace {

TEST(SphereRecords, WriterFillsEveryFieldInInterfaceUnits) {
    Rotation r{};
    for (std::size_t k = 0; k < r.size(); ++k)
        r[k] = 0.1 * static_cast<double>(k) - 0.55;
    // −1.2345678 becomes −1234567, cut towards zero rather than rounded, and 18.45 becomes
    // 18450000. No height is passed, yet m_nZ comes out as 1000000.
    const SphereRecord rec = makeSphereRecord(9, -1.2345678, 18.45, kPocketedThisShot, r);
    EXPECT_EQ(rec.index, 9);
    EXPECT_EQ(rec.m_nX, -1234567);
    EXPECT_EQ(rec.m_nY, 18450000);
    EXPECT_EQ(rec.m_nZ, 1000000);
    // kPocketedThisShot is written into m_nStatus as 2.
    EXPECT_EQ(rec.m_nStatus, 2);
    EXPECT_EQ(rec.reserved0, 0);
    EXPECT_EQ(rec.reserved1, 0);
    // r[0] = −0.55 and r[1] = −0.45 become −550000 and −450000.
    EXPECT_EQ(rec.rotation[0], -550000);
    EXPECT_EQ(rec.rotation[1], -450000);
    // The fourth column is always written as 0.
    EXPECT_EQ(rec.rotation[3], 0);
    EXPECT_EQ(rec.rotation[7], 0);
    EXPECT_EQ(rec.rotation[11], 0);
    // Elements that are kept go through the same toInterface conversion.
    EXPECT_EQ(rec.rotation[10], toInterface(0.1 * 10 - 0.55));
}

TEST(SphereRecords, ReaderTakesExactlySixteenRecordsInArrayOrder) {
    // 68 spare bytes follow the sixteen records; longer input is accepted and only the first
    // sixteen records are read.
    std::vector<std::byte> bytes(kSphereRecordCount * sizeof(SphereRecord) + 68);
    for (int k = 0; k < kSphereRecordCount; ++k) {
        SphereRecord rec{};
        // Reversed index fields show the reader keeps array order regardless of index.
        rec.index = static_cast<int16_t>(15 - k); // indices in another order
        rec.m_nX = 1000000 * k;
        std::memcpy(bytes.data() + k * sizeof(SphereRecord), &rec, sizeof rec);
    }
    const auto records = readSphereRecords(bytes);
    ASSERT_TRUE(records.has_value());
    for (int k = 0; k < kSphereRecordCount; ++k)
        EXPECT_FLOAT_EQ(
            static_cast<float>(placementFrom((*records)[static_cast<std::size_t>(k)]).x),
            static_cast<float>(k));
}

TEST(SphereRecords, ShortInputIsRefused) {
    // One byte short of sixteen whole records gives nullopt, and so does empty input.
    std::vector<std::byte> bytes(kSphereRecordCount * sizeof(SphereRecord) - 1);
    EXPECT_FALSE(readSphereRecords(bytes).has_value());
    EXPECT_FALSE(readSphereRecords({}).has_value());
}

// A host's array: the first sixteen records, or nothing when it is shorter.
TEST(SphereRecords, AHostsArrayGivesItsFirstSixteenOrNothing) {
    // Seventeen records, each with m_nX equal to its position.
    std::vector<SphereRecord> handed(kSphereRecordCount + 1);
    for (std::size_t k = 0; k < handed.size(); ++k)
        handed[k].m_nX = static_cast<int32_t>(k);
    const std::span<const SphereRecord> all(handed);
    const auto first = firstSphereRecords(all);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->front().m_nX, 0);
    EXPECT_EQ(first->back().m_nX, kSphereRecordCount - 1);
    // Exactly sixteen records suffice; fifteen give nothing.
    EXPECT_TRUE(firstSphereRecords(all.first(kSphereRecordCount)).has_value());
    EXPECT_FALSE(firstSphereRecords(all.first(kSphereRecordCount - 1)).has_value());
    EXPECT_FALSE(firstSphereRecords({}).has_value());
}

TEST(SphereRecords, PlacementReadsWorldValuesAndIgnoresTheHeight) {
    SphereRecord rec{};
    // −28750000 and 5650000 read back as −28.75 and 5.65.
    rec.m_nX = -28750000;
    rec.m_nY = 5650000;
    rec.m_nZ = 77;
    rec.m_nStatus = 1;
    // Slots 0, 5 and 10 are the diagonal of a matrix stored in rows four wide, whose fourth column
    // is 3, 7 and 11.
    rec.rotation[0] = 1000000; // identity
    rec.rotation[5] = 1000000;
    rec.rotation[10] = 1000000;
    rec.rotation[3] = 999; // unused column: never read
    const BallPlacement p = placementFrom(rec);
    EXPECT_NEAR(p.x, -28.75, 1e-6);
    EXPECT_NEAR(p.y, 5.65, 1e-6);
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.rotation[0], 1.0);
    EXPECT_EQ(p.rotation[10], 1.0);
    EXPECT_EQ(p.rotation[3], 0.0);
}

TEST(SphereRecords, ARotationThatIsNoneBecomesTheStartOrientation) {
    SphereRecord rec{}; // all zeros
    // An all-zero rotation is replaced by startOrientation() instead of being read as a zero
    // matrix.
    EXPECT_EQ(placementFrom(rec).rotation, startOrientation());
}

} // namespace
} // namespace desk
