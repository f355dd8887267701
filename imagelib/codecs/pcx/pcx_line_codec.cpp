/*
 * Packs and unpacks the run-length coding of PCX lines. Decoding pulls bytes through
 * PcxByteSource, which refills its block when it runs empty; encoding scans one plane and hands
 * each finished run to EmitRun.
 */
#include "imagelib/codecs/pcx/pcx_line_codec.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCountFlag = 0xC0;
constexpr int kCountMask = 0x3F;
constexpr std::size_t kLongestRun = 63;

std::uint8_t* EmitRun(std::uint8_t value, std::size_t count, std::uint8_t* out) {
  // A lone value of 0xC0 or more would read back as a count, so it takes the two-byte form: 0xC5
  // becomes 0xC1 0xC5.
  if (count == 1 && value < kCountFlag) {
    *out++ = value;
    return out;
  }
  *out++ = static_cast<std::uint8_t>(kCountFlag | count);
  *out++ = value;
  return out;
}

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
    // With length 10, filled 8 and a count of 5, two bytes are stored and the other three are
    // dropped, not carried into the next line.
    count = std::min(count, length - filled);
    if (count == 1) {
      line[filled++] = static_cast<std::uint8_t>(byte);
    } else {
      // A count byte of 0xC0 means zero repeats: its value byte is consumed and nothing is filled.
      std::memset(line + filled, byte, count);
      filled += count;
    }
  }
  return true;
}

std::size_t EncodePcxPlane(const std::uint8_t* data, std::size_t length, std::uint8_t* out) {
  if (length == 0) return 0;
  std::uint8_t* const start = out;
  std::uint8_t value = data[0];
  std::size_t count = 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (data[i] == value) {
      // A full run is emitted at once and the count starts again from zero
      // with the same value.
      if (++count == kLongestRun) {
        out = EmitRun(value, count, out);
        count = 0;
      }
    } else {
      if (count > 0) out = EmitRun(value, count, out);
      value = data[i];
      count = 1;
    }
  }
  // The count is zero when the data ended exactly on a full run, as with 63 equal bytes.
  if (count > 0) out = EmitRun(value, count, out);
  return static_cast<std::size_t>(out - start);
}
