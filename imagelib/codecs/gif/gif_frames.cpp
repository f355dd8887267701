/*
 * Lists the blocks of a GIF once, then replays its frames over an RGBA canvas. ListGifFrames walks
 * the bytes and records where each image descriptor lies, with the timing, disposal and
 * transparency that apply to it. OpenGifAnimation rejects an unusable listing, then moves both the
 * bytes and the listing into a GifAnimation and allocates its canvas. Each Next call undoes the
 * frame before, draws the due one from its recorded offset and flattens the canvas to RGB. Draw
 * relies on the bounds that the listing has already checked, so the two must change together.
 */
#include "imagelib/codecs/gif/gif_frames.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "imagelib/codecs/gif/lzw_decoder.h"
#include "imagelib/codecs/read_background.h"
#include "imagelib/core/image_memory.h"
#include "platform/byte_order.h"

namespace {

using byteorder::GetLE16;

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr std::uint8_t kColourTableFlag = 0x80;
constexpr std::uint8_t kInterlacedFlag = 0x40;
constexpr std::size_t kHeaderBytes = 13;
constexpr std::size_t kDescriptorBytes = 9;

// Size of the colour table announced by a packed field, 0 without one. The low three bits n stand
// for 2 << n entries of three bytes: 0x80 gives 2 entries and 6 bytes, 0x87 gives 256 and 768.
[[nodiscard]] std::size_t TableBytes(std::uint8_t packed) {
  return (packed & kColourTableFlag) != 0 ? 3 * (std::size_t{2} << (packed & 7)) : 0;
}

// The sub-blocks from `at`: the offset after their terminator, or 0 when
// they run past the end.
[[nodiscard]] std::size_t SkipSubBlocks(const std::uint8_t* bytes, std::size_t size,
                                        std::size_t at) {
  while (at < size) {
    const std::size_t length = bytes[at];
    at += 1 + length;
    if (length == 0) return at;
  }
  // 0 can mean failure because a real result lies past at least one terminator byte. A length that
  // jumps beyond the end also leaves the loop and lands here.
  return 0;
}

// Sub-blocks read from memory for the LZW decoder.
class MemorySubBlocks final : public GifSubBlockSource {
 public:
  MemorySubBlocks(const std::uint8_t* bytes, std::size_t size, std::size_t at)
      : bytes_(bytes), size_(size), at_(at) {}
  // `data` must have room for 255 bytes, the most a length byte can announce. Returns 0 for the
  // terminator and -1 at the end of the bytes; a block cut short is dropped whole and the position
  // stays put, so later calls return -1 again.
  int ReadSubBlock(std::uint8_t* data) override {
    if (at_ >= size_) return -1;
    const std::size_t length = bytes_[at_];
    // The check above keeps at_ below size_, so this subtraction cannot wrap.
    if (length > size_ - at_ - 1) return -1;
    std::memcpy(data, bytes_ + at_ + 1, length);
    at_ += 1 + length;
    zeroSeen_ = length == 0;
    return static_cast<int>(length);
  }
  [[nodiscard]] bool ZeroBlockSeen() const override { return zeroSeen_; }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_;
  bool zeroSeen_ = false;
};

// Owns the file's bytes because the listed frames are offsets into them; the structure must come
// from these same bytes.
class GifAnimation final : public AnimationFrames {
 public:
  GifAnimation(std::vector<std::uint8_t> bytes, GifStructure structure)
      : bytes_(std::move(bytes)), structure_(std::move(structure)) {}

