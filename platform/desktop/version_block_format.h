// The byte layout of the version block that the build embeds in each of our
// executables, and the compile-time encoder the generated source uses.
//
// Layout, integers little-endian:
//   marker            16 bytes (kMarker)
//   block size        u32, from the marker to the end of the checksum
//   format            u16 (kFormatVersion)
//   flags             u16 (kFlagFixedPart: the version numbers below are set)
//   file version      4 x u16: major high, major low, minor high, minor low
//   product version   4 x u16, same order
//   translations      u16 count, then count x (u16 language, u16 code page)
//   string tables     u16 count, then per table: u16 language, u16 code page,
//                     u16 string count, then per string: u16 name length,
//                     name bytes, u16 value length, value bytes
//   checksum          u32 FNV-1a of every byte before it
//
// The checksum is what tells a real block from a stray copy of the marker, such
// as the one the reader itself holds in order to search for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/byte_order.h"

namespace platform::version_block {

inline constexpr std::size_t kMarkerSize = 16;
inline constexpr std::array<std::uint8_t, kMarkerSize> kMarker = {
    0x7F, 'K', 'R', 'N', 'V', 'e', 'r', 's', 'i', 'o', 'n', 0x00, 0xB1, 0x0C, 0x4B, 0x1D};
inline constexpr std::uint16_t kFormatVersion = 1;
inline constexpr std::uint16_t kFlagFixedPart = 1;
// A block never needs more; a larger size field is not a block.
inline constexpr std::size_t kMaxBlockSize = 64 * 1024;
inline constexpr std::size_t kChecksumSize = 4;

constexpr std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t hash = 2166136261U;
  for (std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 16777619U;
  }
  return hash;
}

struct StringEntry {
  std::string_view name;
  std::string_view value;
};

// What the build puts in a block: one translation and its string table.
struct Description {
  std::array<std::uint16_t, 4> fileVersion{};
  std::array<std::uint16_t, 4> productVersion{};
  std::uint16_t language = 0;
  std::uint16_t codePage = 0;
  std::span<const StringEntry> strings;
};

constexpr std::size_t EncodedSize(const Description& d) {
  std::size_t size = kMarkerSize + 4 + 2 + 2 + 8 + 8;
  size += 2 + 4;  // one translation
  size += 2 + 6;  // one table header
  for (const StringEntry& s : d.strings) size += 2 + s.name.size() + 2 + s.value.size();
  return size + kChecksumSize;
}

template <std::size_t N>
constexpr std::array<std::uint8_t, N> Encode(const Description& d) {
  std::array<std::uint8_t, N> out{};
  std::size_t at = 0;
  auto u8 = [&](std::uint8_t v) { out[at++] = v; };
  auto u16 = [&](std::uint16_t v) {
    byteorder::PutLE16(out.data() + at, v);
    at += 2;
  };
  auto u32 = [&](std::uint32_t v) {
    byteorder::PutLE32(out.data() + at, v);
    at += 4;
  };
  auto text = [&](std::string_view s) {
    u16(static_cast<std::uint16_t>(s.size()));
    for (char c : s) u8(static_cast<std::uint8_t>(c));
  };
  for (std::uint8_t m : kMarker) u8(m);
  u32(static_cast<std::uint32_t>(N));
  u16(kFormatVersion);
  u16(kFlagFixedPart);
  for (std::uint16_t v : d.fileVersion) u16(v);
  for (std::uint16_t v : d.productVersion) u16(v);
  u16(1);
  u16(d.language);
  u16(d.codePage);
  u16(1);
  u16(d.language);
  u16(d.codePage);
  u16(static_cast<std::uint16_t>(d.strings.size()));
  for (const StringEntry& s : d.strings) {
    text(s.name);
    text(s.value);
  }
  u32(Checksum(std::span<const std::uint8_t>(out.data(), at)));
  return out;
}

}  // namespace platform::version_block
