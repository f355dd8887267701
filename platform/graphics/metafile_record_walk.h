// The records of a metafile's body, walked one after the other: each is its
// size in 16-bit words (32 bits), its function (16 bits) and its parameter
// words. A walk ends at the end record, where fewer bytes than a record header
// are left, and at a record too short to be one or running past the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/byte_order.h"
#include "platform/graphics/metafile_player.h"
#include "platform/graphics/metafile_records.h"

namespace platform::metafile {

inline constexpr std::size_t kRecordHeaderBytes = 6;

// The parameter words of one record, read with bounds checks.
class Params {
 public:
  explicit Params(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  [[nodiscard]] std::size_t words() const { return bytes_.size() / 2; }
  [[nodiscard]] bool has(std::size_t n) const { return words() >= n; }
  [[nodiscard]] int s(std::size_t i) const {
    return i < words() ? static_cast<std::int16_t>(byteorder::GetLE16(bytes_.data() + 2 * i)) : 0;
  }
  [[nodiscard]] unsigned u(std::size_t i) const {
    return i < words() ? byteorder::GetLE16(bytes_.data() + 2 * i) : 0u;
  }
  [[nodiscard]] std::uint32_t u32(std::size_t i) const {
    return i + 1 < words() ? byteorder::GetLE32(bytes_.data() + 2 * i) : 0u;
  }
  // Bytes from word `i` on.
  [[nodiscard]] std::span<const std::uint8_t> from(std::size_t i) const {
    return 2 * i <= bytes_.size() ? bytes_.subspan(2 * i) : std::span<const std::uint8_t>();
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

struct Record {
  std::uint16_t function;
  Params params;
  std::size_t bytes;  // the whole record
};

// The record at `at`; none when there is no complete one there.
[[nodiscard]] inline std::optional<Record> RecordAt(std::span<const std::uint8_t> data,
                                                    std::size_t at) {
  if (at > data.size() || data.size() - at < kRecordHeaderBytes) return std::nullopt;
  const std::uint32_t words = byteorder::GetLE32(data.data() + at);
  if (words < 3 || words > (data.size() - at) / 2) return std::nullopt;
  const std::size_t bytes = static_cast<std::size_t>(words) * 2;
  return Record{byteorder::GetLE16(data.data() + at + 4),
                Params(data.subspan(at + kRecordHeaderBytes, bytes - kRecordHeaderBytes)), bytes};
}

// Hands `visit` each record from `start` up to the end record, until it
// returns false; the report counts the records seen, the end record
// included, and says how the walk ended (a walk that `visit` stops ends
// kEndOfData).
template <typename Visit>
PlaybackReport WalkRecords(std::span<const std::uint8_t> data, std::size_t start, Visit&& visit) {
  PlaybackReport report;
  report.end = PlaybackEnd::kEndOfData;
  for (std::size_t at = start; data.size() - at >= kRecordHeaderBytes;) {
    const std::optional<Record> record = RecordAt(data, at);
    if (!record) {
      report.end = PlaybackEnd::kBadRecord;
      break;
    }
    ++report.records;
    if (record->function == wmf::kEof) {
      report.end = PlaybackEnd::kEndRecord;
      break;
    }
    if (!visit(*record)) break;
    at += record->bytes;
  }
  return report;
}

}  // namespace platform::metafile
