#include "imagelib/codecs/gif/gif_probe.h"

#include <algorithm>

#include "imagelib/codecs/gif/gif_frames.h"

namespace {

// Animations are small; the frames of a larger file are looked for in its
// first bytes only.
constexpr std::size_t kMostBytesForFrames = std::size_t{64} << 20;

}  // namespace

void ProbeGif(ProbeSource& source, ProbeFor what, ImageProbe& probe) {
  if (!Wants(what, ProbeFor::kSamples)) return;
  const std::vector<std::uint8_t> b = source.Head(1 << 16);
  if (b.size() < 13) return;
  std::size_t at = 13;
  if ((b[10] & 0x80) != 0) at += 3 * (std::size_t{2} << (b[10] & 7));  // the global colour table
  while (at + 2 < b.size() && b[at] == 0x21) {
    if (b[at + 1] == 0xF9 && at + 3 < b.size()) {
      probe.transparency = (b[at + 3] & 1) != 0;
      break;
    }
    at += 2;  // the extension's sub-blocks
    while (at < b.size() && b[at] != 0) at += 1 + static_cast<std::size_t>(b[at]);
    ++at;
  }
  std::vector<std::uint8_t> file;
  if (!source.Read(0, std::min(source.size(), kMostBytesForFrames), file)) return;
  probe.animation = ListGifFrames(file.data(), file.size(), 2).frames.size() > 1;
}
