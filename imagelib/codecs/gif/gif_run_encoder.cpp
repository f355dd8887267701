/*
 * Writes pixels as an LZW code stream while tracking little more than how many codes the decoder
 * has seen since the last clear. Encode gathers equal pixels into runs, across row ends too, and
 * EndRun chooses how to send each run, comparing code counts where there is a choice. Pixel and
 * run codes must go through EmitCounted, because the code width and the clears follow its counter;
 * clear and end codes go straight to Emit.
 */
#include "imagelib/codecs/gif/gif_run_encoder.h"

#include "imagelib/core/library_call.h"

namespace {
constexpr unsigned kTableSize = 4096;
}

// With an initial width of 9 the clear code is 256, run codes start at 258, and a normal clear
// comes after 254 codes, one before the width would grow to 10.
GifRunEncoder::GifRunEncoder(GifSubBlockSink& sink, int initialWidth)
    : sink_(sink),
      initialWidth_(initialWidth),
      clearCode_(1u << (initialWidth - 1)),
      endCode_(clearCode_ + 1),
      firstRunCode_(clearCode_ + 2),
      normalClearAt_(initialWidth <= 3 ? 9 : clearCode_ - 2),
      maxCodesBetweenClears_(kTableSize - (clearCode_ + 3)) {
  ResetAfterClear();
}

std::uint64_t GifRunEncoder::IntegerSqrt(std::uint64_t x) {
  if (x < 2) return x;
  std::uint64_t r = 1;
  for (std::uint64_t v = x; v != 0; v /= 4) r *= 2;
  for (;;) {
    const std::uint64_t v = (x / r + r) / 2;
    // Without the second test x = 3 would swing between 1 and 2 for ever.
    if (v == r || v == r + 1) return r;
    r = v;
  }
}

std::uint64_t GifRunEncoder::RunCost(std::uint64_t count, std::uint64_t limit) {
  // After a clear a run goes out as pieces of 1, 2, 3, ... pixels, each piece
  // teaching the decoder a run one longer: n pieces cover n(n+1)/2 pixels.
  std::uint64_t cost = 0;
  const std::uint64_t perClear = limit * (limit + 1) / 2;
  while (count >= perClear) {
    cost += limit;
    count -= perClear;
  }
  if (count > 0) {
    // The root is only a start: for 10 pixels it is 3, and the loops below settle on 4, as 1 + 2 +
    // 3 + 4 = 10.
    std::uint64_t n = IntegerSqrt(count);
    while (n * (n + 1) >= 2 * count) --n;
    while (n * (n + 1) < 2 * count) ++n;
    cost += n;
  }
  return cost;
}

void GifRunEncoder::AppendByte(std::uint8_t byte) {
  block_[blockLength_++] = byte;
  if (blockLength_ == sizeof(block_)) {
    sink_.WriteSubBlock(block_, blockLength_);
    blockLength_ = 0;
  }
}

void GifRunEncoder::Emit(unsigned code) {
  // At most 7 bits are waiting and a code has at most 12, so 32 bits are ample.
  accumulator_ |= static_cast<std::uint32_t>(code) << bitCount_;
  bitCount_ += codeWidth_;
  while (bitCount_ >= 8) {
    AppendByte(static_cast<std::uint8_t>(accumulator_));
    accumulator_ >>= 8;
    bitCount_ -= 8;
  }
}

void GifRunEncoder::FlushBits() {
  if (bitCount_ > 0) AppendByte(static_cast<std::uint8_t>(accumulator_));
  accumulator_ = 0;
  bitCount_ = 0;
  // An empty block is not sent, as its zero length would end the image data.
  if (blockLength_ > 0) {
    sink_.WriteSubBlock(block_, blockLength_);
    blockLength_ = 0;
  }
}

void GifRunEncoder::ResetAfterClear() {
  codeWidth_ = initialWidth_;
  widenAt_ = clearCode_ - 1;
  clearAt_ = normalClearAt_;
  codesSinceClear_ = 0;
  tableRunLength_ = 0;
  justCleared_ = true;
}

// Every counted code adds one entry to the decoder's table, so the counters
// widen the codes exactly when the decoder does and clear before it fills.
void GifRunEncoder::EmitCounted(unsigned code) {
  // Comes first, since a clear sent below has to set it back to true.
  justCleared_ = false;
  Emit(code);
  ++codesSinceClear_;
  if (codesSinceClear_ >= widenAt_) {
    widenAt_ += std::uint64_t{1} << codeWidth_;
    ++codeWidth_;
  }
  if (codesSinceClear_ >= clearAt_) {
    Emit(clearCode_);
    ResetAfterClear();
  }
}

void GifRunEncoder::CloseClearAt() {
  clearAt_ = normalClearAt_;
  if (codesSinceClear_ >= clearAt_) {
    Emit(clearCode_);
    ResetAfterClear();
  }
}

