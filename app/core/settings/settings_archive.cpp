#include "app/core/settings/settings_archive.h"

#include <limits>

#include "platform/byte_order.h"

namespace {

constexpr std::uint8_t kLongByteLength = 0xFF;
constexpr std::uint16_t kLongWordLength = 0xFFFF;
// 0xFFFE is never written as a 16-bit length.
constexpr std::size_t kFirstDoubleWordLength = 0xFFFE;
constexpr std::uint16_t kLongCount = 0xFFFF;

}  // namespace

void SettingsArchiveWriter::U16(std::uint16_t v) {
  std::uint8_t bytes[2];
  byteorder::PutLE16(bytes, v);
  out_.insert(out_.end(), bytes, bytes + 2);
}

void SettingsArchiveWriter::U32(std::uint32_t v) {
  std::uint8_t bytes[4];
  byteorder::PutLE32(bytes, v);
  out_.insert(out_.end(), bytes, bytes + 4);
}

void SettingsArchiveWriter::Bytes(std::string_view bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

bool SettingsArchiveWriter::String(std::string_view text) {
  const std::size_t length = text.size();
  if (length > std::numeric_limits<std::uint32_t>::max()) return false;
  if (length < kLongByteLength) {
    out_.push_back(static_cast<std::uint8_t>(length));
  } else if (length < kFirstDoubleWordLength) {
    out_.push_back(kLongByteLength);
    U16(static_cast<std::uint16_t>(length));
  } else {
    out_.push_back(kLongByteLength);
    U16(kLongWordLength);
    U32(static_cast<std::uint32_t>(length));
  }
  Bytes(text);
  return true;
}

void SettingsArchiveWriter::Count(std::uint32_t count) {
  if (count < kLongCount) {
    U16(static_cast<std::uint16_t>(count));
  } else {
    U16(kLongCount);
    U32(count);
  }
}

bool SettingsArchiveReader::U8(std::uint8_t& v) {
  if (remaining() < 1) return false;
  v = data_[at_++];
  return true;
}

bool SettingsArchiveReader::U16(std::uint16_t& v) {
  if (remaining() < 2) return false;
  v = byteorder::GetLE16(data_.data() + at_);
  at_ += 2;
  return true;
}

bool SettingsArchiveReader::U32(std::uint32_t& v) {
  if (remaining() < 4) return false;
  v = byteorder::GetLE32(data_.data() + at_);
  at_ += 4;
  return true;
}

bool SettingsArchiveReader::Bytes(std::size_t count, std::string& out) {
  if (remaining() < count) return false;
  out.assign(reinterpret_cast<const char*>(data_.data() + at_), count);
  at_ += count;
  return true;
}

bool SettingsArchiveReader::String(std::string& out) {
  const std::size_t start = at_;
  std::uint8_t byteLength = 0;
  if (!U8(byteLength)) return false;
  std::uint32_t length = byteLength;
  if (byteLength == kLongByteLength) {
    std::uint16_t wordLength = 0;
    bool ok = U16(wordLength);
    length = wordLength;
    if (ok && wordLength == kLongWordLength) ok = U32(length);
    if (!ok) {
      at_ = start;
      return false;
    }
  }
  if (!Bytes(length, out)) {
    at_ = start;
    return false;
  }
  return true;
}

bool SettingsArchiveReader::Count(std::uint32_t& count) {
  const std::size_t start = at_;
  std::uint16_t shortCount = 0;
  if (!U16(shortCount)) return false;
  count = shortCount;
  if (shortCount == kLongCount && !U32(count)) {
    at_ = start;
    return false;
  }
  return true;
}
