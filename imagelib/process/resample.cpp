/*
 * Resizes 24-bit images by blending up to four neighbouring source pixels for each result. Both
 * entry points check sizes and then run Resample, one on the caller's buffer and the other on a
 * new block. Resample first works out a ColumnTap for each destination column, then keeps two
 * horizontally interpolated source rows as doubles and blends them vertically into each output
 * row. Because the source position only moves downwards, these two rows can often be reused.
 */
#include "imagelib/process/resample.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "imagelib/core/library_call.h"
#include "imagelib/core/size_math.h"

namespace {

// Where one destination column reads: the two source columns and their
// weights. They are the same for every row, so they are worked out once.
struct ColumnTap {
  // Both indices are columns within the source row; at the right edge x1 equals x0.
  std::size_t x0;
  std::size_t x1;
  double w1;  // u - x0, weight of x1
  double w0;  // x0 + 1 - u, weight of x0
};

void InterpolateRow(const std::uint8_t* srcRow, const ColumnTap* taps, std::size_t dstWidth,
                    double* out) {
  for (std::size_t x = 0; x < dstWidth; ++x) {
    const ColumnTap& t = taps[x];
    const std::uint8_t* a = srcRow + 3 * t.x0;
    const std::uint8_t* b = srcRow + 3 * t.x1;
    // Results stay as doubles so that the only truncation happens after the vertical blend.
    out[0] = b[0] * t.w1 + a[0] * t.w0;
    out[1] = b[1] * t.w1 + a[1] * t.w0;
    out[2] = b[2] * t.w1 + a[2] * t.w0;
    out += 3;
  }
}

bool SizesOk(const std::uint8_t* src, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
  return src != nullptr && sizemath::ImageBytes(srcWidth, srcHeight, 3) &&
         sizemath::ImageBytes(dstWidth, dstHeight, 3);
}

// The resize itself, run inside the caller's frame so that ResampleImage
// reports progress as the outermost call.
bool Resample(LibraryCall& call, const std::uint8_t* src, int srcWidth, int srcHeight,
              std::uint8_t* dst, int dstWidth, int dstHeight) {
  const auto dw = static_cast<std::size_t>(dstWidth);
  // One scratch block holds two rows of dw * 3 doubles followed by dw taps. With the doubles
  // first, the taps start at a multiple of sizeof(double), which suits their alignment.
  const auto rowValues = sizemath::Mul(dw, 3, sizeof(double));
  const auto tapBytes = sizemath::Mul(dw, sizeof(ColumnTap));
  const auto rowsBytes = rowValues ? sizemath::Mul(*rowValues, 2) : std::nullopt;
  const auto scratchBytes =
      rowsBytes && tapBytes ? sizemath::Add(*rowsBytes, *tapBytes) : std::nullopt;
  if (!scratchBytes) {
    call.Fail(kErrNoMemory);
    return false;
  }
  platform::UniqueBlock scratch(platform::BlockAlloc(*scratchBytes));
  platform::BlockLockGuard lock(scratch.get());
  if (!lock) {
    call.Fail(kErrNoMemory);
    return false;
  }
  double* row0 = lock.as<double>();
  double* row1 = row0 + dw * 3;
  auto* taps = reinterpret_cast<ColumnTap*>(row1 + dw * 3);

  const double sy = static_cast<double>(srcHeight) / dstHeight;
  const double sx = static_cast<double>(srcWidth) / dstWidth;
  const double lastX = srcWidth - 1;
  const double lastY = srcHeight - 1;
  for (std::size_t x = 0; x < dw; ++x) {
    // The clamp matters when enlarging. From 4 to 8 columns sx is 0.5: x = 3 gives u = 1.5, so
    // columns 1 and 2 weigh 0.5 each, while x = 7 gives 3.5, is held at 3 and takes column 3 with
    // weight 1.
    const double u = std::min(static_cast<double>(x) * sx, lastX);
    const auto x0 = static_cast<std::size_t>(u);
    const std::size_t x1 = std::min<std::size_t>(x0 + 1, static_cast<std::size_t>(srcWidth - 1));
    taps[x] = ColumnTap{x0, x1, u - static_cast<double>(x0), static_cast<double>(x0) + 1 - u};
  }

  const std::size_t srcStride = static_cast<std::size_t>(srcWidth) * 3;
  // Rows already interpolated into row0 and row1 are reused when the next
  // destination row reads the same source rows; the values are the same.
  std::optional<std::size_t> have0, have1;
  std::uint8_t* out = dst;
  for (int y = 0; y < dstHeight; ++y) {
    const double v = std::min(static_cast<double>(y) * sy, lastY);
    const auto y0 = static_cast<std::size_t>(v);
    const std::size_t y1 = std::min<std::size_t>(y0 + 1, static_cast<std::size_t>(srcHeight - 1));
    // An empty optional compares unequal to any row, so the first pass fills both buffers.
    if (have0 != y0) {
      if (have1 == y0) {
        // Moving down one source row turns the old lower row into the new upper one. Each row
        // number must be swapped along with its buffer, or a later test would reuse the wrong
        // data. From 2 to 4 rows, the swap happens at y = 2.
        std::swap(row0, row1);
        std::swap(have0, have1);
      } else {
        InterpolateRow(src + y0 * srcStride, taps, dw, row0);
        have0 = y0;
      }
    }
    if (have1 != y1) {
      if (y1 == y0) {
        // On the last source row there is no row below, so both buffers hold the same one. row0 is
        // already current here, which is why it must be settled before row1.
        std::memcpy(row1, row0, dw * 3 * sizeof(double));
      } else {
        InterpolateRow(src + y1 * srcStride, taps, dw, row1);
      }
      have1 = y1;
    }
    const double wa = static_cast<double>(y0) + 1 - v;
    const double wb = v - static_cast<double>(y0);
    for (std::size_t i = 0; i < dw * 3; ++i) {
      // The weights add up to 1, so the blend lies between the two rows and needs no clamp. The
      // fraction is dropped: 10 and 13 at half weight each give 11.5, stored as 11.
      out[i] = static_cast<std::uint8_t>(row0[i] * wa + row1[i] * wb);
    }
    out += dw * 3;
    if (!call.Progress(static_cast<unsigned>(y), dstHeight)) return false;
  }
  return true;
}

}  // namespace

