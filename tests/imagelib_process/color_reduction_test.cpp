/*
 * Checks ReduceColors, which chooses a palette and maps each pixel to an entry, and
 * ComputePalette, which only chooses. Reduce fills both outputs with sentinels before the call, so
 * a test can tell what was written from what was left alone. Small pictures worked out by hand pin
 * single rules such as entry order, ties and scan direction; digests over generated pictures pin
 * those rules working together, and photos are held to an error bound.
 */
#include "imagelib/process/color_reduction.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "tests/imagelib_process/process_test_support.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;

// Filled with a sentinel so untouched entries and the reserved byte show.
constexpr RGBQUAD kSentinel{0xA1, 0xA2, 0xA3, 0xA4};

struct Reduced {
  int ok = 0;
  Bytes indices;
  std::vector<RGBQUAD> palette;
};

// A test that asks for more than 256 colours passes a larger room, so that entries written past
// 256 would land on sentinels and not outside the vector.
Reduced Reduce(const Bytes& rgb, int w, int h, unsigned colours, std::size_t room = 256) {
  Reduced r;
  // 0xEE marks indices that the call never wrote.
  r.indices.assign(static_cast<std::size_t>(w) * h, 0xEE);
  r.palette.assign(room, kSentinel);
  r.ok = ReduceColors(rgb.data(), r.indices.data(), w, h, colours, r.palette.data());
  return r;
}

Bytes FromPixels(const std::vector<Rgb>& pixels) {
  Bytes rgb;
  for (const Rgb& p : pixels) {
    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(p[0]), static_cast<std::uint8_t>(p[1]),
                           static_cast<std::uint8_t>(p[2])});
  }
  return rgb;
}

// Leaves out the reserved byte, which the reduction must not touch and the tests check separately.
Rgb Entry(const RGBQUAD& q) { return {q.rgbRed, q.rgbGreen, q.rgbBlue}; }

std::vector<Rgb> Entries(const std::vector<RGBQUAD>& palette, std::size_t n) {
  std::vector<Rgb> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(Entry(palette[i]));
  return out;
}

