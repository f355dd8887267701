// What every processing call shares: refusals before any work, lastError on
// every path, progress only as the outermost call, cancel and out-of-memory
// paths that free everything.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_call.h"
#include "imagelib/process/color_reduction.h"
#include "imagelib/process/geometry.h"
#include "imagelib/process/packed_dib.h"
#include "imagelib/process/pixel_format.h"
#include "imagelib/process/resample.h"
#include "imagelib/process/sharpen.h"
#include "platform/memory_block.h"
#include "tests/imagelib_process/process_test_support.h"

namespace {

using processtest::ProgressLog;
using processtest::ScopedProgress;

// A 7-pixel row takes 21 bytes and needs 3 pad bytes as a DIB row, so the DIB calls cannot treat
// rows as contiguous.
constexpr int kW = 7;
constexpr int kH = 5;

// Tests build a new set for each run, because some calls change rgb in place and others write out
// or palette. The 64 x 64 x 3 output has ample room: the largest result written there is 13 x 9 x
// 3 = 351 bytes.
struct Buffers {
  std::vector<std::uint8_t> rgb = processtest::RandomBytes(kW * kH * 3, 7);
  std::vector<std::uint8_t> out = std::vector<std::uint8_t>(64 * 64 * 3, 0xCD);
  std::vector<RGBQUAD> palette = std::vector<RGBQUAD>(256, RGBQUAD{1, 2, 3, 4});
};

// Runs one call on valid inputs; true when it reported success. Calls that
// return a block free it here.
struct Worker {
  std::string name;
  std::function<bool(Buffers&)> run;
};

// After the free the handle is only compared with null, never used. BlockFree is called for a null
// handle too.
bool FreeIfMade(platform::BlockHandle h) {
  platform::BlockFree(h);
  return h != nullptr;
}

// The list drives every WorkerContract test, so a call added here is checked for error reset,
// cancelling, failed allocations and nested use at once.
std::vector<Worker> Workers() {
  return {
      {"MakeGray8", [](Buffers& b) { return MakeGray8(b.rgb.data(), kW, kH, b.out.data()) == 1; }},
      {"ExpandTo24",
       [](Buffers& b) {
         // rgb doubles as the index plane. Its bytes can take any value, which the 256 palette
         // entries cover.
         return ExpandTo24(b.rgb.data(), b.out.data(), kW, kH, 256, b.palette.data()) == 1;
       }},
      {"SwapRedBlue", [](Buffers& b) { return SwapRedBlue(b.rgb.data(), kW, kH) == 1; }},
      {"ImageToDIB", [](Buffers& b) { return FreeIfMade(ImageToDIB(b.rgb.data(), kW, kH)); }},
      {"PackedDIBToImage",
       [](Buffers& b) {
         // The input DIB is made inside the run, so its allocations are counted and made to fail
         // as well. The guard is declared after the block and is therefore destroyed first,
         // unlocking it before it is freed.
         platform::UniqueBlock dib(ImageToDIB(b.rgb.data(), kW, kH));
         platform::BlockLockGuard lock(dib.get());
         // Reached when ImageToDIB gave no block; the error that call recorded is what the test
         // then reads.
         if (!lock) return false;
         int w = 0, h = 0;
         return FreeIfMade(PackedDIBToImage(lock.data(), platform::BlockSize(dib.get()), &w, &h));
       }},
      {"ResampleInto",
       [](Buffers& b) { return ResampleInto(b.rgb.data(), kW, kH, b.out.data(), 13, 9) == 1; }},
      {"ResampleImage",
       [](Buffers& b) { return FreeIfMade(ResampleImage(b.rgb.data(), kW, kH, 3, 11)); }},
      {"FlipImageVertical",
       [](Buffers& b) { return FlipImageVertical(b.rgb.data(), kW * 3, kH) == 1; }},
      {"MirrorImage", [](Buffers& b) { return MirrorImage(b.rgb.data(), kW, kH) == 1; }},
      {"SharpenImage",
       [](Buffers& b) { return SharpenImage(b.rgb.data(), b.out.data(), kW, kH, 50) == 1; }},
      {"ReduceColors",
       [](Buffers& b) {
         return ReduceColors(b.rgb.data(), b.out.data(), kW, kH, 16, b.palette.data()) == 1;
       }},
      {"ComputePalette",
       [](Buffers& b) { return ComputePalette(b.rgb.data(), kW, kH, 16, b.palette.data()) == 1; }},
  };
}

class WorkerContract : public ::testing::TestWithParam<Worker> {
 protected:
  // TearDown also runs after a fatal assertion, so an armed failure cannot carry over into the
  // next test.
  void TearDown() override { platform::FailNthBlockAllocationForTesting(0); }
};

TEST_P(WorkerContract, SuccessResetsAnEarlierError) {
  Buffers b;
  // Plants an unrelated error that the run must replace with 0.
  ThreadState().lastError = kErrInvalidGif;
  EXPECT_TRUE(GetParam().run(b));
  EXPECT_EQ(GetLastImageError(), 0);
}

TEST_P(WorkerContract, EveryProgressStepCanCancelAndNothingLeaks) {
  // The uninterrupted run counts the progress calls, and the loop below then repeats the work once
  // for each of them, stopping one call later each time.
  ProgressLog full;
  {
    Buffers b;
    ScopedProgress scope(full);
    ASSERT_TRUE(GetParam().run(b));
  }
  // These three calls are expected to stay silent. For them the loop runs zero times, so a name
  // changed in Workers must be changed here too.
  const bool reports = GetParam().name != "SwapRedBlue" && GetParam().name != "ImageToDIB" &&
                       GetParam().name != "PackedDIBToImage";
  ASSERT_EQ(!full.calls.empty(), reports);
  for (std::size_t stop = 1; stop <= full.calls.size(); ++stop) {
    SCOPED_TRACE("stopped at call " + std::to_string(stop));
    Buffers b;
    ProgressLog log;
    // stopAt counts from 1, as the loop does; 0 would mean never stopping.
    log.stopAt = static_cast<int>(stop);
    // Taken after Buffers is built and before the call, so a block that survives the cancelled run
    // shows as a difference.
    const long before = platform::LiveBlockCountForTesting();
    {
      ScopedProgress scope(log);
      EXPECT_FALSE(GetParam().run(b));
    }
    EXPECT_EQ(GetLastImageError(), kErrCancelled);
    EXPECT_EQ(log.calls.size(), stop) << "the call went on after the callback stopped it";
    EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
  }
}

TEST_P(WorkerContract, EveryFailedAllocationGivesErrorOneAndNothingLeaks) {
  // Fails the first allocation, then the second, and so on until the run succeeds because n lies
  // past its last one. A call making two block allocations fails for n = 1 and 2 and ends the loop
  // at n = 3.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
    // Bounds the loop, which would otherwise go on for ever if a call kept failing.
    ASSERT_LT(n, 50);
    Buffers b;
    const long before = platform::LiveBlockCountForTesting();
    platform::FailNthBlockAllocationForTesting(n);
    const bool ok = GetParam().run(b);
    // Disarmed before the checks, since on the last pass the failure was never used up.
    platform::FailNthBlockAllocationForTesting(0);
    EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
    if (ok) {
      EXPECT_EQ(GetLastImageError(), 0);
      break;
    }
    EXPECT_EQ(GetLastImageError(), kErrNoMemory);
  }
}

