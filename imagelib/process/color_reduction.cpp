#include "imagelib/process/color_reduction.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

#include "imagelib/core/library_call.h"
#include "imagelib/core/size_math.h"
#include "imagelib/process/octree_quantizer.h"

namespace {

unsigned ClampColours(unsigned colours) {
  if (colours == 0) return 1;
  return colours > OctreeQuantizer::kMaxColours ? OctreeQuantizer::kMaxColours : colours;
}

// The tree counts pixels in 32 bits, so larger images are refused rather than
// counted wrongly.
std::optional<std::size_t> PixelCount(int width, int height) {
  const auto pixels = sizemath::ImageBytes(width, height, 1);
  if (!pixels || *pixels > UINT32_MAX || !sizemath::Mul(*pixels, 3)) return std::nullopt;
  return pixels;
}

// Stages 0 to 3, shared by both calls; `stages` is the total they report.
bool BuildPalette(LibraryCall& call, OctreeQuantizer& quantizer, const std::uint8_t* rgb,
                  std::size_t pixels, unsigned colours, int stages) {
  if (!call.Progress(0, stages)) return false;
  if (const ImageError e = quantizer.AllocateTree(); e != kErrNone) {
    call.Fail(e);
    return false;
  }
  if (!call.Progress(1, stages)) return false;
  if (const ImageError e = quantizer.BuildHistogram(rgb, pixels); e != kErrNone) {
    call.Fail(e);
    return false;
  }
  if (!call.Progress(2, stages)) return false;
  quantizer.Reduce(colours);
  quantizer.AssignPalette();
  return call.Progress(3, stages);
}

// The quantizer's tables take a few kilobytes; it lives on the heap so that
// deep callers' stacks are not burdened, and a failure to get it is kErrNoMemory.
std::unique_ptr<OctreeQuantizer> NewQuantizer(LibraryCall& call) {
  std::unique_ptr<OctreeQuantizer> quantizer(new (std::nothrow) OctreeQuantizer());
  if (!quantizer) call.Fail(kErrNoMemory);
  return quantizer;
}

}  // namespace

int ReduceColors(const std::uint8_t* rgb, std::uint8_t* indices, int width, int height,
                 unsigned colours, RGBQUAD* palette) {
  LibraryCall call;
  // Cleared on entry, so that a progress callback never sees an earlier
  // call's failure as this one's.
  call.state().lastError = kErrNone;
  const auto pixels = PixelCount(width, height);
  if (rgb == nullptr || indices == nullptr || palette == nullptr || !pixels) {
    call.Fail(kErrParameter);
    return 0;
  }
  colours = ClampColours(colours);
  auto quantizer = NewQuantizer(call);
  if (!quantizer || !BuildPalette(call, *quantizer, rgb, *pixels, colours, 5)) return 0;
  if (const ImageError e = quantizer->Map(rgb, indices, static_cast<std::size_t>(width),
                                          static_cast<std::size_t>(height));
      e != kErrNone) {
    call.Fail(e);
    return 0;
  }
  if (!call.Progress(4, 5)) return 0;
  quantizer->CopyPalette(palette, colours);
  return 1;
}

int ComputePalette(const std::uint8_t* rgb, int width, int height, unsigned colours,
                   RGBQUAD* palette) {
  LibraryCall call;
  call.state().lastError = kErrNone;
  const auto pixels = PixelCount(width, height);
  if (rgb == nullptr || palette == nullptr || !pixels) {
    call.Fail(kErrParameter);
    return 0;
  }
  colours = ClampColours(colours);
  auto quantizer = NewQuantizer(call);
  if (!quantizer || !BuildPalette(call, *quantizer, rgb, *pixels, colours, 4)) return 0;
  quantizer->CopyPalette(palette, colours);
  return 1;
}
