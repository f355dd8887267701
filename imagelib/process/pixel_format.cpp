/*
 * Converts pixels between 24-bit RGB, 8-bit grey, palette indices and stored DIB rows. The
 * whole-image calls check pointers and dimensions first and report failure through a LibraryCall;
 * those that go row by row return 0 once Progress declines. The row helpers report nothing.
 * DIBRowToRGB chooses the conversion by bit count and sends 24-bit rows in separate buffers to
 * CopySwappingRedBlue, which runs a shuffled or a plain loop depending on the processor.
 */
#include "imagelib/process/pixel_format.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Goes by field name, so the output is red, green, blue whatever order RGBQUAD stores.
void PutEntry(std::uint8_t* dst, const RGBQUAD& entry) {
  dst[0] = entry.rgbRed;
  dst[1] = entry.rgbGreen;
  dst[2] = entry.rgbBlue;
}

}  // namespace

int MakeGray8(const std::uint8_t* rgb, int width, int height, std::uint8_t* grey) {
  LibraryCall call;
  // The byte count itself is not needed; that it can be represented means the row offsets below
  // cannot overflow.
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
      // The cast drops the fraction: pure red, 255, gives 76.245 and is stored as 76.
      d[x] = static_cast<std::uint8_t>(g);
    }
    // When stopped here, rows 0 to y have already been written.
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
                 const RGBQUAD* colourTable) {
  if (source == nullptr || destination == nullptr || width < 1) return;
  const auto w = static_cast<std::size_t>(width);
  std::uint8_t* d = destination;
  switch (bitCount) {
    case 1:
      if (colourTable == nullptr) return;
      for (std::size_t x = 0; x < w; ++x, d += 3) {
        // The leftmost pixel is the highest bit: pixel 10 lies in byte 1 and is shifted down by 7
        // - 2 = 5.
        PutEntry(d, colourTable[(source[x >> 3] >> (7 - (x & 7))) & 1]);
      }
      return;
    case 4:
      if (colourTable == nullptr) return;
      for (std::size_t x = 0; x < w; ++x, d += 3) {
        const std::uint8_t byte = source[x >> 1];
        // The even pixel is the high half: byte 0x3A gives entry 3, then entry 10.
        PutEntry(d, colourTable[(x & 1) == 0 ? byte >> 4 : byte & 0x0F]);
      }
      return;
    case 8:
      if (colourTable == nullptr) return;
      for (std::size_t x = 0; x < w; ++x, d += 3) PutEntry(d, colourTable[source[x]]);
      return;
    case 16:
      for (std::size_t x = 0; x < w; ++x, d += 3) {
        // Put together from single bytes, low byte first, so the row needs no alignment.
        const unsigned word = source[2 * x] | (static_cast<unsigned>(source[2 * x + 1]) << 8);
        // The three low bits are filled with ones, so 31 becomes 248 | 7 = 255 and 0 becomes 7.
        d[0] = static_cast<std::uint8_t>((((word >> 10) & 0x1F) << 3) | 7);
        d[1] = static_cast<std::uint8_t>((((word >> 5) & 0x1F) << 3) | 7);
        d[2] = static_cast<std::uint8_t>(((word & 0x1F) << 3) | 7);
      }
      return;
    case 24: {
      const auto from = reinterpret_cast<std::uintptr_t>(source);
      const auto to = reinterpret_cast<std::uintptr_t>(destination);
      // CopySwappingRedBlue needs separate buffers. When the two ranges share bytes, or are the
      // same row, memmove copies correctly despite the overlap and the swap is then done in place.
      if (from + 3 * w <= to || to + 3 * w <= from) {
        CopySwappingRedBlue(source, destination, w);
      } else {
        std::memmove(destination, source, w * 3);
        SwapRow(destination, w);
      }
      return;
    }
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

namespace {

// __restrict promises the compiler that the buffers do not overlap; overlapping ones would be
// undefined behaviour.
void CopySwappingRedBluePlain(const std::uint8_t* __restrict source,
                              std::uint8_t* __restrict destination, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    destination[3 * i] = source[3 * i + 2];
    destination[3 * i + 1] = source[3 * i + 1];
    destination[3 * i + 2] = source[3 * i];
  }
}

#if defined(__x86_64__)
// Five pixels at a time through a byte shuffle. Each step stores 16 bytes:
// the 16th is the next step's first, which that step or the plain loop for
// the last pixels writes again.
__attribute__((target("ssse3"))) void CopySwappingRedBlueShuffled(
    const std::uint8_t* __restrict source, std::uint8_t* __restrict destination,
    std::size_t pixels) {
  // Entry k names the source byte that lands at k: 2, 1, 0 turns the first pixel round and 14, 13,
  // 12 the fifth.
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  std::size_t i = 0;
  // The bound keeps the 16-byte load and store inside both rows. Six pixels are 18 bytes: i = 0
  // fits, i = 5 would need 31, so the sixth pixel is left to the plain loop.
  for (; 3 * i + 16 <= 3 * pixels; i += 5) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 3 * i), _mm_shuffle_epi8(v, order));
  }
  CopySwappingRedBluePlain(source + 3 * i, destination + 3 * i, pixels - i);
}
#endif

}  // namespace

void CopySwappingRedBlue(const std::uint8_t* source, std::uint8_t* destination,
                         std::size_t pixels) {
#if defined(__x86_64__)
  // Asked once and kept for later calls. The shuffled loop is compiled for SSSE3 and must not run
  // on a processor without it.
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  if (shuffles) {
    CopySwappingRedBlueShuffled(source, destination, pixels);
    return;
  }
#endif
  CopySwappingRedBluePlain(source, destination, pixels);
}

int SwapRedBlue(std::uint8_t* buffer, int width, int height) {
  LibraryCall call;
  const auto bytes = sizemath::ImageBytes(width, height, 3);
  if (buffer == nullptr || !bytes) {
    call.Fail(kErrParameter);
    return 0;
  }
  // `bytes` is width x height x 3, so the division gives the pixel count exactly, with no further
  // product to check.
  SwapRow(buffer, *bytes / 3);
  return 1;
}