TEST(ReduceColors, FewCellsKeepOneEntryEachInTreeOrder) {
  // Child 7 comes before child 0 at every level, so white first, black last;
  // the two pixels of one 8 x 8 x 8 cell share its rounded mean.
  const Bytes rgb =
      FromPixels({{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {8, 8, 8}, {0, 0, 255}, {11, 12, 13}});
  // The shared cell holds (8, 8, 8) and (11, 12, 13). With half the count added before dividing,
  // red is (8 + 11 + 1) / 2 = 10 and blue is (8 + 13 + 1) / 2 = 11.
  const Reduced r = Reduce(rgb, 3, 2, 256);
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(GetLastImageError(), 0);
  EXPECT_EQ(Entries(r.palette, 6),
            (std::vector<Rgb>{
                {255, 255, 255}, {255, 0, 0}, {0, 0, 255}, {10, 10, 11}, {0, 0, 0}, {0, 0, 0}}));
  // Indices follow the order of the pixels: white 0, black 4, red 1, the shared cell 3, blue 2,
  // the shared cell again.
  EXPECT_EQ(r.indices, (Bytes{0, 4, 1, 3, 2, 3}));
  // Five cells are in use, but 256 colours were asked for, so the remaining entries must be
  // cleared to black and not keep the sentinel.
  for (std::size_t i = 5; i < 256; ++i) {
    ASSERT_EQ(Entry(r.palette[i]), (Rgb{0, 0, 0})) << "entry " << i << " should be black";
  }
  for (const RGBQUAD& q : r.palette) ASSERT_EQ(q.rgbReserved, kSentinel.rgbReserved);
}

TEST(ReduceColors, OneColourImageGivesOneEntry) {
  const Bytes rgb = FromPixels(std::vector<Rgb>(12, Rgb{37, 150, 201}));
  const Reduced r = Reduce(rgb, 4, 3, 256);
  ASSERT_EQ(r.ok, 1);
  // The cell's centre would be (36, 148, 204), so this exact match shows that an entry is the mean
  // of its pixels and not the middle of its cell.
  EXPECT_EQ(Entry(r.palette[0]), (Rgb{37, 150, 201}));
  EXPECT_EQ(Entry(r.palette[1]), (Rgb{0, 0, 0}));
  EXPECT_EQ(r.indices, Bytes(12, 0));
}

TEST(ReduceColors, ZeroColoursActsAsOneWithTheImageMean) {
  // Sum 255 over 4 pixels: (255 + 2) / 4 = 64.
  const Bytes rgb = FromPixels({{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}});
  const Reduced r = Reduce(rgb, 2, 2, 0);
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(Entry(r.palette[0]), (Rgb{64, 64, 64}));
  EXPECT_EQ(r.palette[1].rgbRed, kSentinel.rgbRed) << "only one entry is written";
  EXPECT_EQ(r.indices, Bytes(4, 0));
}

TEST(ReduceColors, MoreThan256ColoursActsAs256) {
  const Bytes rgb = processtest::RandomBytes(40 * 30 * 3, 17);
  const Reduced a = Reduce(rgb, 40, 30, 256);
  // Asks for 1000 with room for 1000; entry 256 must still hold its sentinel afterwards.
  const Reduced b = Reduce(rgb, 40, 30, 1000, 1000);
  ASSERT_EQ(a.ok, 1);
  ASSERT_EQ(b.ok, 1);
  EXPECT_EQ(a.indices, b.indices);
  EXPECT_EQ(Entries(a.palette, 256), Entries(b.palette, 256));
  EXPECT_EQ(b.palette[256].rgbRed, kSentinel.rgbRed);
  for (std::uint8_t i : a.indices) ASSERT_LT(i, 256);
}

TEST(ReduceColors, EquallyNearEntriesGoToTheLowerIndex) {
  // Two colours wanted: blue 12 is merged into the blue-0 node, whose mean
  // stays 0, so the entries are blue 24 (index 0) and black (index 1). The
  // first pixel, blue 12, has the cell centre 12, as near to one as the other.
  std::vector<Rgb> pixels{{0, 0, 12}};
  pixels.insert(pixels.end(), 30, Rgb{0, 0, 0});
  pixels.insert(pixels.end(), 40, Rgb{0, 0, 24});
  const Reduced r = Reduce(FromPixels(pixels), 71, 1, 2);
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(Entries(r.palette, 2), (std::vector<Rgb>{{0, 0, 24}, {0, 0, 0}}));
  // Both entries are 12 away from blue 12, so index 0 must win. A search that let a later equal
  // distance replace the first would give 1.
  EXPECT_EQ(r.indices[0], 0);
  EXPECT_EQ(r.indices[1], 1);
}

TEST(ReduceColors, ErrorRunsRightOnEvenRowsAndLeftOnOddRows) {
  // Greys in 5 x 3 reduced to two entries. Row 1 is scanned right to left: its
  // last pixel (128) comes first, takes the brighter entry and hands its
  // negative error to the 128 on its left, which takes the darker one. Scanned
  // left to right, the two would swap.
  const int v[] = {90, 90, 40, 40, 90, 90, 90, 90, 128, 128, 90, 210, 90, 90, 90};
  std::vector<Rgb> pixels;
  for (int g : v) pixels.push_back({g, g, g});
  const Reduced r = Reduce(FromPixels(pixels), 5, 3, 2);
  ASSERT_EQ(r.ok, 1);
  // The brighter entry is the mean of 128, 128 and 210, 466 / 3 rounded to 155. The darker one is
  // the mean of ten 90s and two 40s, 980 / 12 rounded to 82.
  EXPECT_EQ(Entries(r.palette, 2), (std::vector<Rgb>{{82, 82, 82}, {155, 155, 155}}));
  // Row 1 ends in 0, 1. Taken alone, 128 is 27 from 155 and 46 from 82, so only the error handed
  // over can send the left one to the darker entry.
  EXPECT_EQ(r.indices, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}));
}

// 64-bit FNV-1a, which depends on the order of the bytes and on unsigned overflow wrapping. A
// changed digest says that something differs, not where.
std::uint64_t Fnv1a(const Bytes& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Red runs from 0 to 255 across and green from 0 to 255 down, so both sides must be at least 2 to
// avoid dividing by zero. Blue follows the product x * y and wraps, which spreads the pixels over
// many cells.
Bytes Gradient(int w, int h) {
  Bytes rgb;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 255 / (w - 1)),
                             static_cast<std::uint8_t>(y * 255 / (h - 1)),
                             static_cast<std::uint8_t>((x * y * 5 + 40) % 256)});
    }
  }
  return rgb;
}

