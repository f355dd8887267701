// What a file's own bytes say about its picture before it is decoded: whether
// it holds transparency or 16-bit samples, and the colour profile or the
// primaries it is to be shown through. Each format's probe lives in its
// codec's folder and reads through a ProbeSource, so that it works alike on a
// file (only the pieces it asks for are read) and on bytes in memory. Every
// length is checked against the source and a limit, so a hostile file gives
// nothing rather than a large allocation; a damaged file gives what was found
// before the damage, or nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Larger profiles are not real ones.
inline constexpr std::size_t kMostIccProfileBytes = 4 << 20;
// Nor larger EXIF blocks (a JPEG's marker holds 64 KiB at most).
inline constexpr std::size_t kMostExifBytes = 1 << 20;

// The white point and primaries (CIE 1931 x, y) of a PNG's cHRM chunk.
struct PngChromaticities {
  double whiteX = 0, whiteY = 0;
  double redX = 0, redY = 0;
  double greenX = 0, greenY = 0;
  double blueX = 0, blueY = 0;
};

struct ImageProbe {
  // An alpha channel, an alpha mask or a transparent colour.
  bool transparency = false;
  // Samples of 16 bits (or more) a channel.
  bool sixteenBit = false;
  // More than one frame: an animation, of which a reader returns the first.
  bool animation = false;
  // The embedded ICC profile; empty for none.
  std::vector<std::uint8_t> colourProfile;
  // A PNG's cHRM chunk, when the file has neither an iCCP chunk (a profile
  // says more) nor an sRGB chunk (the primaries are sRGB's); none when it is
  // damaged, out of range, or after the image data.
  std::optional<PngChromaticities> chromaticities;
  // The EXIF block: a TIFF header and its directories, without the "Exif"
  // and two zero bytes that a JPEG marker puts before them; empty for none.
  std::vector<std::uint8_t> exif;
};

// What a probe looks for: the samples (transparency and depth, from the
// headers), the colour (profile and primaries), the EXIF block, or all.
enum class ProbeFor : unsigned { kSamples = 1, kColour = 2, kExif = 4, kAll = 7 };

[[nodiscard]] constexpr bool Wants(ProbeFor asked, ProbeFor part) {
  return (static_cast<unsigned>(asked) & static_cast<unsigned>(part)) != 0;
}

// The bytes a probe reads.
class ProbeSource {
 public:
  ProbeSource() = default;
  ProbeSource(const ProbeSource&) = delete;
  ProbeSource& operator=(const ProbeSource&) = delete;
  virtual ~ProbeSource() = default;

  [[nodiscard]] virtual std::size_t size() const = 0;
  // The `count` bytes at `offset` into `out`; false when they lie past the
  // end or cannot be read.
  virtual bool Read(std::size_t offset, std::size_t count, std::vector<std::uint8_t>& out) = 0;

  // Up to `count` bytes from the start, fewer when the source is shorter;
  // empty when it cannot be read.
  [[nodiscard]] std::vector<std::uint8_t> Head(std::size_t count) {
    std::vector<std::uint8_t> bytes;
    if (!Read(0, std::min(count, size()), bytes)) bytes.clear();
    return bytes;
  }
};
