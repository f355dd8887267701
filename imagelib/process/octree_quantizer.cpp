/*
 * Chooses a palette for an image and maps the pixels to it. The calls build on each other:
 * AllocateTree gives the nodes, BuildHistogram fills leaves and heap, Reduce merges the smallest
 * nodes upward, AssignPalette turns the survivors into mean colours, and Map and CopyPalette use
 * those. A heap entry names a node by level and index, the children of node i being 8i to 8i + 7
 * one level down. After Reduce, heapCount_ is the number of colours.
 */
#include "imagelib/process/octree_quantizer.h"

#include <cstring>

namespace {

constexpr unsigned kLevelNodes[OctreeQuantizer::kLevels] = {1, 8, 64, 512, 4096, 32768};
constexpr unsigned kHeapEntries = 32769;  // every leaf, from position 1
constexpr unsigned kCacheEntries = 32768;

// Lock a freshly allocated block for the length of the call. Blocks made here
// are never shared, so the lock is simply dropped when the block is freed.
template <typename T>
T* AllocateLocked(platform::UniqueBlock& block, std::size_t bytes) {
  block.reset(platform::BlockAlloc(bytes));
  return static_cast<T*>(platform::BlockLock(block.get()));
}

}  // namespace

OctreeQuantizer::OctreeQuantizer() {
  for (unsigned v = 0; v < 256; ++v) {
    unsigned red = 0, green = 0, blue = 0;
    // Bit b7..b3 of the value; each level takes one bit of each channel, red
    // highest, so a node's child number is red x 4 + green x 2 + blue.
    for (unsigned bit = 0; bit < 5; ++bit) {
      // The top five bits are spread three places apart, so adding one entry from each table gives
      // a leaf index without carries. White gives 18724 + 9362 + 4681 = 32767, the last leaf;
      // values 200 to 207 share one code.
      const unsigned b = (v >> (7 - bit)) & 1;
      const unsigned shift = 3 * (4 - bit);
      red |= b << (shift + 2);
      green |= b << (shift + 1);
      blue |= b << shift;
    }
    interleaveRed_[v] = static_cast<std::uint16_t>(red);
    interleaveGreen_[v] = static_cast<std::uint16_t>(green);
    interleaveBlue_[v] = static_cast<std::uint16_t>(blue);
  }
  for (int d = -255; d <= 255; ++d) squareStore_[d + 255] = d * d;
}

// BuildHistogram adds to these nodes without clearing them, so it counts on BlockAlloc giving
// zeroed blocks.
ImageError OctreeQuantizer::AllocateTree() {
  for (int level = 0; level < kLevels; ++level) {
    nodes_[level] =
        AllocateLocked<ColorNode>(nodeBlocks_[level], kLevelNodes[level] * sizeof(ColorNode));
    if (nodes_[level] == nullptr) return kErrNoMemory;
  }
  return kErrNone;
}

ImageError OctreeQuantizer::BuildHistogram(const std::uint8_t* rgb, std::size_t pixels) {
  heap_ = AllocateLocked<HeapEntry>(heapBlock_, kHeapEntries * sizeof(HeapEntry));
  if (heap_ == nullptr) return kErrNoMemory;

  ColorNode* leaves = nodes_[kLevels - 1];
  const std::uint8_t* p = rgb;
  for (std::size_t i = 0; i < pixels; ++i, p += 3) {
    ColorNode& leaf = leaves[interleaveRed_[p[0]] + interleaveGreen_[p[1]] + interleaveBlue_[p[2]]];
    leaf.sumRed += p[0];
    leaf.sumGreen += p[1];
    leaf.sumBlue += p[2];
    ++leaf.pixelCount;
  }

  heapCount_ = 0;
  for (unsigned leafIndex = 0; leafIndex < kLevelNodes[kLevels - 1]; ++leafIndex) {
    ColorNode& leaf = leaves[leafIndex];
    if (leaf.pixelCount == 0) continue;
    heap_[++heapCount_] = HeapEntry{kLevels - 1, static_cast<std::uint16_t>(leafIndex)};
    leaf.subtreeCount = leaf.pixelCount;
    unsigned index = leafIndex;
    // Walks from leaf to root, three index bits a level: leaf 18724 is child 4 of node 2340 at
    // level 4. Subtree counts are final after this pass; Reduce leaves them alone, so heap keys
    // stay fixed.
    for (int level = kLevels - 2; level >= 0; --level) {
      const unsigned child = index & 7;
      index >>= 3;
      ColorNode& ancestor = nodes_[level][index];
      ancestor.subtreeCount += leaf.pixelCount;
      ancestor.childMask = static_cast<std::uint8_t>(ancestor.childMask | (1u << child));
    }
  }
  for (unsigned position = heapCount_; position >= 1; --position) SiftDown(position);
  return kErrNone;
}

