// The archive encoding of the settings file: little-endian integers, strings
// with a length of one, three or seven bytes, counts of two or six bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SettingsArchiveWriter {
 public:
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void Bytes(std::string_view bytes);
  // Length below 255: one byte; below 0xFFFE: 0xFF and 16 bits; longer: 0xFF,
  // 0xFFFF and 32 bits; then the bytes. False for a string past 32 bits.
  [[nodiscard]] bool String(std::string_view text);
  // Below 0xFFFF: 16 bits; else 0xFFFF and 32 bits.
  void Count(std::uint32_t count);

  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

// Every read is false, and consumes nothing, when the data ends before it.
class SettingsArchiveReader {
 public:
  explicit SettingsArchiveReader(std::span<const std::uint8_t> data) : data_(data) {}

  [[nodiscard]] bool U8(std::uint8_t& v);
  [[nodiscard]] bool U16(std::uint16_t& v);
  [[nodiscard]] bool U32(std::uint32_t& v);
  // Checked against the bytes that remain before anything is allocated.
  [[nodiscard]] bool Bytes(std::size_t count, std::string& out);
  [[nodiscard]] bool String(std::string& out);
  [[nodiscard]] bool Count(std::uint32_t& count);

  [[nodiscard]] std::size_t remaining() const { return data_.size() - at_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};
