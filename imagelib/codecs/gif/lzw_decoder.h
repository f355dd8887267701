// The variable-width LZW decoder of GIF image data: it reads codes across the
// data sub-blocks of one image and hands out one pixel index at a time.
#pragma once

#include <cstdint>

// Where the decoder gets its data sub-blocks from.
class GifSubBlockSource {
 public:
  virtual ~GifSubBlockSource() = default;
  // Reads the next sub-block into `data` (room for 255 bytes) and returns its
  // length, 0 for the block that ends a sequence, or -1 when it cannot be read.
  virtual int ReadSubBlock(std::uint8_t* data) = 0;
  // True when the last sub-block read had length 0.
  [[nodiscard]] virtual bool ZeroBlockSeen() const = 0;
};

class GifLzwDecoder {
 public:
  static constexpr int kMaxCodeWidth = 12;
  static constexpr int kTableSize = 1 << kMaxCodeWidth;
  static constexpr int kStackSize = 8192;
  // A larger minimum code size would put the clear code outside the tables.
  static constexpr int kMaxMinimumCodeSize = 11;

  explicit GifLzwDecoder(GifSubBlockSource& source) : source_(source) {}
  GifLzwDecoder(const GifLzwDecoder&) = delete;
  GifLzwDecoder& operator=(const GifLzwDecoder&) = delete;

  // Starts a code stream; `minimumCodeSize` is 0 to kMaxMinimumCodeSize.
  void Start(int minimumCodeSize);

  // The next pixel index, or a negative value when the data has ended (-1 at
  // the end of the data or on a self-referring entry, -2 at the end code or
  // when the pending stack would overflow). Indices of 256 and more come only
  // from malformed data.
  int NextPixelIndex() {
    if (!firstRead_ && depth_ > 0) return stack_[--depth_];
    return DecodeNextCode();
  }

  // The next code of `width` bits, least significant bit first, or -1 when the
  // data has run out.
  int ReadCode(int width);

  [[nodiscard]] int codeWidth() const { return codeWidth_; }

 private:
  int DecodeNextCode();
  void ClearTable();
  [[nodiscard]] bool Push(int index) {
    if (depth_ >= kStackSize) return false;
    stack_[depth_++] = static_cast<std::uint8_t>(index);
    return true;
  }

  GifSubBlockSource& source_;

  int minimumCodeSize_ = 0;
  int codeWidth_ = 0;
  int clearCode_ = 0;
  int endCode_ = 0;
  int nextCode_ = 0;
  int widthLimit_ = 0;
  int firstIndex_ = 0;
  int previousCode_ = 0;
  bool firstRead_ = true;

  std::uint16_t prefix_[kTableSize] = {};
  std::uint8_t suffix_[kTableSize] = {};
  std::uint8_t stack_[kStackSize] = {};
  int depth_ = 0;

  // Two bytes carried over from the previous sub-block, the current one, and
  // slack so that a code can always be fetched with one three-byte load.
  std::uint8_t buffer_[2 + 255 + 3] = {};
  int bitPosition_ = 0;
  int bitEnd_ = 0;
  int lastBlockLength_ = 2;
  bool done_ = false;
};