int ResampleInto(const std::uint8_t* src, int srcWidth, int srcHeight, std::uint8_t* dst,
                 int dstWidth, int dstHeight) {
  LibraryCall call;
  if (dst == nullptr || !SizesOk(src, srcWidth, srcHeight, dstWidth, dstHeight)) {
    call.Fail(kErrParameter);
    return 0;
  }
  return Resample(call, src, srcWidth, srcHeight, dst, dstWidth, dstHeight) ? 1 : 0;
}

ImageHandle ResampleImage(const std::uint8_t* src, int srcWidth, int srcHeight, int dstWidth,
                          int dstHeight) {
  LibraryCall call;
  if (!SizesOk(src, srcWidth, srcHeight, dstWidth, dstHeight)) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  // The optional can be dereferenced because SizesOk has just found the same product valid.
  platform::UniqueBlock image(platform::BlockAlloc(*sizemath::ImageBytes(dstWidth, dstHeight, 3)));
  {
    platform::BlockLockGuard lock(image.get());
    if (!lock) {
      call.Fail(kErrNoMemory);
      return nullptr;
    }
    // Resample has already reported the reason for a failure. Returning here unlocks and frees the
    // partly written image.
    if (!Resample(call, src, srcWidth, srcHeight, lock.as<std::uint8_t>(), dstWidth, dstHeight)) {
      return nullptr;
    }
  }
  return image.release();
}
