/*
 * Turns and mirrors JPEG data in memory, and reads or resets its EXIF orientation. One walk over
 * the marker segments serves both entry points: the query reads the first APP1 segment that holds
 * the tag, while the transform lets the library build the new file and then walks that output to
 * overwrite the tag in place. The walk ends at the first scan, so compressed data is not parsed as
 * markers.
 */
#include "imagelib/codecs/jpeg/jpeg_transform.h"

#include <turbojpeg.h>

#include <memory>

#include "imagelib/codecs/jpeg/jpeg_exif.h"
#include "imagelib/codecs/orientation.h"
#include "platform/byte_order.h"

namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kApp1 = 0xE1;

struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
struct BufferFree {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// Calls `visit(data, length)` with each APP1 marker's data before the first
// scan; stops when it returns true.
template <typename Visit>
void ForEachApp1(std::span<std::uint8_t> jpeg, Visit visit) {
  if (jpeg.size() < 4 || jpeg[0] != kMarker || jpeg[1] != kStartOfImage) return;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == kMarker) {
    const std::uint8_t type = jpeg[at + 1];
    if (type == kStartOfScan || type == kEndOfImage) return;
    const std::size_t length = byteorder::GetBE16(jpeg.data() + at + 2);
    // The length counts its own two bytes, so a value under 2 would make length - 2 wrap around.
    // With at = 2 and length = 16, the data is 14 bytes from offset 6 and the next marker is at
    // 20.
    if (length < 2 || length > jpeg.size() - at - 2) return;
    if (type == kApp1 && visit(jpeg.data() + at + 4, length - 2)) return;
    at += 2 + length;
  }
}

}  // namespace

int JpegFileOrientation(std::span<const std::uint8_t> jpeg) {
  int orientation = kOrientationAsStored;
  // Only read: the span is cast for the walk that also serves writing.
  std::span<std::uint8_t> bytes(const_cast<std::uint8_t*>(jpeg.data()), jpeg.size());
  ForEachApp1(bytes, [&](const std::uint8_t* data, std::size_t length) {
    // Offset 0 means this segment has no tag; XMP data, for one, also travels in APP1, so the walk
    // goes on.
    if (ExifOrientationOffset(data, length) == 0) return false;
    orientation = ExifOrientation(data, length);
    return true;
  });
  return orientation;
}

bool TransformJpegLosslessly(std::span<const std::uint8_t> jpeg, JpegTransform op,
                             std::vector<std::uint8_t>& out, std::string& error) {
  const std::unique_ptr<void, HandleCloser> handle(tjInitTransform());
  if (handle == nullptr) {
    error = "the JPEG library could not be started";
    return false;
  }
  tjtransform transform{};
  transform.op = static_cast<int>(op);
  transform.options = TJXOPT_PERFECT;
  unsigned char* result = nullptr;
  unsigned long resultSize = 0;
  const int failed =
      tjTransform(handle.get(), jpeg.data(), jpeg.size(), 1, &result, &resultSize, &transform, 0);
  // Owned before the failure test, so that a buffer left by a failed call is freed too.
  const std::unique_ptr<unsigned char, BufferFree> owned(result);
  if (failed != 0 || result == nullptr) {
    error = tjGetErrorStr2(handle.get());
    return false;
  }
  out.assign(result, result + resultSize);
  // The pixels now stand upright: an orientation tag left as it was would
  // turn them once more.
  ForEachApp1(out, [](std::uint8_t* data, std::size_t length) {
    const std::size_t offset = ExifOrientationOffset(data, length);
    if (offset == 0) return false;
    // The TIFF header follows the six-byte Exif identifier and begins with MM when big-endian. The
    // 16-bit value 1 is then stored as 00 01, otherwise as 01 00.
    const bool bigEndian = data[6] == 'M';
    data[offset] = bigEndian ? 0 : 1;
    data[offset + 1] = bigEndian ? 1 : 0;
    return true;
  });
  return true;
}
