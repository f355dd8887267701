// The run-length coding of PCX scan lines: a byte of 0xC0 or more is a count
// (its low six bits) followed by the value it repeats; any other byte stands
// for itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "imagelib/core/codec_file.h"

// The bytes of a stream, read in large blocks for the byte-at-a-time decoder.
class PcxByteSource {
 public:
  explicit PcxByteSource(CodecFile& file) : file_(file) {}
  PcxByteSource(const PcxByteSource&) = delete;
  PcxByteSource& operator=(const PcxByteSource&) = delete;

  // The next byte, or EOF.
  int Next() {
    if (at_ == end_ && !Refill()) return EOF;
    return buffer_[at_++];
  }

 private:
  bool Refill();

  CodecFile& file_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::uint8_t buffer_[1 << 16];
};

// Fills `length` bytes of `line` from the source. A run that reaches past the
// end of the line is cut there. False when the source ends first.
[[nodiscard]] bool DecodePcxLine(PcxByteSource& source, std::uint8_t* line, std::size_t length);

// Largest output of EncodePcxPlane for `length` input bytes.
[[nodiscard]] constexpr std::size_t PcxEncodedBound(std::size_t length) { return 2 * length; }

// Encodes one plane of one line (runs never cross it) into `out`, which holds
// at least PcxEncodedBound(length) bytes. Returns the number of bytes stored.
std::size_t EncodePcxPlane(const std::uint8_t* data, std::size_t length, std::uint8_t* out);
