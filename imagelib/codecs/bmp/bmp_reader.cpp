/*
 * Decodes a BMP into a block of 24-bit pixels, top row first. Decode reads the headers, hands
 * run-length files to DecodeRleBMP, and otherwise lets RowDecoder settle the layout once before
 * any pixel is read. Each stored row then passes through one row buffer into its upright place,
 * with alpha kept in a second buffer and given to AlphaRows. The colour table and the pixel data
 * are both reached by absolute seeks, and the result is handed over only after the last row.
 */
#include "imagelib/codecs/bmp/bmp_reader.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

#include "imagelib/codecs/bmp/bmp_bit_fields.h"
#include "imagelib/codecs/bmp/bmp_headers.h"
#include "imagelib/codecs/bmp/bmp_rle_decoder.h"
#include "imagelib/codecs/read_background.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"
#include "imagelib/core/size_math.h"
#include "imagelib/process/pixel_format.h"

namespace {

bool HasColourTable(unsigned bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

bool Decoded(unsigned bits) { return HasColourTable(bits) || bits == 24 || bits == 32; }

// biClrUsed, or 2^bits when it is 0; none when that is above 256 or the pixels
// are 32 bits or more. A core header has no count: its table runs up to the
// pixels, 2^bits entries at most.
std::uint32_t ColourCount(const BmpFileHeader& fileHeader, const BmpInfo& bmp) {
  const BITMAPINFOHEADER& info = bmp.header;
  const unsigned bits = info.biBitCount;
  if (bits >= 32) return 0;
  if (bmp.core) {
    if (bits > 8) return 0;
    const std::uint32_t full = 1u << bits;
    // A 4-bit core file with its pixels at offset 56 has 56 - 26 = 30 bytes of room, so 10 entries
    // are read instead of 16.
    const long room = static_cast<long>(fileHeader.offBits) - bmp.colourTableOffset;
    if (room <= 0) return full;
    return std::min<std::uint32_t>(full, static_cast<std::uint32_t>(room / 3));
  }
  std::uint64_t count = info.biClrUsed;
  // At 16 bits a zero count becomes 257, which the limit below turns into no table.
  if (count == 0) count = bits < 9 ? std::uint64_t{1} << bits : 257;
  return count > 256 ? 0 : static_cast<std::uint32_t>(count);
}

// How one stored row becomes red, green, blue bytes, and where its alpha
// comes from; decided once per file.
class RowDecoder {
 public:
  // False, with the error, for a layout this reader does not decode.
  [[nodiscard]] ImageError Set(const BmpInfo& bmp) {
    const BITMAPINFOHEADER& info = bmp.header;
    bits_ = info.biBitCount;
    if (info.biCompression == BI_RGB) {
      if (!Decoded(bits_)) return kErrInvalidBmp;
      // The fourth byte of a 32-bit pixel is alpha once any pixel sets it.
      alpha_ = bits_ == 32;
      return kErrNone;
    }
    const bool bitFields =
        !bmp.os2 && (info.biCompression == BI_BITFIELDS || info.biCompression == kBiAlphaBitFields);
    // Run-length data at the wrong depth and the OS/2 meanings of compressions 3 and 4 also end
    // here as errors.
    if (!bitFields || !fields_.Set(bits_, bmp.masks)) return kErrInvalidBmp;
    bitFields_ = true;
    alpha_ = fields_.hasAlpha();
    return kErrNone;
  }

  [[nodiscard]] bool hasAlpha() const { return alpha_; }
  // Tells a declared alpha mask from the fourth byte of plain 32-bit pixels, which may be mere
  // padding.
  [[nodiscard]] bool alphaMask() const { return bitFields_ && alpha_; }

  // Needs a successful Set first. alpha must hold width bytes when hasAlpha() is true; Decode
  // passes null otherwise.
  void Row(const std::uint8_t* source, std::uint8_t* rgb, std::uint8_t* alpha, int width,
           const RGBQUAD* table) const {
    if (bitFields_) {
      fields_.Row(source, rgb, alpha, width);
      return;
    }
    const auto w = static_cast<std::size_t>(width);
    if (bits_ == 2) {
      for (std::size_t x = 0; x < w; ++x, rgb += 3) {
        // The leftmost pixel is in the top two bits: x = 5 takes byte 1 shifted right by 4.
        const RGBQUAD& q = table[(source[x >> 2] >> (6 - 2 * (x & 3))) & 3];
        rgb[0] = q.rgbRed;
        rgb[1] = q.rgbGreen;
        rgb[2] = q.rgbBlue;
      }
      return;
    }
    DIBRowToRGB(source, rgb, width, static_cast<int>(bits_), table);
    if (alpha_) {
      for (std::size_t x = 0; x < w; ++x) alpha[x] = source[4 * x + 3];
    }
  }

 private:
  unsigned bits_ = 0;
  bool bitFields_ = false;
  bool alpha_ = false;
  BitFieldPixels fields_;
};

ImageError Decode(LibraryCall& call, CodecFile& file, DecodedImage& decoded) {
  BmpFileHeader fileHeader;
  BmpInfo bmp;
  if (const ImageError e = ReadBmpHeaders(file, fileHeader, bmp); e != kErrNone) return e;
  const BITMAPINFOHEADER& info = bmp.header;
  if (info.biWidth <= 0) return kErrInvalidBmp;
  const unsigned bits = info.biBitCount;
  // This test must precede RowDecoder::Set, which refuses run-length compression.
  if ((info.biCompression == BI_RLE8 && bits == 8) ||
      (info.biCompression == BI_RLE4 && bits == 4)) {
    return DecodeRleBMP(call, file, fileHeader, bmp, decoded);
  }
  RowDecoder decoder;
  if (const ImageError e = decoder.Set(bmp); e != kErrNone) return e;
  // Starts at zero, so a 2-bit index past the entries the file supplies gives black.
  RGBQUAD table[256] = {};
  if (HasColourTable(bits) && !ReadBmpColourTable(file, bmp, ColourCount(fileHeader, bmp), table)) {
    return kErrReadFile;
  }
  if (!file.Seek(static_cast<long>(fileHeader.offBits), SEEK_SET)) return kErrInvalidBmp;
  // Widened before the absolute value is taken: a height of -2147483648 becomes 2147483648, which
  // does not fit an int and is refused.
  const std::int64_t rows = std::llabs(static_cast<std::int64_t>(info.biHeight));
  if (rows == 0 || rows > INT_MAX) return kErrInvalidBmp;
  const auto w = static_cast<std::size_t>(info.biWidth);
  const auto h = static_cast<std::size_t>(rows);
  const int height = static_cast<int>(rows);

  const auto stride = DIBStride(info.biWidth, bits);
  ReaderImageBlock::Checks checks;
  checks.file = &file;
  checks.leastStored = stride ? sizemath::Mul(*stride, h) : std::nullopt;
  ReaderImageBlock image(call, info.biWidth, rows, 3, checks);
  if (!image) return image.error();
  std::unique_ptr<std::uint8_t[]> row(new (std::nothrow) std::uint8_t[*stride]);
  std::unique_ptr<std::uint8_t[]> alpha(decoder.hasAlpha() ? new (std::nothrow) std::uint8_t[w]
                                                           : nullptr);
  if (!row || (decoder.hasAlpha() && !alpha)) return kErrNoMemory;
  {
    // alphaRows works on the block's pixels, so its scope closes before Release gives them away.
    auto* pixels = image.as<std::uint8_t>();
    const bool bottomFirst = info.biHeight > 0;
    AlphaRows alphaRows(pixels, w, h, bottomFirst, !decoder.alphaMask());
    for (std::size_t i = 0; i < h; ++i) {
      // Counted in stored rows, so that a top-first file reports forward too.
      if (!call.Progress(static_cast<unsigned>(i), height)) return kErrCancelled;
      if (!file.ReadExact(row.get(), *stride)) return kErrReadFile;
      // With h = 3 and a positive height, stored rows 0, 1 and 2 land in rows 2, 1 and 0.
      const std::size_t destination = bottomFirst ? h - 1 - i : i;
      std::uint8_t* rgb = pixels + destination * w * 3;
      decoder.Row(row.get(), rgb, alpha.get(), info.biWidth, table);
      if (alpha) alphaRows.Row(rgb, alpha.get(), i);
    }
  }
  decoded = {image.Release(), info.biWidth, height};
  return kErrNone;
}

}  // namespace

ImageHandle ReadBMP(const char* fileName, int* width, int* height) {
  return ReadImageFile(fileName, width, height, Decode);
}