void GifRunEncoder::SendFromClear(std::uint64_t count) {
  OpenClearAt();
  tableRunPixel_ = runPixel_;
  std::uint64_t n = 1;
  while (count > 0) {
    if (n == 1) {
      // Set before the code is sent, because a clear inside EmitCounted must reset it to 0.
      tableRunLength_ = 1;
      EmitCounted(runPixel_);
      count -= 1;
    } else if (count >= n) {
      tableRunLength_ = n;
      // Piece n uses the code that the decoder defines on receiving it, the previous run plus one
      // pixel. With 8-bit pixels a run of ten goes out as the literal, 258, 259 and 260.
      EmitCounted(firstRunCode_ + static_cast<unsigned>(n) - 2);
      count -= n;
    } else if (count == 1) {
      ++tableRunLength_;
      EmitCounted(runPixel_);
      count = 0;
    } else {
      ++tableRunLength_;
      EmitCounted(firstRunCode_ + static_cast<unsigned>(count) - 2);
      count = 0;
    }
    n = codesSinceClear_ == 0 ? 1 : n + 1;
  }
  CloseClearAt();
}

void GifRunEncoder::SendClearOrRepeat(std::uint64_t count) {
  const std::uint64_t withClear = 1 + RunCost(count, maxCodesBetweenClears_);
  // A run of 4 costs 1 + 3 codes with a clear, no gain, and is repeated; a run of 5 costs 1 + 3
  // against 5 and gets the clear.
  if (withClear < count) {
    Emit(clearCode_);
    ResetAfterClear();
    SendFromClear(count);
    return;
  }
  for (std::uint64_t i = 0; i < count; ++i) EmitCounted(runPixel_);
}

void GifRunEncoder::SendWithTable(std::uint64_t count) {
  std::uint64_t repeats = count / tableRunLength_;
  std::uint64_t left = count % tableRunLength_;
  std::uint64_t extra = left > 0 ? 1 : 0;
  if (codesSinceClear_ + repeats + extra > maxCodesBetweenClears_) {
    // The repeats fill the room that is left, EmitCounted then clears, and the remaining pixels
    // are priced as a fresh run.
    repeats = maxCodesBetweenClears_ - codesSinceClear_;
    left = count - repeats * tableRunLength_;
    extra = 1 + RunCost(left, maxCodesBetweenClears_);
  }
  // With runs up to 6 in the table, 20 pixels take three codes for 6 and one for 2, so 4 codes
  // against 7 with a clear.
  if (1 + RunCost(count, maxCodesBetweenClears_) < repeats + extra) {
    Emit(clearCode_);
    ResetAfterClear();
    SendFromClear(count);
    return;
  }
  OpenClearAt();
  const unsigned longest = firstRunCode_ + static_cast<unsigned>(tableRunLength_) - 2;
  for (std::uint64_t i = 0; i < repeats; ++i) EmitCounted(longest);
  if (left > 0) {
    if (justCleared_) {
      SendFromClear(left);
    } else if (left == 1) {
      EmitCounted(runPixel_);
    } else {
      EmitCounted(firstRunCode_ + static_cast<unsigned>(left) - 2);
    }
  }
  CloseClearAt();
}

void GifRunEncoder::EndRun() {
  if (runLength_ == 1) {
    EmitCounted(runPixel_);
  } else if (justCleared_) {
    SendFromClear(runLength_);
  } else if (tableRunLength_ < 2 || tableRunPixel_ != runPixel_) {
    SendClearOrRepeat(runLength_);
  } else {
    SendWithTable(runLength_);
  }
  runLength_ = 0;
}

GifRunEncoder::Outcome GifRunEncoder::Encode(const std::uint8_t* pixels, std::size_t width,
                                             std::size_t height) {
  accumulator_ = 0;
  bitCount_ = 0;
  blockLength_ = 0;
  // The reset precedes the clear code here so that this first code goes out at the initial width.
  ResetAfterClear();
  Emit(clearCode_);
  runLength_ = 0;

  Outcome outcome = Outcome::Complete;
  for (std::size_t y = 0; y < height && outcome == Outcome::Complete; ++y) {
    const std::uint8_t* row = pixels + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      // A stop comes before the row's last pixel is added, so that pixel is not encoded.
      if (x + 1 == width &&
          !ReportRowProgress(static_cast<unsigned>(y + 1), static_cast<int>(height))) {
        outcome = Outcome::Stopped;
        break;
      }
      const unsigned p = row[x];
      if (runLength_ > 0 && p != runPixel_) EndRun();
      if (runLength_ > 0) {
        ++runLength_;
      } else {
        runPixel_ = p;
        runLength_ = 1;
      }
    }
    // Nothing more can reach the file; the rest of the work would be wasted.
    if (outcome == Outcome::Complete && sink_.Failed()) outcome = Outcome::OutputFailed;
  }
  // The end of the pixels differs from any run pixel and ends the last run.
  if (runLength_ > 0) EndRun();
  Emit(endCode_);
  FlushBits();
  return outcome;
}