TEST_P(WorkerContract, InsideAnotherLibraryCallItReportsNoProgress) {
  Buffers b;
  ProgressLog log;
  ScopedProgress scope(log);
  {
    // Makes the tested call a nested one. It ends with the inner braces, while the callback is
    // still installed, so the empty log comes from the nesting and not from a missing callback.
    LibraryCall outer;
    EXPECT_TRUE(GetParam().run(b));
  }
  EXPECT_TRUE(log.calls.empty());
}

// The names become test name suffixes, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(AllCalls, WorkerContract, ::testing::ValuesIn(Workers()),
                         [](const auto& c) { return c.param.name; });

// Refused before anything is allocated (the next allocation is set to fail, so
// a call that allocated first would report 1) and before any byte is written.
struct Refusal {
  std::string name;
  std::function<bool(std::uint8_t* pixels, std::uint8_t* out, RGBQUAD* palette)> run;
};

// As width and height this asks for 3 x 2^60 bytes of pixels, which ImageToDIB must refuse as a
// parameter error before it tries to allocate.
constexpr int kHuge = 1 << 30;

// Each entry spoils one aspect of an otherwise valid call and returns true if the call was not
// refused. The usual 2 x 2 image takes 12 bytes, so in SharpenOverlapping a destination 3 bytes on
// still shares 9 bytes with the source. ReduceMorePixelsThanCounted asks for 2^17 x 2^16 = 2^33
// pixels, more than 32 bits can count; the small buffers are enough because the refusal must come
// before any pixel is read.
std::vector<Refusal> Refusals() {
  using P = std::uint8_t*;
  using Q = RGBQUAD*;
  return {
      {"MakeGray8NullSource", [](P, P o, Q) { return MakeGray8(nullptr, 2, 2, o) != 0; }},
      {"MakeGray8NullGrey", [](P p, P, Q) { return MakeGray8(p, 2, 2, nullptr) != 0; }},
      {"MakeGray8ZeroWidth", [](P p, P o, Q) { return MakeGray8(p, 0, 2, o) != 0; }},
      {"MakeGray8NegativeHeight", [](P p, P o, Q) { return MakeGray8(p, 2, -1, o) != 0; }},
      {"ExpandTo24NullPalette",
       [](P p, P o, Q) { return ExpandTo24(p, o, 2, 2, 256, nullptr) != 0; }},
      {"ExpandTo24NullIndices", [](P, P o, Q q) { return ExpandTo24(nullptr, o, 2, 2, 256, q); }},
      {"ExpandTo24ZeroHeight", [](P p, P o, Q q) { return ExpandTo24(p, o, 2, 0, 256, q) != 0; }},
      {"SwapRedBlueNull", [](P, P, Q) { return SwapRedBlue(nullptr, 2, 2) != 0; }},
      {"SwapRedBlueZero", [](P p, P, Q) { return SwapRedBlue(p, 2, 0) != 0; }},
      {"ImageToDIBNull", [](P, P, Q) { return FreeIfMade(ImageToDIB(nullptr, 2, 2)); }},
      {"ImageToDIBZeroWidth", [](P p, P, Q) { return FreeIfMade(ImageToDIB(p, 0, 2)); }},
      {"ImageToDIBOversized", [](P p, P, Q) { return FreeIfMade(ImageToDIB(p, kHuge, kHuge)); }},
      {"ResampleIntoNullDst", [](P p, P, Q) { return ResampleInto(p, 2, 2, nullptr, 2, 2) != 0; }},
      {"ResampleIntoNullSrc", [](P, P o, Q) { return ResampleInto(nullptr, 2, 2, o, 2, 2) != 0; }},
      {"ResampleIntoZeroDstHeight", [](P p, P o, Q) { return ResampleInto(p, 2, 2, o, 2, 0); }},
      {"ResampleIntoZeroSrcWidth", [](P p, P o, Q) { return ResampleInto(p, 0, 2, o, 2, 2); }},
      {"ResampleImageNull", [](P, P, Q) { return FreeIfMade(ResampleImage(nullptr, 2, 2, 2, 2)); }},
      {"ResampleImageZeroDst", [](P p, P, Q) { return FreeIfMade(ResampleImage(p, 2, 2, 0, 2)); }},
      {"FlipNull", [](P, P, Q) { return FlipImageVertical(nullptr, 6, 2) != 0; }},
      {"FlipZeroRowBytes", [](P p, P, Q) { return FlipImageVertical(p, 0, 2) != 0; }},
      {"MirrorNull", [](P, P, Q) { return MirrorImage(nullptr, 2, 2) != 0; }},
      {"MirrorZeroHeight", [](P p, P, Q) { return MirrorImage(p, 2, 0) != 0; }},
      {"SharpenNullDst", [](P p, P, Q) { return SharpenImage(p, nullptr, 2, 2, 10) != 0; }},
      {"SharpenInPlace", [](P p, P, Q) { return SharpenImage(p, p, 2, 2, 10) != 0; }},
      {"SharpenOverlapping", [](P p, P, Q) { return SharpenImage(p, p + 3, 2, 2, 10) != 0; }},
      {"SharpenZeroWidth", [](P p, P o, Q) { return SharpenImage(p, o, 0, 2, 10) != 0; }},
      {"ReduceNullIndices",
       [](P p, P, Q q) { return ReduceColors(p, nullptr, 2, 2, 256, q) != 0; }},
      {"ReduceNullPalette",
       [](P p, P o, Q) { return ReduceColors(p, o, 2, 2, 256, nullptr) != 0; }},
      {"ReduceNullSource", [](P, P o, Q q) { return ReduceColors(nullptr, o, 2, 2, 256, q) != 0; }},
      {"ReduceZeroWidth", [](P p, P o, Q q) { return ReduceColors(p, o, 0, 2, 256, q) != 0; }},
      {"ReduceMorePixelsThanCounted",
       [](P p, P o, Q q) { return ReduceColors(p, o, 1 << 17, 1 << 16, 256, q) != 0; }},
      {"ComputePaletteNullPalette",
       [](P p, P, Q) { return ComputePalette(p, 2, 2, 256, nullptr) != 0; }},
      {"ComputePaletteZeroHeight", [](P p, P, Q q) { return ComputePalette(p, 2, 0, 256, q); }},
  };
}