  // The canvas; false when memory ran out.
  bool Allocate() {
    try {
      canvas_.assign(static_cast<std::size_t>(width()) * height() * 4, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  [[nodiscard]] int width() const override { return structure_.screenWidth; }
  [[nodiscard]] int height() const override { return structure_.screenHeight; }
  [[nodiscard]] int frameCount() const override {
    return static_cast<int>(structure_.frames.size());
  }
  [[nodiscard]] int plays() const override {
    if (structure_.loopCount < 0) return 1;
    return structure_.loopCount == 0 ? 0 : structure_.loopCount + 1;
  }

  ImageError Next(std::uint8_t* rgb, int* delayMs) override {
    // After the last frame the animation starts over. The frame list must not be empty, which
    // OpenGifAnimation ensures.
    if (next_ >= structure_.frames.size()) Rewind();
    if (next_ == 0) {
      // A new round starts from an empty canvas, so the disposal of the last frame is not applied.
      std::fill(canvas_.begin(), canvas_.end(), std::uint8_t{0});
    } else {
      Dispose(structure_.frames[next_ - 1]);
    }
    const GifFrameEntry& frame = structure_.frames[next_];
    // The snapshot has to come after the previous frame's disposal and before this frame is drawn,
    // or the wrong picture would be restored later.
    if (frame.disposal == GifDisposal::kToPrevious) {
      try {
        previous_ = canvas_;
      } catch (const std::bad_alloc&) {
        return kErrNoMemory;
      }
    }
    const ImageError error = Draw(frame);
    // On an error next_ does not advance, and neither `rgb` nor `delayMs` is written.
    if (error != kErrNone) return error;
    ++next_;
    Composite(rgb);
    *delayMs = frame.delayCentiseconds * 10;
    return kErrNone;
  }

  void Rewind() override { next_ = 0; }

 private:
  void Dispose(const GifFrameEntry& frame) {
    switch (frame.disposal) {
      case GifDisposal::kNone:
      case GifDisposal::kKeep: return;
      case GifDisposal::kToBackground: {
        // A frame may reach past the screen. With a screen 100 wide, left 90 and width 20 clear
        // columns 90 to 99; a frame wholly to the right gets x0 == x1 and clears nothing.
        const int x0 = std::clamp(frame.left, 0, width());
        const int x1 = std::clamp(frame.left + frame.width, 0, width());
        const int y1 = std::clamp(frame.top + frame.height, 0, height());
        for (int y = std::clamp(frame.top, 0, height()); y < y1; ++y) {
          std::uint8_t* row = canvas_.data() + (static_cast<std::size_t>(y) * width() + x0) * 4;
          std::memset(row, 0, static_cast<std::size_t>(x1 - x0) * 4);
        }
        return;
      }
      case GifDisposal::kToPrevious:
        // Swapping avoids a copy; what is left in previous_ is stale until the next snapshot
        // overwrites it. The sizes differ while no snapshot has been taken.
        if (previous_.size() == canvas_.size()) canvas_.swap(previous_);
        return;
    }
  }

  ImageError Draw(const GifFrameEntry& frame) {
    const std::uint8_t* descriptor = bytes_.data() + frame.descriptor;
    const std::uint8_t packed = descriptor[8];
    std::size_t at = frame.descriptor + kDescriptorBytes;
    const std::uint8_t* table = nullptr;
    // A local table takes precedence over the global one, which starts right after the 13 header
    // bytes. With neither, every drawn pixel comes out black.
    if ((packed & kColourTableFlag) != 0) {
      table = bytes_.data() + at;
      tableEntries_ = 2 << (packed & 7);
      at += TableBytes(packed);
    } else if ((bytes_[10] & kColourTableFlag) != 0) {
      table = bytes_.data() + kHeaderBytes;
      tableEntries_ = 2 << (bytes_[10] & 7);
    } else {
      tableEntries_ = 0;
    }
    if (at >= bytes_.size()) return kErrInvalidGif;
    const int minimumCodeSize = bytes_[at++];
    if (minimumCodeSize > GifLzwDecoder::kMaxMinimumCodeSize) return kErrInvalidGif;
    MemorySubBlocks blocks(bytes_.data(), bytes_.size(), at);
    std::unique_ptr<GifLzwDecoder> decoder(new (std::nothrow) GifLzwDecoder(blocks));
    if (!decoder) return kErrNoMemory;
    decoder->Start(minimumCodeSize);

    // Interlaced rows arrive in four passes. For a height of 10 the order is 0, 8, then 4, then 2,
    // 6, then 1, 3, 5, 7, 9.
    static constexpr int kPassStart[4] = {0, 4, 2, 1};
    static constexpr int kPassStep[4] = {8, 8, 4, 2};
    const bool interlaced = (packed & kInterlacedFlag) != 0;
    int x = 0;
    int y = 0;
    int pass = 0;
    // What arrives of damaged data is drawn, as the reader keeps it.
    for (int index = decoder->NextPixelIndex(); index >= 0; index = decoder->NextPixelIndex()) {
      const int cx = frame.left + x;
      const int cy = frame.top + y;
      // A transparent pixel leaves the canvas as it was. Only the right and bottom edges need
      // checking, since left and top come from unsigned fields.
      if (index != frame.transparentIndex && cx < width() && cy < height()) {
        std::uint8_t* pixel = canvas_.data() + (static_cast<std::size_t>(cy) * width() + cx) * 4;
        // Indices past the table are black, as the reader shows them.
        const bool inTable = table != nullptr && index < tableEntries_;
        pixel[0] = inTable ? table[index * 3] : 0;
        pixel[1] = inTable ? table[index * 3 + 1] : 0;
        pixel[2] = inTable ? table[index * 3 + 2] : 0;
        pixel[3] = 255;
      }
      // The position moves on for skipped pixels too, otherwise the rest of the image would shift.
      if (++x < frame.width) continue;
      x = 0;
      if (!interlaced) {
        ++y;
      } else {
        y += kPassStep[pass];
        // A loop, because a low image can have several empty passes: with height 2, row 8 becomes
        // 4, then 2, then 1.
        while (y >= frame.height && pass < 3) {
          ++pass;
          y = kPassStart[pass];
        }
      }
      if (y >= frame.height) break;
    }
    return kErrNone;
  }

  // Writes three bytes per pixel without row padding. The background goes into `rgb` only; the
  // canvas keeps its undrawn pixels, so later frames still see them as such.
  void Composite(std::uint8_t* rgb) const {
    const ReadBackground background = CurrentReadBackground();
    const std::size_t pixels = canvas_.size() / 4;
    const std::uint8_t* in = canvas_.data();
    for (std::size_t i = 0; i < pixels; ++i, in += 4, rgb += 3) {
      // GIF pixels are opaque or not there at all.
      const bool shown = in[3] != 0;
      rgb[0] = shown ? in[0] : background.red;
      rgb[1] = shown ? in[1] : background.green;
      rgb[2] = shown ? in[2] : background.blue;
    }
  }

  std::vector<std::uint8_t> bytes_;
  GifStructure structure_;
  // Red, green, blue and 0 (nothing drawn there) or 255.
  std::vector<std::uint8_t> canvas_;
  std::vector<std::uint8_t> previous_;
  std::size_t next_ = 0;
  int tableEntries_ = 0;
};

}  // namespace

GifStructure ListGifFrames(const std::uint8_t* bytes, std::size_t size, std::size_t mostFrames) {
  GifStructure found;
  if (size < kHeaderBytes || std::memcmp(bytes, "GIF", 3) != 0) return found;
  if (std::memcmp(bytes + 3, "87a", 3) != 0 && std::memcmp(bytes + 3, "89a", 3) != 0) {
    return found;
  }
  found.screenWidth = GetLE16(bytes + 6);
  found.screenHeight = GetLE16(bytes + 8);
  std::size_t at = kHeaderBytes + TableBytes(bytes[10]);
  if (at > size) return found;
  found.ok = true;
  // Collects what graphic control extensions say until an image takes it over; it is reset after
  // each image, so the settings apply to one image only.
  GifFrameEntry pending;
  while (at < size && found.frames.size() < mostFrames) {
    const std::uint8_t introducer = bytes[at++];
    if (introducer == kTrailer) break;
    if (introducer == kExtensionIntroducer) {
      if (at >= size) break;
      const std::uint8_t label = bytes[at++];
      // Needs the length byte and four data bytes. A packed value of 0x09 gives disposal 2 and a
      // transparent index; disposal values above 3 are taken as 3.
      if (label == kGraphicControlLabel && at + 5 <= size && bytes[at] >= 4) {
        const std::uint8_t packed = bytes[at + 1];
        pending.disposal = static_cast<GifDisposal>(std::min((packed >> 2) & 7, 3));
        pending.delayCentiseconds = GetLE16(bytes + at + 2);
        pending.transparentIndex = (packed & 1) != 0 ? bytes[at + 4] : -1;
      } else if (label == kApplicationLabel && at + 12 + 4 <= size && bytes[at] == 11 &&
                 (std::memcmp(bytes + at + 1, "NETSCAPE2.0", 11) == 0 ||
                  std::memcmp(bytes + at + 1, "ANIMEXTS1.0", 11) == 0) &&
                 bytes[at + 12] >= 3 && bytes[at + 13] == 1) {
        found.loopCount = GetLE16(bytes + at + 14);
      }
      // `at` still points at the first length byte, even for an extension just parsed, so the
      // whole chain is skipped in one way.
      at = SkipSubBlocks(bytes, size, at);
      if (at == 0) break;
    } else if (introducer == kImageSeparator) {
      if (at + kDescriptorBytes > size) break;
      GifFrameEntry frame = pending;
      frame.descriptor = at;
      frame.left = GetLE16(bytes + at);
      frame.top = GetLE16(bytes + at + 2);
      frame.width = GetLE16(bytes + at + 4);
      frame.height = GetLE16(bytes + at + 6);
      at += kDescriptorBytes + TableBytes(bytes[at + 8]) + 1;  // and the minimum code size
      // An image whose colour table or code size byte is cut off is not listed, so Draw can read
      // both at the recorded offset.
      if (at > size) break;
      at = SkipSubBlocks(bytes, size, at);
      // A frame cut short keeps what arrived of it, as the reader does.
      if (frame.width > 0 && frame.height > 0) found.frames.push_back(frame);
      pending = {};
      if (at == 0) break;
    } else {
      // Any other byte is passed over, as the reader does.
    }
  }
  return found;
}

std::unique_ptr<AnimationFrames> OpenGifAnimation(std::vector<std::uint8_t> bytes,
                                                  ImageError* error) {
  GifStructure structure = ListGifFrames(bytes.data(), bytes.size());
  if (!structure.ok || structure.frames.empty()) {
    *error = kErrInvalidGif;
    return nullptr;
  }
  if (structure.screenWidth <= 0 || structure.screenHeight <= 0) {
    *error = kErrInvalidGif;
    return nullptr;
  }
  *error = CheckImagePixels(structure.screenWidth, structure.screenHeight);
  // The pixel limit is checked before the canvas is allocated. On success this leaves `error` at
  // kErrNone.
  if (*error != kErrNone) return nullptr;
  std::unique_ptr<GifAnimation> animation(new (std::nothrow)
                                              GifAnimation(std::move(bytes), std::move(structure)));
  if (!animation || !animation->Allocate()) {
    *error = kErrNoMemory;
    return nullptr;
  }
  return animation;
}
