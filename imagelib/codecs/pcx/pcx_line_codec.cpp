#include "imagelib/codecs/pcx/pcx_line_codec.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCountFlag = 0xC0;
constexpr int kCountMask = 0x3F;
constexpr std::size_t kLongestRun = 63;

}  // namespace

bool PcxByteSource::Refill() {
  at_ = 0;
  end_ = file_.Read(buffer_, sizeof(buffer_));
  return end_ > 0;
}

bool DecodePcxLine(PcxByteSource& source, std::uint8_t* line, std::size_t length) {
  std::size_t filled = 0;
  while (filled < length) {
    int byte = source.Next();
    if (byte == EOF) return false;
    if ((byte & kCountFlag) != kCountFlag) {
      line[filled++] = static_cast<std::uint8_t>(byte);
      continue;
    }
    std::size_t count = static_cast<std::size_t>(byte & kCountMask);
    byte = source.Next();
    if (byte == EOF) return false;
    count = std::min(count, length - filled);
    if (count == 1) {
      line[filled++] = static_cast<std::uint8_t>(byte);
    } else {
      std::memset(line + filled, byte, count);
      filled += count;
    }
  }
  return true;
}

std::size_t EncodePcxPlane(const std::uint8_t* data, std::size_t length, std::uint8_t* out) {
  // Runs of equal bytes are emitted 63 at a time, the rest of a run after
  // them as a shorter run; a single byte below 0xC0 stands for itself.
  std::uint8_t* const start = out;
  std::size_t i = 0;
  while (i < length) {
    const std::uint8_t value = data[i];
    std::size_t end = i + 1;
    const std::size_t limit = std::min(length, i + kLongestRun);
    while (end < limit && data[end] == value) ++end;
    const std::size_t count = end - i;
    if (count == 1 && value < kCountFlag) {
      *out++ = value;
    } else {
      *out++ = static_cast<std::uint8_t>(kCountFlag | count);
      *out++ = value;
    }
    i = end;
  }
  return static_cast<std::size_t>(out - start);
}