TEST(ReduceColors, GradientMatchesAnIndependentWorkingOfTheAlgorithm) {
  // Palette and index digest worked out separately, step by step, for this
  // gradient at 16 colours: it pins the heap's tie rules, the merge order, the
  // traversal, the cache and the diffusion together.
  const Bytes rgb = Gradient(32, 24);
  const Reduced r = Reduce(rgb, 32, 24, 16);
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(Entries(r.palette, 16), (std::vector<Rgb>{{193, 193, 193},
                                                      {161, 228, 37},
                                                      {198, 189, 70},
                                                      {219, 29, 164},
                                                      {190, 69, 193},
                                                      {221, 19, 37},
                                                      {160, 19, 34},
                                                      {191, 78, 71},
                                                      {65, 193, 192},
                                                      {23, 164, 33},
                                                      {64, 199, 70},
                                                      {91, 95, 159},
                                                      {66, 67, 190},
                                                      {32, 32, 89},
                                                      {17, 16, 45},
                                                      {70, 68, 62}}));
  // Covers the index of each of the 768 pixels in row order, where one different choice during
  // diffusion is enough to change the result.
  EXPECT_EQ(Fnv1a(r.indices), 0xeddc80124e8ca915ull);
}

// The picture of colour_tree_reference.py: clustered noise over about 14,000
// occupied cells of very uneven counts.
Bytes ClusteredNoise(int w, int h, std::uint32_t seed) {
  std::uint32_t state = seed;
  Bytes rgb;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) {
        // Unsigned 32-bit arithmetic wraps the same way everywhere. The digests depend on this
        // exact sequence, so the order of the three loops must stay as it is too.
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, as the low bits of such a generator repeat after short periods.
        const unsigned noise = (state >> 16) & 0xFF;
        const unsigned base = static_cast<unsigned>(x * (c + 1) * 7 + y * (3 - c) * 5) & 0xFF;
        // An odd noise value gives a sample near the position's base, moved by at most 127, 63 or
        // 31 for red, green and blue; an even one is used as it is. The first kind forms the
        // clusters, the second scatters pixels over the rest of the colour cube.
        rgb.push_back(static_cast<std::uint8_t>(
            (noise & 1) != 0 ? (base + (noise >> (c + 1))) & 0xFF : noise));
      }
    }
  }
  return rgb;
}

TEST(ComputePalette, ThousandsOfMergesGiveThePaletteOfAnIndependentWorking) {
  // Digests printed by colour_tree_reference.py, a separate working of the
  // histogram, the heap with its tie rules, the merges and the traversal.
  const Bytes rgb = ClusteredNoise(160, 120, 7);
  // One picture is reduced to three sizes; the fewer colours are wanted, the more merges have to
  // agree with the reference, down to 5 entries.
  const struct {
    unsigned colours;
    std::uint64_t digest;
    Rgb first;
  } cases[] = {
      {256, 0x7efea75363606520ull, {238, 208, 238}},
      {37, 0x1191c12df9569db3ull, {222, 158, 158}},
      {5, 0xa6a6c95c791b1df7ull, {190, 190, 191}},
  };
  for (const auto& c : cases) {
    std::vector<RGBQUAD> palette(256, kSentinel);
    ASSERT_EQ(ComputePalette(rgb.data(), 160, 120, c.colours, palette.data()), 1);
    Bytes flat;
    // Only the wanted entries go into the digest, three bytes each in red, green, blue order, so
    // 37 colours make 111 bytes.
    for (const Rgb& e : Entries(palette, c.colours)) flat.insert(flat.end(), e.begin(), e.end());
    // Compared before the digest because it shows actual colours when the palettes differ.
    EXPECT_EQ(Entry(palette[0]), c.first) << c.colours;
    EXPECT_EQ(Fnv1a(flat), c.digest) << c.colours << " colours";
  }
}

TEST(ComputePalette, ChoosesTheSamePaletteWithoutMapping) {
  const Bytes rgb = Gradient(32, 24);
  const Reduced r = Reduce(rgb, 32, 24, 16);
  std::vector<RGBQUAD> palette(256, kSentinel);
  ASSERT_EQ(ComputePalette(rgb.data(), 32, 24, 16, palette.data()), 1);
  EXPECT_EQ(GetLastImageError(), 0);
  EXPECT_EQ(Entries(palette, 16), Entries(r.palette, 16));
  // Entry 16 keeps its sentinel: exactly the 16 entries asked for are written.
  EXPECT_EQ(palette[16].rgbRed, kSentinel.rgbRed);
  EXPECT_EQ(palette[0].rgbReserved, kSentinel.rgbReserved);
}