class RefusedArguments : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedArguments, GiveErrorFiveBeforeAnyWork) {
  // 64 bytes hold the 2 x 2 images with room to spare, and the two fill values differ so that a
  // copy from pixels to out would be noticed.
  std::vector<std::uint8_t> pixels(64, 0x5A);
  std::vector<std::uint8_t> out(64, 0xCD);
  std::vector<RGBQUAD> palette(256, RGBQUAD{1, 2, 3, 4});
  const std::vector<std::uint8_t> pixelsBefore = pixels;
  const long blocksBefore = platform::LiveBlockCountForTesting();
  // With the first allocation set to fail, a call that allocates before checking its arguments
  // reports kErrNoMemory instead of kErrParameter.
  platform::FailNthBlockAllocationForTesting(1);
  EXPECT_FALSE(GetParam().run(pixels.data(), out.data(), palette.data()));
  // Cleared by hand because a refused call leaves the failure armed, and this fixture has no
  // TearDown to do it.
  platform::FailNthBlockAllocationForTesting(0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocksBefore);
  EXPECT_EQ(pixels, pixelsBefore);
  EXPECT_EQ(out, std::vector<std::uint8_t>(64, 0xCD));
  // RGBQUAD stores blue, green, red, so 3 is the red value filled in above. ASSERT stops at the
  // first changed entry instead of reporting up to 256.
  for (const RGBQUAD& q : palette) ASSERT_EQ(q.rgbRed, 3);
}

INSTANTIATE_TEST_SUITE_P(AllCalls, RefusedArguments, ::testing::ValuesIn(Refusals()),
                         [](const auto& c) { return c.param.name; });

}  // namespace
