#include "imagelib/codecs/gif/lzw_decoder.h"

#include <cstring>

void GifLzwDecoder::Start(int minimumCodeSize) {
  minimumCodeSize_ = minimumCodeSize;
  clearCode_ = 1 << minimumCodeSize;
  endCode_ = clearCode_ + 1;
  nextCode_ = clearCode_ + 2;
  codeWidth_ = minimumCodeSize + 1;
  widthLimit_ = 2 * clearCode_;
  bitPosition_ = 0;
  bitEnd_ = 0;
  lastBlockLength_ = 2;
  std::memset(buffer_, 0, sizeof(buffer_));
  done_ = false;
  firstRead_ = true;
  std::memset(prefix_, 0, sizeof(prefix_));
  std::memset(suffix_, 0, sizeof(suffix_));
  for (int i = 0; i < clearCode_; ++i) suffix_[i] = static_cast<std::uint8_t>(i);
  depth_ = 0;
}

int GifLzwDecoder::ReadCode(int width) {
  if (bitPosition_ + width >= bitEnd_) {
    // Once the data has ended there is nothing more to hand out, not even the
    // bits of a partial code.
    if (done_) return -1;
    buffer_[0] = buffer_[lastBlockLength_ - 2];
    buffer_[1] = buffer_[lastBlockLength_ - 1];
    int length = source_.ReadSubBlock(buffer_ + 2);
    if (length <= 0) {
      done_ = true;
      length = 0;
    }
    lastBlockLength_ = 2 + length;
    bitPosition_ = bitPosition_ - bitEnd_ + 16;
    bitEnd_ = (2 + length) * 8;
    // A code cut off by the end of the data would be made of stale bytes.
    if (done_ && bitPosition_ + width > bitEnd_) return -1;
  }
  const int byte = bitPosition_ >> 3;
  const std::uint32_t bits = static_cast<std::uint32_t>(buffer_[byte]) |
                             (static_cast<std::uint32_t>(buffer_[byte + 1]) << 8) |
                             (static_cast<std::uint32_t>(buffer_[byte + 2]) << 16);
  const int code = static_cast<int>((bits >> (bitPosition_ & 7)) & ((1u << width) - 1));
  bitPosition_ += width;
  return code;
}

void GifLzwDecoder::ClearTable() {
  // Entries at and above next code were never written since the last clear,
  // so only the defined ones need zeroing.
  const int end = nextCode_ < kTableSize ? nextCode_ : kTableSize;
  if (end > clearCode_) {
    std::memset(prefix_ + clearCode_, 0,
                sizeof(prefix_[0]) * static_cast<unsigned>(end - clearCode_));
    std::memset(suffix_ + clearCode_, 0,
                sizeof(suffix_[0]) * static_cast<unsigned>(end - clearCode_));
  }
  codeWidth_ = minimumCodeSize_ + 1;
  widthLimit_ = 2 * clearCode_;
  nextCode_ = clearCode_ + 2;
  depth_ = 0;
}

int GifLzwDecoder::DecodeNextCode() {
  if (firstRead_) {
    firstRead_ = false;
    int code = 0;
    do {
      code = ReadCode(codeWidth_);
    } while (code == clearCode_);
    if (code >= 0) firstIndex_ = previousCode_ = code;
    return code;
  }
  if (depth_ > 0) return stack_[--depth_];

  int code = ReadCode(codeWidth_);
  if (code < 0) return code;
  if (code == clearCode_) {
    ClearTable();
    code = ReadCode(codeWidth_);
    if (code >= 0) firstIndex_ = previousCode_ = code;
    return code;
  }
  if (code == endCode_) {
    if (!source_.ZeroBlockSeen()) {
      std::uint8_t scratch[255];
      while (source_.ReadSubBlock(scratch) > 0) {
      }
    }
    return -2;
  }

  const int incoming = code;
  if (code >= nextCode_) {
    // The string being defined right now: the previous one and its own first
    // index.
    if (!Push(firstIndex_)) return -2;
    code = previousCode_;
  }
  while (code >= clearCode_) {
    if (!Push(suffix_[code])) return -2;
    if (prefix_[code] == code) return -1;
    code = prefix_[code];
  }
  firstIndex_ = suffix_[code];
  if (!Push(firstIndex_)) return -2;

  if (nextCode_ < kTableSize) {
    prefix_[nextCode_] = static_cast<std::uint16_t>(previousCode_);
    suffix_[nextCode_] = static_cast<std::uint8_t>(firstIndex_);
    ++nextCode_;
    if (nextCode_ >= widthLimit_ && widthLimit_ < kTableSize) {
      widthLimit_ *= 2;
      ++codeWidth_;
    }
  }
  previousCode_ = incoming;
  return stack_[--depth_];
}
