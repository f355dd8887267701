/*
 * Reads and writes the same four bytes as 16-bit and 32-bit numbers in little-endian and
 * big-endian order, so each write is checked against the pattern the reads started from.
 */
#include "platform/byte_order.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

namespace {

TEST(ByteOrderTest, ReadsAndWritesBothOrders) {
  const std::array<std::uint8_t, 4> bytes = {0x12, 0x34, 0xA6, 0xF8};
  EXPECT_EQ(byteorder::GetLE16(bytes.data()), 0x3412u);
  EXPECT_EQ(byteorder::GetBE16(bytes.data()), 0x1234u);
  EXPECT_EQ(byteorder::GetLE32(bytes.data()), 0xF8A63412u) << "a high top byte stays unsigned";
  EXPECT_EQ(byteorder::GetBE32(bytes.data()), 0x1234A6F8u);

  std::array<std::uint8_t, 4> out{};
  byteorder::PutLE32(out.data(), 0xF8A63412u);
  EXPECT_EQ(out, bytes);
  byteorder::PutBE32(out.data(), 0x1234A6F8u);
  EXPECT_EQ(out, bytes);
  // Cleared because the array already holds the expected bytes; the two 16-bit writes must each
  // fill their own half.
  out = {};
  byteorder::PutLE16(out.data(), 0x3412);
  byteorder::PutBE16(out.data() + 2, 0xA6F8);
  EXPECT_EQ(out, bytes);
}

}  // namespace
