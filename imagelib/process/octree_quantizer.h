// The working object of one colour reduction: a six-level colour tree built
// from the image's histogram, reduced through a min-heap of its least
// populated nodes, the palette read off the tree, and the mapping of pixels to
// that palette with serpentine error diffusion.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagelib/core/image_error.h"
#include "platform/colour_types.h"
#include "platform/memory_block.h"

class OctreeQuantizer {
 public:
  static constexpr int kLevels = 6;
  static constexpr unsigned kMaxColours = 256;

  // Fills the interleave and squares tables and zeroes the palette.
  OctreeQuantizer();
  OctreeQuantizer(const OctreeQuantizer&) = delete;
  OctreeQuantizer& operator=(const OctreeQuantizer&) = delete;

  // Each returns 0 or the error that ends the call.
  [[nodiscard]] ImageError AllocateTree();
  [[nodiscard]] ImageError BuildHistogram(const std::uint8_t* rgb, std::size_t pixels);
  // Merges nodes until at most `colours` are left (1 to 256).
  void Reduce(unsigned colours);
  void AssignPalette();
  [[nodiscard]] ImageError Map(const std::uint8_t* rgb, std::uint8_t* indices, std::size_t width,
                               std::size_t height);

  // Writes blue, green and red of entries 0 to colours - 1; byte 3 is left
  // alone. Entries past those produced are black.
  void CopyPalette(RGBQUAD* palette, unsigned colours) const;

  [[nodiscard]] unsigned ColourCount() const { return heapCount_; }

 private:
  // Sums are 64-bit: a few million bright pixels in one node would overflow
  // 32-bit sums and turn its mean colour into noise.
  struct ColorNode {
    std::uint64_t sumRed;
    std::uint64_t sumGreen;
    std::uint64_t sumBlue;
    std::uint32_t pixelCount;    // pixels this node stands for as a colour
    std::uint32_t subtreeCount;  // pixels of all leaves at and below it; the heap key
    std::uint8_t childMask;      // bit k: child 8i+k still holds unmerged pixels
  };
  struct HeapEntry {
    std::uint8_t level;
    std::uint16_t index;
  };

  [[nodiscard]] std::uint32_t Key(HeapEntry e) const {
    return nodes_[e.level][e.index].subtreeCount;
  }
  void SiftDown(unsigned position);
  void Visit(int level, unsigned index);
  [[nodiscard]] std::uint8_t Nearest(unsigned red, unsigned green, unsigned blue) const;

  std::uint16_t interleaveRed_[256];
  std::uint16_t interleaveGreen_[256];
  std::uint16_t interleaveBlue_[256];
  std::int32_t squareStore_[511];
  const std::int32_t* squares_ = squareStore_ + 255;  // squares_[d] = d * d, d in -255..255
  std::uint8_t paletteRed_[kMaxColours] = {};
  std::uint8_t paletteGreen_[kMaxColours] = {};
  std::uint8_t paletteBlue_[kMaxColours] = {};
  unsigned paletteCount_ = 0;

  platform::UniqueBlock nodeBlocks_[kLevels];
  ColorNode* nodes_[kLevels] = {};
  platform::UniqueBlock heapBlock_;
  HeapEntry* heap_ = nullptr;
  unsigned heapCount_ = 0;
};