// Holds the entry aside and pulls smaller children up until its place is found. The subtrees below
// `position` must already be in heap order, which is why BuildHistogram sifts from the last
// position back to 1.
void OctreeQuantizer::SiftDown(unsigned position) {
  const HeapEntry entry = heap_[position];
  const std::uint32_t key = Key(entry);
  const unsigned half = heapCount_ / 2;
  while (position <= half) {
    unsigned child = 2 * position;
    if (child < heapCount_ && Key(heap_[child]) > Key(heap_[child + 1])) ++child;
    if (key <= Key(heap_[child])) break;
    heap_[position] = heap_[child];
    position = child;
  }
  heap_[position] = entry;
}

void OctreeQuantizer::Reduce(unsigned colours) {
  while (heapCount_ > colours) {
    const HeapEntry top = heap_[1];
    const HeapEntry up{static_cast<std::uint8_t>(top.level > 0 ? top.level - 1 : 0),
                       static_cast<std::uint16_t>(top.index >> 3)};
    ColorNode& node = nodes_[top.level][top.index];
    ColorNode& parent = nodes_[up.level][up.index];
    // A nonzero pixel count means the parent is already in the heap, which then shrinks by one;
    // otherwise the parent takes the child's place. A node's key exceeds that of any descendant
    // still in the heap beside it, so descendants leave first and the root comes last.
    if (parent.pixelCount != 0) {
      heap_[1] = heap_[heapCount_];
      --heapCount_;
    } else {
      heap_[1] = up;
    }
    parent.pixelCount += node.pixelCount;
    parent.sumRed += node.sumRed;
    parent.sumGreen += node.sumGreen;
    parent.sumBlue += node.sumBlue;
    // Hides the merged node from Visit, since its own counts are left as they were.
    parent.childMask = static_cast<std::uint8_t>(parent.childMask & ~(1u << (top.index & 7)));
    SiftDown(1);
  }
}

void OctreeQuantizer::AssignPalette() {
  paletteCount_ = 0;
  Visit(0, 0);
}

// Children get their palette entries before their parent, highest child first. A node can be a
// colour itself and still have unmerged descendants, hence both steps.
void OctreeQuantizer::Visit(int level, unsigned index) {
  const ColorNode& node = nodes_[level][index];
  for (int k = 7; k >= 0; --k) {
    if ((node.childMask >> k) & 1) Visit(level + 1, 8 * index + static_cast<unsigned>(k));
  }
  if (node.pixelCount == 0 || paletteCount_ >= kMaxColours) return;
  const std::uint64_t n = node.pixelCount;
  // Adding n / 2 rounds to nearest: a sum of 305 over 2 pixels gives 153.
  paletteRed_[paletteCount_] = static_cast<std::uint8_t>((node.sumRed + n / 2) / n);
  paletteGreen_[paletteCount_] = static_cast<std::uint8_t>((node.sumGreen + n / 2) / n);
  paletteBlue_[paletteCount_] = static_cast<std::uint8_t>((node.sumBlue + n / 2) / n);
  ++paletteCount_;
}

