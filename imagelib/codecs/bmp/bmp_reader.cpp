#include "imagelib/codecs/bmp/bmp_reader.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

#include "imagelib/codecs/bmp/bmp_headers.h"
#include "imagelib/codecs/bmp/bmp_rle_decoder.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/size_math.h"
#include "imagelib/process/pixel_format.h"

namespace {

bool HasColorTable(unsigned bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16; }

bool Decoded(unsigned bits) { return HasColorTable(bits) || bits == 24 || bits == 32; }

// biClrUsed, or 2^bits when it is 0; none when that is above 256 or the pixels
// are 32 bits or more.
std::uint32_t ColorCount(const BITMAPINFOHEADER& info) {
  const unsigned bits = info.biBitCount;
  if (bits >= 32) return 0;
  std::uint64_t count = info.biClrUsed;
  if (count == 0) count = bits < 9 ? std::uint64_t{1} << bits : 257;
  return count > 256 ? 0 : static_cast<std::uint32_t>(count);
}

ImageHandle Read(LibraryCall& call, const char* fileName, int* width, int* height) {
  CodecFile file;
  if (!file.Open(fileName, "rb")) {
    call.Fail(kErrOpenFile);
    return nullptr;
  }
  BmpFileHeader fileHeader;
  BITMAPINFOHEADER info{};
  if (const ImageError e = ReadBmpHeaders(file, fileHeader, info); e != kErrNone) {
    call.Fail(e);
    return nullptr;
  }
  if (info.biWidth <= 0) {
    call.Fail(kErrInvalidBmp);
    return nullptr;
  }
  const unsigned bits = info.biBitCount;
  if (info.biCompression != BI_RGB) {
    if ((info.biCompression == BI_RLE8 && bits == 8) ||
        (info.biCompression == BI_RLE4 && bits == 4)) {
      file.Close();
      return DecodeRleBMP(call, fileName, width, height);
    }
    call.Fail(kErrInvalidBmp);
    return nullptr;
  }
  if (!Decoded(bits)) {
    call.Fail(kErrInvalidBmp);
    return nullptr;
  }
  RGBQUAD table[256] = {};
  if (HasColorTable(bits) && !ReadBmpColorTable(file, info, ColorCount(info), table)) {
    call.Fail(kErrReadFile);
    return nullptr;
  }
  if (!file.Seek(static_cast<long>(fileHeader.offBits), SEEK_SET)) {
    call.Fail(kErrInvalidBmp);
    return nullptr;
  }
  const std::int64_t rows = std::llabs(static_cast<std::int64_t>(info.biHeight));
  if (rows == 0 || rows > INT_MAX) {
    call.Fail(kErrInvalidBmp);
    return nullptr;
  }
  const auto w = static_cast<std::size_t>(info.biWidth);
  const auto h = static_cast<std::size_t>(rows);
  *width = info.biWidth;
  *height = static_cast<int>(rows);

  const auto stride = DIBStride(info.biWidth, bits);
  const auto pixelBytes = stride ? sizemath::Mul(*stride, h) : std::nullopt;
  // A file too short for the rows it declares would fail at its first
  // missing row; finding that out first spares the image memory.
  const long long length = file.Length();
  const long long offset = fileHeader.offBits;
  if (!pixelBytes || (length >= 0 && (offset > length ||
                                      *pixelBytes > static_cast<std::uint64_t>(length - offset)))) {
    call.Fail(kErrReadFile);
    return nullptr;
  }
  const auto imageBytes = sizemath::ImageBytes(info.biWidth, rows, 3);
  platform::UniqueBlock image(imageBytes ? platform::BlockAlloc(*imageBytes) : nullptr);
  if (!image) {
    call.Fail(kErrNoMemory);
    return nullptr;
  }
  std::unique_ptr<std::uint8_t[]> row(new (std::nothrow) std::uint8_t[*stride]);
  if (!row) {
    call.Fail(kErrNoMemory);
    return nullptr;
  }
  {
    platform::BlockLockGuard lock(image.get());
    if (!lock) {
      call.Fail(kErrNoMemory);
      return nullptr;
    }
    auto* pixels = lock.as<std::uint8_t>();
    const bool bottomFirst = info.biHeight > 0;
    for (std::size_t i = 0; i < h; ++i) {
      // Counted in stored rows, so that a top-first file reports forward too.
      if (!call.Progress(static_cast<unsigned>(i), *height)) return nullptr;
      if (!file.ReadExact(row.get(), *stride)) {
        call.Fail(kErrReadFile);
        return nullptr;
      }
      const std::size_t destination = bottomFirst ? h - 1 - i : i;
      DIBRowToRGB(row.get(), pixels + destination * w * 3, info.biWidth, static_cast<int>(bits),
                  table);
    }
  }
  return image.release();
}

}  // namespace

ImageHandle ReadBMP(const char* fileName, int* width, int* height) {
  LibraryCall call;
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  if (fileName == nullptr || width == nullptr || height == nullptr) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  return Read(call, fileName, width, height);
}