TEST(ComputePalette, MeansStayRightPastThirtyTwoBitSums) {
  // 4200 x 4200 white pixels sum to more than 2^32 in each channel.
  const int side = 4200;
  const Bytes rgb(static_cast<std::size_t>(side) * side * 3, 255);
  std::vector<RGBQUAD> palette(2, kSentinel);
  // 17640000 pixels x 255 is 4498200000. A 32-bit sum would wrap to 203232704 and the mean would
  // come out as 12 instead of 255.
  ASSERT_EQ(ComputePalette(rgb.data(), side, side, 1, palette.data()), 1);
  EXPECT_EQ(Entry(palette[0]), (Rgb{255, 255, 255}));
}

TEST(ColourReduction, ReportsItsStages) {
  const Bytes rgb = Gradient(8, 8);
  Bytes indices(64);
  std::vector<RGBQUAD> palette(256);
  // Each function has a log and a scope of its own, so the reports of one cannot end up in the
  // other's list.
  processtest::ProgressLog reduce, compute;
  {
    processtest::ScopedProgress scope(reduce);
    ASSERT_EQ(ReduceColors(rgb.data(), indices.data(), 8, 8, 256, palette.data()), 1);
  }
  {
    processtest::ScopedProgress scope(compute);
    ASSERT_EQ(ComputePalette(rgb.data(), 8, 8, 256, palette.data()), 1);
  }
  EXPECT_EQ(reduce.calls,
            (std::vector<std::pair<unsigned, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));
  // One stage fewer than ReduceColors, whose fifth is the mapping of pixels that ComputePalette
  // leaves out.
  EXPECT_EQ(compute.calls, (std::vector<std::pair<unsigned, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
}

TEST(ColourReduction, CancelAtTheHistogramStageWritesNothing) {
  const Bytes rgb = Gradient(8, 8);
  processtest::ProgressLog log;
  // Stages count from 0, so the third report is stage 2.
  log.stopAt = 3;  // stage 2
  Reduced r;
  {
    processtest::ScopedProgress scope(log);
    r = Reduce(rgb, 8, 8, 256);
  }
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  EXPECT_EQ(log.calls.back(), (std::pair<unsigned, int>{2, 5}));
  // Both outputs still hold their sentinels, so a caller who cancels at this point keeps the old
  // contents of its buffers.
  EXPECT_EQ(r.indices, Bytes(64, 0xEE));
  for (const RGBQUAD& q : r.palette) ASSERT_EQ(q.rgbRed, kSentinel.rgbRed);
}

TEST(ReduceColors, RealPhotosStayCloseToTheOriginal) {
  KORRIN_REQUIRE_TESTDATA();
  int checked = 0;
  for (const auto& path : ppm::CorpusFiles(testpaths::TestData() / "jpeg")) {
    const auto ref = ppm::Read(path.string() + ".ref.ppm");
    // Pictures without a reference beside them are passed over; the count at the end guards
    // against passing over all of them.
    if (!ref) continue;
    SCOPED_TRACE(path.filename().string());
    // The reference pixels are both the input and the yardstick, so the error measured is that of
    // the reduction and no JPEG decoding enters into it.
    const Reduced r = Reduce(ref->rgb, ref->width, ref->height, 256);
    ASSERT_EQ(r.ok, 1);
    double squared = 0;
    for (std::size_t i = 0; i < r.indices.size(); ++i) {
      // Looks each pixel up as a viewer would, index first and then palette, so a wrong index
      // costs as much as a poor entry.
      const Rgb e = Entry(r.palette[r.indices[i]]);
      for (int c = 0; c < 3; ++c) {
        const double d = e[c] - ref->rgb[3 * i + c];
        squared += d * d;
      }
    }
    // The mean is taken over single channel samples, three per pixel. A bound of 60 is a typical
    // difference of just under 8 levels out of 255.
    const double mse = squared / static_cast<double>(r.indices.size() * 3);
    EXPECT_LT(mse, 60.0);
    ++checked;
  }
  // Without this, a folder with no usable pictures would pass without having tested anything.
  EXPECT_GT(checked, 0);
}

}  // namespace
