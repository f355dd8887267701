/*
 * Converts between unpadded top-down RGB images and packed DIBs, whose pixels are blue first. Both
 * directions work out their sizes with overflow checks, allocate a block and fill it under a lock
 * held in an inner scope. The block is released to the caller after that scope has ended and
 * unlocked it; until then the UniqueBlock owns it, so an early return frees it.
 */
#include "imagelib/process/packed_dib.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "imagelib/core/library_call.h"
#include "imagelib/core/size_math.h"
#include "imagelib/process/dib_header.h"
#include "imagelib/process/pixel_format.h"

platform::BlockHandle ImageToDIB(const std::uint8_t* rgb, int width, int height) {
  LibraryCall call;
  // A width of 5 gives 120 bits, which is 15 bytes of pixels and a stride of 16.
  const auto stride = DIBStride(width, 24);
  // A negative height becomes a huge factor here; the height test below refuses it before the
  // product is used.
  const auto bits = stride ? sizemath::Mul(*stride, static_cast<std::size_t>(height))
                           : std::optional<std::size_t>{};
  // biSizeImage is a 32-bit field: a DIB larger than it can name is not made.
  if (rgb == nullptr || height <= 0 || !bits || *bits > UINT32_MAX) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  platform::UniqueBlock block(platform::BlockAlloc(*bits + kDIBHeaderBytes));
  if (!block) {
    call.Fail(kErrNoMemory);
    return nullptr;
  }
  {
    platform::BlockLockGuard lock(block.get());
    if (!lock) {
      call.Fail(kErrNoMemory);
      return nullptr;
    }
    auto* base = lock.as<std::uint8_t>();
    // The fields not set below stay 0. With biClrUsed 0 and 24 bits there is no colour table, so
    // the rows start right after the header.
    BITMAPINFOHEADER header{};
    header.biSize = kDIBHeaderBytes;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<std::uint32_t>(*bits);
    StoreDIBHeader(base, header);

    const auto w = static_cast<std::size_t>(width);
    std::uint8_t* out = base + kDIBHeaderBytes;
    for (int k = 0; k < height; ++k, out += *stride) {
      // Stored row k is image row height - 1 - k: of 3 rows, the first stored is image row 2.
      const std::uint8_t* in = rgb + static_cast<std::size_t>(height - 1 - k) * w * 3;
      for (std::size_t x = 0; x < w; ++x) {
        out[3 * x] = in[3 * x + 2];
        out[3 * x + 1] = in[3 * x + 1];
        out[3 * x + 2] = in[3 * x];
      }
    }
  }
  return block.release();
}

ImageHandle PackedDIBToImage(const void* dib, std::size_t dibBytes, int* width, int* height) {
  LibraryCall call;
  if (dib == nullptr || width == nullptr || height == nullptr || dibBytes < kDIBHeaderBytes) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  const auto* base = static_cast<const std::uint8_t*>(dib);
  const BITMAPINFOHEADER header = LoadDIBHeader(base);
  // BI_BITFIELDS is refused here too, so 16-bit rows reach DIBRowToRGB without colour masks and
  // can be read as 5-5-5.
  if (header.biCompression != BI_RGB) {
    call.Fail(kErrRleBmp);
    return nullptr;
  }
  const bool topDown = header.biHeight < 0;
  // Widened before negating, because the negative of INT32_MIN does not fit in 32 bits. It becomes
  // 2147483648 rows, which the INT32_MAX test below refuses.
  const std::int64_t rows = topDown ? -static_cast<std::int64_t>(header.biHeight)
                                    : static_cast<std::int64_t>(header.biHeight);
  const auto imageBytes = sizemath::ImageBytes(header.biWidth, rows, 3);
  const auto stride = DIBStride(header.biWidth, header.biBitCount);
  if (!imageBytes || !stride || rows > INT32_MAX) {
    call.Fail(kErrParameter);
    return nullptr;
  }

  // The table is read from right after the 40-byte header, the bits from after
  // biSize bytes and the table; both must lie inside the DIB.
  const std::uint32_t entries = DIBColourTableEntries(header);
  // An 8-bit DIB with biClrUsed 0 has 256 entries, 1024 bytes, so its table ends at 1064; with
  // biSize 40 its rows start there too. A step that overflows leaves nullopt, which carries
  // through to the test below.
  const auto tableBytes = sizemath::Mul(entries, sizeof(RGBQUAD));
  const auto tableEnd =
      tableBytes ? sizemath::Add(kDIBHeaderBytes, *tableBytes) : std::optional<std::size_t>{};
  const auto bitsStart =
      tableBytes ? sizemath::Add(header.biSize, *tableBytes) : std::optional<std::size_t>{};
  const auto bitsBytes = sizemath::Mul(*stride, static_cast<std::size_t>(rows));
  const auto bitsEnd =
      bitsStart && bitsBytes ? sizemath::Add(*bitsStart, *bitsBytes) : std::optional<std::size_t>{};
  if (!tableEnd || !bitsEnd || *tableEnd > dibBytes || *bitsEnd > dibBytes) {
    call.Fail(kErrParameter);
    return nullptr;
  }

  // Indices beyond the table's length find black rather than bytes past it.
  RGBQUAD table[256] = {};
  // biClrUsed may exceed 256. The copy is capped to fit `table`, while the full count still
  // decides where the rows start.
  std::memcpy(table, base + kDIBHeaderBytes,
              static_cast<std::size_t>(entries < 256 ? entries : 256) * sizeof(RGBQUAD));

  platform::UniqueBlock image(platform::BlockAlloc(*imageBytes));
  if (!image) {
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
    const std::size_t rowBytes = static_cast<std::size_t>(header.biWidth) * 3;
    const std::uint8_t* stored = base + *bitsStart;
    for (std::int64_t k = 0; k < rows; ++k, stored += *stride) {
      // The output is top row first in either case, so just the target row changes and `stored`
      // moves forward through the DIB.
      const std::int64_t y = topDown ? k : rows - 1 - k;
      DIBRowToRGB(stored, pixels + static_cast<std::size_t>(y) * rowBytes, header.biWidth,
                  header.biBitCount, table);
    }
  }
  *width = header.biWidth;
  *height = static_cast<int>(rows);
  return image.release();
}
