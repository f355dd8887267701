#include "imagelib/process/pixel_format.h"

#include <cstddef>
#include <cstring>

#include "imagelib/core/library_call.h"
#include "imagelib/core/size_math.h"

namespace {

void SwapRow(std::uint8_t* row, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i, row += 3) {
    const std::uint8_t t = row[0];
    row[0] = row[2];
    row[2] = t;
  }
}

void PutEntry(std::uint8_t* dst, const RGBQUAD& entry) {
  dst[0] = entry.rgbRed;
  dst[1] = entry.rgbGreen;
  dst[2] = entry.rgbBlue;
}

}  // namespace

int MakeGray8(const std::uint8_t* rgb, int width, int height, std::uint8_t* grey) {
  LibraryCall call;
  if (rgb == nullptr || grey == nullptr || !sizemath::ImageBytes(width, height, 3)) {
    call.Fail(kErrParameter);
    return 0;
  }
  const auto w = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* s = rgb + static_cast<std::size_t>(y) * w * 3;
    std::uint8_t* d = grey + static_cast<std::size_t>(y) * w;
    for (std::size_t x = 0; x < w; ++x, s += 3) {
      // Evaluated in this order so the truncations match stored grey images.
      const double g = (s[1] * 0.587 + s[0] * 0.299) + s[2] * 0.114;
      d[x] = static_cast<std::uint8_t>(g);
    }
    if (!call.Progress(static_cast<unsigned>(y), height)) return 0;
  }
  return 1;
}

int ExpandTo24(const std::uint8_t* indices, std::uint8_t* rgb, int width, int height,
               unsigned /*colours*/, const RGBQUAD* palette) {
  LibraryCall call;
  if (indices == nullptr || rgb == nullptr || palette == nullptr ||
      !sizemath::ImageBytes(width, height, 3)) {
    call.Fail(kErrParameter);
    return 0;
  }
  const auto w = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* s = indices + static_cast<std::size_t>(y) * w;
    std::uint8_t* d = rgb + static_cast<std::size_t>(y) * w * 3;
    for (std::size_t x = 0; x < w; ++x, d += 3) PutEntry(d, palette[s[x]]);
    if (!call.Progress(static_cast<unsigned>(y), height)) return 0;
  }
  return 1;
}

void DIBRowToRGB(const std::uint8_t* source, std::uint8_t* destination, int width, int bitCount,
                 const RGBQUAD* colorTable) {
  if (source == nullptr || destination == nullptr || width < 1) return;
  const auto w = static_cast<std::size_t>(width);
  std::uint8_t* d = destination;
  switch (bitCount) {
    case 1:
      if (colorTable == nullptr) return;
      for (std::size_t x = 0; x < w; ++x, d += 3) {
        PutEntry(d, colorTable[(source[x >> 3] >> (7 - (x & 7))) & 1]);
      }
      return;
    case 4:
      if (colorTable == nullptr) return;
      for (std::size_t x = 0; x < w; ++x, d += 3) {
        const std::uint8_t byte = source[x >> 1];
        PutEntry(d, colorTable[(x & 1) == 0 ? byte >> 4 : byte & 0x0F]);
      }
      return;
    case 8:
      if (colorTable == nullptr) return;
      for (std::size_t x = 0; x < w; ++x, d += 3) PutEntry(d, colorTable[source[x]]);
      return;
    case 16:
      for (std::size_t x = 0; x < w; ++x, d += 3) {
        const unsigned word = source[2 * x] | (static_cast<unsigned>(source[2 * x + 1]) << 8);
        d[0] = static_cast<std::uint8_t>((((word >> 10) & 0x1F) << 3) | 7);
        d[1] = static_cast<std::uint8_t>((((word >> 5) & 0x1F) << 3) | 7);
        d[2] = static_cast<std::uint8_t>(((word & 0x1F) << 3) | 7);
      }
      return;
    case 24:
      std::memmove(destination, source, w * 3);
      SwapRow(destination, w);
      return;
    case 32:
      for (std::size_t x = 0; x < w; ++x, d += 3) {
        const std::uint8_t* s = source + 4 * x;
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
      }
      return;
    default: return;
  }
}

int SwapRedBlue(std::uint8_t* buffer, int width, int height) {
  LibraryCall call;
  const auto bytes = sizemath::ImageBytes(width, height, 3);
  if (buffer == nullptr || !bytes) {
    call.Fail(kErrParameter);
    return 0;
  }
  SwapRow(buffer, *bytes / 3);
  return 1;
}
