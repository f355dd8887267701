/*
 * Finds the Orientation entry in an EXIF block by walking the first TIFF directory.
 * ExifOrientationOffset does the checking and the search; ExifOrientation calls it and reads the
 * value at the place found. TIFF offsets count from the byte order mark, six bytes into the data,
 * while the offset returned counts from the start of the data.
 */
#include "imagelib/codecs/jpeg/jpeg_exif.h"

#include <cstring>

#include "imagelib/codecs/orientation.h"
#include "platform/byte_order.h"

namespace {

constexpr std::uint8_t kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kEntryBytes = 12;

// The TIFF structure inside the block, with its byte order.
class TiffBytes {
 public:
  TiffBytes(const std::uint8_t* data, std::size_t length, bool bigEndian)
      : data_(data), length_(length), bigEndian_(bigEndian) {}

  [[nodiscard]] bool Has(std::size_t at, std::size_t bytes) const {
    // Written as a subtraction so that a huge offset cannot wrap round: with length 100, at 96 and
    // bytes 12, it asks whether 12 <= 4.
    return at <= length_ && bytes <= length_ - at;
  }
  [[nodiscard]] std::uint16_t U16(std::size_t at) const {
    return bigEndian_ ? byteorder::GetBE16(data_ + at) : byteorder::GetLE16(data_ + at);
  }
  [[nodiscard]] std::uint32_t U32(std::size_t at) const {
    return bigEndian_ ? byteorder::GetBE32(data_ + at) : byteorder::GetLE32(data_ + at);
  }

 private:
  const std::uint8_t* data_;
  std::size_t length_;
  bool bigEndian_;
};

}  // namespace

int ExifOrientation(const std::uint8_t* data, std::size_t length) {
  const std::size_t offset = ExifOrientationOffset(data, length);
  // Zero can stand for "none" because a real value lies at byte 16 or later.
  if (offset == 0) return kOrientationAsStored;
  const bool big = data[sizeof kExifSignature] == 'M';
  const int value = big ? byteorder::GetBE16(data + offset) : byteorder::GetLE16(data + offset);
  return IsOrientation(value) ? value : kOrientationAsStored;
}

std::size_t ExifOrientationOffset(const std::uint8_t* data, std::size_t length) {
  constexpr std::size_t kHeader = sizeof kExifSignature;
  constexpr std::size_t kNone = 0;
  // The 8 bytes are the TIFF header, so the reads at 0, 2 and 4 below need no check of their own.
  if (data == nullptr || length < kHeader + 8 || std::memcmp(data, kExifSignature, kHeader) != 0) {
    return kNone;
  }
  const std::uint8_t* tiff = data + kHeader;
  const std::size_t tiffLength = length - kHeader;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  const bool big = tiff[0] == 'M' && tiff[1] == 'M';
  if (!little && !big) return kNone;
  const TiffBytes t(tiff, tiffLength, big);
  if (t.U16(2) != 42) return kNone;
  const std::size_t directory = t.U32(4);
  if (!t.Has(directory, 2)) return kNone;
  const std::size_t entries = t.U16(directory);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = directory + 2 + i * kEntryBytes;
    if (!t.Has(at, kEntryBytes)) break;
    if (t.U16(at) != kOrientationTag) continue;
    if (t.U16(at + 2) != kShortType || t.U32(at + 4) < 1) return kNone;
    // With the directory at 8, its first entry is at 10 and the value at 18, so 24 is returned.
    return kHeader + at + 8;
  }
  return kNone;
}