std::uint8_t OctreeQuantizer::Nearest(unsigned red, unsigned green, unsigned blue) const {
  // Measures from the centre of the 8-wide cell, not the colour itself (203 becomes 204), so one
  // answer holds for every colour sharing a cache key in Map.
  const int cr = static_cast<int>(red & ~7u) + 4;
  const int cg = static_cast<int>(green & ~7u) + 4;
  const int cb = static_cast<int>(blue & ~7u) + 4;
  // Above the largest possible distance, 3 x 252 x 252 = 190512, so the first colour beats it;
  // ties keep the lower index.
  std::int32_t best = 200000;
  unsigned bestIndex = 0;
  for (unsigned i = 0; i < heapCount_; ++i) {
    const std::int32_t d = squares_[paletteRed_[i] - cr] + squares_[paletteGreen_[i] - cg] +
                           squares_[paletteBlue_[i] - cb];
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  return static_cast<std::uint8_t>(bestIndex);
}

ImageError OctreeQuantizer::Map(const std::uint8_t* rgb, std::uint8_t* indices, std::size_t width,
                                std::size_t height) {
  // Value clamp over -256..511 and error clamp over -256..255, both addressed
  // from their zero.
  std::uint8_t valueStore[768];
  std::int16_t errorStore[512];
  for (int v = -256; v < 512; ++v) {
    valueStore[v + 256] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  for (int d = -256; d < 256; ++d) {
    errorStore[d + 256] = static_cast<std::int16_t>(d < -20 ? -20 : d > 20 ? 20 : d);
  }
  const std::uint8_t* clampValue = valueStore + 256;
  const std::int16_t* clampError = errorStore + 256;

  platform::UniqueBlock cacheBlock;
  auto* cache = AllocateLocked<std::int16_t>(cacheBlock, kCacheEntries * sizeof(std::int16_t));
  if (cache == nullptr) return kErrNoMemory;
  for (unsigned i = 0; i < kCacheEntries; ++i) cache[i] = -1;

  // Even and odd error rows of width + 2 triples; cell x + 1 holds column x.
  platform::UniqueBlock errorBlock;
  const std::size_t rowCells = (width + 2) * 3;
  auto* errors = AllocateLocked<std::int16_t>(errorBlock, 2 * rowCells * sizeof(std::int16_t));
  if (errors == nullptr) return kErrNoMemory;
  std::int16_t* evenRow = errors;
  std::int16_t* oddRow = errors + rowCells;

  // Even rows run left to right, odd ones back, and the two error rows swap roles. Row 0 reads
  // evenRow before anything is written there, so that block too must come zeroed.
  for (std::size_t y = 0; y < height; ++y) {
    const bool forward = (y & 1) == 0;
    const std::int16_t* above = forward ? evenRow : oddRow;
    std::int16_t* below = forward ? oddRow : evenRow;
    const std::uint8_t* src = rgb + y * width * 3;
    std::uint8_t* dst = indices + y * width;
    int errR = 0, errG = 0, errB = 0;
    for (std::size_t n = 0; n < width; ++n) {
      const std::size_t x = forward ? n : width - 1 - n;
      const std::size_t cell = (x + 1) * 3;
      const std::uint8_t* p = src + 3 * x;
      // Adds half the sum of the error above and that of the pixel just done, at most 20 either
      // way. For 250 with errors 20 and 10, 265 clamps to 255.
      const unsigned r = clampValue[p[0] + ((above[cell] + errR) >> 1)];
      const unsigned g = clampValue[p[1] + ((above[cell + 1] + errG) >> 1)];
      const unsigned b = clampValue[p[2] + ((above[cell + 2] + errB) >> 1)];
      const unsigned key = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
      std::int16_t index = cache[key];
      if (index < 0) {
        index = Nearest(r, g, b);
        cache[key] = index;
      }
      dst[x] = static_cast<std::uint8_t>(index);
      const auto i = static_cast<unsigned>(index);
      errR = clampError[static_cast<int>(r) - paletteRed_[i]];
      errG = clampError[static_cast<int>(g) - paletteGreen_[i]];
      errB = clampError[static_cast<int>(b) - paletteBlue_[i]];
      below[cell] = static_cast<std::int16_t>(errR);
      below[cell + 1] = static_cast<std::int16_t>(errG);
      below[cell + 2] = static_cast<std::int16_t>(errB);
    }
  }
  return kErrNone;
}

void OctreeQuantizer::CopyPalette(RGBQUAD* palette, unsigned colours) const {
  // Slots past the colours found still hold the constructor's zeros, which makes them black.
  for (unsigned i = 0; i < colours && i < kMaxColours; ++i) {
    palette[i].rgbBlue = paletteBlue_[i];
    palette[i].rgbGreen = paletteGreen_[i];
    palette[i].rgbRed = paletteRed_[i];
  }
}
