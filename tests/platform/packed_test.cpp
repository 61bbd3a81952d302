/*
 * Checks the packed byte layout of the desk's records: a sphere array written to bytes and read
 * back, the byte order and offset of one field, refusal of a buffer one byte short, and the 16-bit
 * slot of one judge field.
 */
#include "desk/records/JudgeRecord.h"
#include "desk/records/SphereRecord.h"
#include "platform/packed/Packed.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(PackedRecords, SphereArrayRoundTripsThroughBytesLittleEndian) {
    std::array<SphereRecord, kSphereRecordCount> balls{};
    balls[3].index = 3;
    balls[3].m_nX = -1234567;
    balls[3].m_nStatus = 2;
    // The buffer holds 16 records of 68 bytes each, exactly the size the array needs.
    std::array<std::byte, 16 * 68> bytes{};
    ASSERT_TRUE(platform::writeRecords<SphereRecord>(balls, bytes));
    // Record 3 starts at 3 × 68; m_nX at +4, little-endian.
    const auto at = 3 * 68 + 4;
    EXPECT_EQ(std::to_integer<uint8_t>(bytes[at]), 0x79); // -1234567 = 0xFFED2979
    EXPECT_EQ(std::to_integer<uint8_t>(bytes[at + 3]), 0xFF);

    std::array<SphereRecord, kSphereRecordCount> back{};
    ASSERT_TRUE(platform::readRecords<SphereRecord>(bytes, back));
    EXPECT_EQ(back[3].m_nX, -1234567);
    EXPECT_EQ(back[3].m_nStatus, 2);
}

TEST(PackedRecords, ShortBufferIsRefusedAndLeavesTheRecordsAlone) {
    std::array<SphereRecord, kSphereRecordCount> balls{};
    balls[0].m_nX = 42;
    // One byte short: both directions refuse it, and a refused read writes none of the records.
    std::array<std::byte, 16 * 68 - 1> shortBytes{};
    EXPECT_FALSE(platform::readRecords<SphereRecord>(shortBytes, balls));
    EXPECT_EQ(balls[0].m_nX, 42);
    EXPECT_FALSE(platform::writeRecords<SphereRecord>(balls, shortBytes));
}

TEST(PackedRecords, JudgeRecordEntriesSitAtTheirSixteenBitSlots) {
    JudgeRecord jr{};
    jr.m_nFirst_Touch = -1;
    const auto* raw = reinterpret_cast<const int16_t*>(&jr);
    // Slot 22 of 16-bit values is byte offset 44 in the record.
    EXPECT_EQ(raw[22], -1);
}

} // namespace
