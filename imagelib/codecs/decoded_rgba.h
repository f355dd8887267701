// The last step of the readers whose libraries decode a whole picture into a
// buffer of their own: its 8-bit red, green, blue (and alpha) rows go into
// the reader's block, alpha composited onto the read background as the PNG
// reader does, each row put into its place in the upright picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "imagelib/codecs/orientation.h"
#include "imagelib/codecs/read_background.h"
#include "imagelib/core/library_call.h"

struct DecodedPicture {
  const std::uint8_t* rows = nullptr;
  std::size_t stride = 0;  // bytes from one row to the next
  int width = 0;           // as stored
  int height = 0;
  int channels = 3;  // 3 red, green, blue; 4 with alpha last
  int orientation = kOrientationAsStored;
};

// Fills `image` (width x height pixels of 3 bytes, upright: the axes
// exchanged for orientations 5 to 8) from the decoded rows. Progress (row,
// height) before each batch of rows. False when the progress callback stopped
// the call or the row buffer could not be had; the call's error is recorded.
[[nodiscard]] inline bool StoreDecodedPicture(LibraryCall& call, std::uint8_t* image,
                                              const DecodedPicture& picture) {
  const auto width = static_cast<std::size_t>(picture.width);
  const auto height = static_cast<std::size_t>(picture.height);
  const std::size_t rowBytes = width * 3;
  const UprightRows upright(image, width, height, picture.orientation);
  constexpr std::size_t kBatch = UprightRows::kBatchRows;
  std::unique_ptr<std::uint8_t[]> batch(new (std::nothrow) std::uint8_t[rowBytes * kBatch]);
  if (!batch) {
    call.Fail(kErrNoMemory);
    return false;
  }
  const ReadBackground background = CurrentReadBackground();
  for (std::size_t y = 0; y < height; y += kBatch) {
    if (!call.Progress(static_cast<unsigned>(y), picture.height)) return false;
    const std::size_t count = height - y < kBatch ? height - y : kBatch;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* in = picture.rows + (y + i) * picture.stride;
      std::uint8_t* out = batch.get() + i * rowBytes;
      if (picture.channels == 3) {
        std::memcpy(out, in, rowBytes);
        continue;
      }
      for (std::size_t x = 0; x < width; ++x, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        if (in[3] != 255) BlendPixel(out, in[3], background);
      }
    }
    upright.Rows(batch.get(), y, count);
  }
  return true;
}
