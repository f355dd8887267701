// The one driver of the fuzz targets: the input in a scratch file (the
// readers take paths) under a memory cap that keeps huge declared sizes
// bounded, the contract that every image reader keeps for any input and its
// check, and the check of the text blocks a reader hands out.
#pragma once

#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "imagelib/codecs/animation_frames.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/library_state.h"
#include "platform/memory_block.h"

namespace fuzzsupport {

// Largest image block a fuzz input may obtain; bigger ones fail as out of memory.
inline constexpr std::size_t kBlockLimit = std::size_t{256} << 20;
// The image memory budget of a fuzz input's read, within the fuzzers' 2 GiB.
inline constexpr std::size_t kBudget = std::size_t{1} << 30;

// Writes the input to a file of this process and returns its path.
inline const std::string& WriteInput(const std::uint8_t* data, std::size_t size,
                                     const char* extension) {
  static std::string path;
  if (path.empty()) {
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir != nullptr ? dir : "/tmp") + "/korrin-fuzz-" +
           std::to_string(::getpid()) + extension;
    platform::SetBlockSizeLimitForTesting(kBlockLimit);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

// What every image reader promises for any input.
struct ReaderContract {
  std::initializer_list<ImageError> failures;  // the codes a refused input may give
  int maxSide = INT_MAX;                       // largest width or height the format can hold
  std::size_t bytesPerPixel = 3;               // bytes per pixel of the returned block
  bool sizeZeroOnFailure = false;              // the reader leaves width and height at 0
};

// Runs `read(path, &width, &height)` on the input and aborts unless the reader
// kept its contract: either a whole, unlocked block of width x height pixels
// with kErrNone, or no block and one of its own failure codes; and no block of
// the call left behind.
template <typename Read>
void CheckImageReader(const std::uint8_t* data, std::size_t size, const char* extension,
                      const ReaderContract& contract, Read read) {
  const std::string& path = WriteInput(data, size, extension);
  // A budget as the viewer's and the batches' reads have, which refuses
  // what does not fit: a decoder's own working memory (libjpeg's
  // coefficients, libpng's buffers) counts against it as the picture does.
  static ImageMemoryBudget budget(kBudget, true);
  SetThreadImageMemoryBudget(&budget);
  const long blocksBefore = platform::LiveBlockCountForTesting();
  int width = contract.sizeZeroOnFailure ? -1 : 0;
  int height = width;
  ImageHandle image = read(path.c_str(), &width, &height);
  const ImageError error = GetLastImageError();
  if (image == nullptr) {
    // Every reader refuses an image past the pixel limit before reading it.
    bool known = error == kErrTooManyPixels;
    for (ImageError e : contract.failures) known = known || e == error;
    if (!known) std::abort();
    if (contract.sizeZeroOnFailure && (width != 0 || height != 0)) std::abort();
  } else {
    if (error != kErrNone || width < 1 || height < 1) std::abort();
    if (width > contract.maxSide || height > contract.maxSide) std::abort();
    if (platform::BlockSize(image) != static_cast<std::size_t>(width) *
                                          static_cast<std::size_t>(height) *
                                          contract.bytesPerPixel) {
      std::abort();
    }
    if (platform::BlockLockCount(image) != 0) std::abort();
    platform::BlockFree(image);
  }
  if (platform::LiveBlockCountForTesting() != blocksBefore) std::abort();
  SetThreadImageMemoryBudget(nullptr);
}

// Aborts unless every text block a getter hands out for indices below `count`
// can be obtained; frees them.
template <typename Get>
void CheckTextBlocks(int count, Get get) {
  for (int i = 0; i < count; ++i) {
    platform::BlockHandle block = get(static_cast<unsigned>(i));
    if (block == nullptr) std::abort();
    platform::BlockFree(block);
  }
}

// The input as an animation: `open(bytes, &error)` on a canvas of a size the
// fuzzer can hold, then twice through its first frames. Aborts unless the
// opening fails with one of `openFailures` (or the pixel limit), and each
// frame decodes or fails with one of `frameFailures`.
template <typename Open>
void CheckAnimation(const std::uint8_t* data, std::size_t size, Open open,
                    std::initializer_list<ImageError> openFailures,
                    std::initializer_list<ImageError> frameFailures) {
  SetMaxImagePixels(std::uint64_t{1} << 20);
  ImageError error = kErrNone;
  std::unique_ptr<AnimationFrames> frames =
      open(std::vector<std::uint8_t>(data, data + size), &error);
  SetMaxImagePixels(kDefaultMaxImagePixels);
  if (!frames) {
    bool known = error == kErrTooManyPixels;
    for (ImageError e : openFailures) known = known || e == error;
    if (!known) std::abort();
    return;
  }
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frames->width()) * frames->height() * 3);
  const int shown = std::min(frames->frameCount(), 8);
  for (int i = 0; i < 2 * shown; ++i) {
    int delay = 0;
    if (i == shown) frames->Rewind();
    const ImageError next = frames->Next(rgb.data(), &delay);
    if (next == kErrNone) continue;
    bool known = false;
    for (ImageError e : frameFailures) known = known || e == next;
    if (!known) std::abort();
    break;
  }
}

}  // namespace fuzzsupport
