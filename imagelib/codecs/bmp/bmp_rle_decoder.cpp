#include "imagelib/codecs/bmp/bmp_rle_decoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "imagelib/codecs/bmp/bmp_headers.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/reader_image_block.h"
#include "imagelib/core/size_math.h"
#include "imagelib/process/pixel_format.h"

namespace {

constexpr int kEndOfLine = 0;
constexpr int kEndOfBitmap = 1;
constexpr int kDelta = 2;

enum class Mode { Count, RunColour, EscapeCode, Absolute, DeltaX, DeltaY };

// The state of one decode: where the next pixels go, what the byte just read
// means, and the pixels waiting to be stored, packed at the file's depth.
class RleDecoder {
 public:
  RleDecoder(LibraryCall& call, std::uint8_t* pixels, long width, long height, int bits,
             const RGBQUAD* table)
      : call_(call),
        pixels_(pixels),
        width_(width),
        height_(height),
        bits_(bits),
        table_(table),
        row_(height - 1) {}

  // Decodes until the end-of-bitmap escape.
  ImageError Run(CodecFile& file) {
    std::FILE* stream = file.get();
    for (;;) {
      // The stream belongs to this call alone; unlocked reads keep the
      // byte-at-a-time decoder fast.
      const int byte = getc_unlocked(stream);
      if (byte == EOF) return kErrReadFile;
      ++bytesRead_;
      if (row_ != reportedRow_ && row_ >= 0) {
        reportedRow_ = row_;
        if (!call_.Progress(static_cast<unsigned>(height_ - 1 - row_), static_cast<int>(height_))) {
          return kErrCancelled;
        }
      }
      bool finished = false;
      Step(byte, finished);
      if (finished) return kErrNone;
      if (!StorePending()) return kErrInvalidBmp;
    }
  }

 private:
  void Step(int b, bool& finished) {
    switch (mode_) {
      case Mode::Count:
        if (b == 0) {
          // A zero that ends a pair is the alignment byte after an absolute
          // run of odd length.
          if (bytesRead_ % 2 == 1) mode_ = Mode::EscapeCode;
        } else {
          runLength_ = b;
          mode_ = Mode::RunColour;
        }
        return;
      case Mode::RunColour: {
        const int copies = bits_ == 8 ? runLength_ : (runLength_ + 1) / 2;
        std::memset(run_, b, static_cast<std::size_t>(copies));
        pending_ = runLength_;
        mode_ = Mode::Count;
        return;
      }
      case Mode::EscapeCode:
        if (b == kEndOfLine) {
          --row_;
          column_ = 0;
          mode_ = Mode::Count;
        } else if (b == kEndOfBitmap) {
          finished = true;
        } else if (b == kDelta) {
          mode_ = Mode::DeltaX;
        } else {
          absoluteLeft_ = b;
          mode_ = Mode::Absolute;
        }
        return;
      case Mode::Absolute:
        run_[0] = static_cast<std::uint8_t>(b);
        pending_ = bits_ == 8 || absoluteLeft_ == 1 ? 1 : 2;
        absoluteLeft_ -= pending_;
        if (absoluteLeft_ == 0) mode_ = Mode::Count;
        return;
      case Mode::DeltaX:
        column_ += b;
        mode_ = Mode::DeltaY;
        return;
      case Mode::DeltaY:
        row_ -= b;
        mode_ = Mode::Count;
        return;
    }
  }

  // Stores the waiting pixels at the current place; false when they would
  // land above the top row or a delta leaves the row. Pixels past the end of
  // the row are dropped: common encoders let the last run of a row reach
  // into its padding.
  bool StorePending() {
    if (pending_ == 0) return column_ <= width_ + 1;
    // Rows above the top only matter once pixels would land there: many
    // files end their last row with an end-of-line before the end-of-bitmap.
    if (row_ < 0) return false;
    const long stored = std::min<long>(pending_, width_ - std::min(column_, width_));
    if (stored > 0) {
      std::uint8_t* d =
          pixels_ + (static_cast<std::size_t>(row_) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(column_)) *
                        3;
      DIBRowToRGB(run_, d, static_cast<int>(stored), bits_, table_);
    }
    column_ = std::min(column_ + pending_, width_);
    pending_ = 0;
    return true;
  }

  LibraryCall& call_;
  std::uint8_t* const pixels_;
  const long width_;
  const long height_;
  const int bits_;
  const RGBQUAD* const table_;

  long row_;
  long column_ = 0;
  long reportedRow_ = 0;
  Mode mode_ = Mode::Count;
  int runLength_ = 0;
  int pending_ = 0;
  int absoluteLeft_ = 0;
  unsigned long long bytesRead_ = 0;
  std::uint8_t run_[256] = {};
};

}  // namespace

ImageError DecodeRleBMP(LibraryCall& call, CodecFile& file, const BmpFileHeader& fileHeader,
                        const BmpInfo& bmp, DecodedImage& decoded) {
  const BITMAPINFOHEADER& info = bmp.header;
  const int bits = info.biBitCount;
  // The table holds 256 entries; a file that declares more gives only those.
  const std::uint32_t declared = info.biClrUsed != 0 ? info.biClrUsed : 1u << bits;
  RGBQUAD table[256] = {};
  if (!ReadBmpColourTable(file, bmp, std::min<std::uint32_t>(declared, 256), table)) {
    return kErrReadFile;
  }
  if (!file.Seek(static_cast<long>(fileHeader.offBits), SEEK_SET)) return kErrInvalidBmp;
  // Run-length data is always stored bottom row first; a height that is not
  // positive describes no image.
  if (info.biHeight <= 0) return kErrInvalidBmp;

  ReaderImageBlock image(call, info.biWidth, info.biHeight, 3);
  if (!image) return image.error();
  {
    RleDecoder decoder(call, image.as<std::uint8_t>(), info.biWidth, info.biHeight, bits, table);
    if (const ImageError error = decoder.Run(file); error != kErrNone) return error;
  }
  decoded = {image.Release(), info.biWidth, info.biHeight};
  return kErrNone;
}
