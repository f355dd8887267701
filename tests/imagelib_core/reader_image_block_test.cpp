/*
 * Checks how ReaderImageBlock, working with a LibraryCall, takes memory for a reader's pixels,
 * refuses bad sizes and reports why. A block is either handed on through Release, after which the
 * caller frees it, or freed when the ReaderImageBlock goes out of scope. Each test compares the
 * count of live blocks before and after, so a block left behind fails it.
 */
#include "imagelib/core/reader_image_block.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_error.h"
#include "imagelib/core/library_state.h"
#include "tests/support/test_paths.h"

namespace {

TEST(ReaderImageBlockTest, HandsOverAnUnlockedZeroFilledBlock) {
  const long before = platform::LiveBlockCountForTesting();
  ImageHandle handle = nullptr;
  {
    LibraryCall call;
    ReaderImageBlock image(call, 12);
    ASSERT_TRUE(image);
    EXPECT_EQ(image.pixels()[11], 0);
    image.pixels()[0] = 7;
    // Once released, the block outlives both `image` and `call`; the test reads it after their
    // scope and must free it itself.
    handle = image.Release();
    EXPECT_TRUE(call.ok());
  }
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(platform::BlockLockCount(handle), 0);
  EXPECT_EQ(platform::BlockSize(handle), 12u);
  platform::BlockFree(handle);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
}

TEST(ReaderImageBlockTest, FailsWithTheMemoryErrorAndLeavesNothing) {
  const long before = platform::LiveBlockCountForTesting();
  struct Case {
    const char* name;
    std::optional<std::size_t> bytes;
    bool failAllocation;
  };
  const Case cases[] = {
      {"allocation fails", 64, true},
      {"size did not compute", std::nullopt, false},
      {"more than memory holds", std::numeric_limits<std::size_t>::max(), false},
  };
  for (const Case& c : cases) {
    if (c.failAllocation) platform::FailNthBlockAllocationForTesting(1);
    {
      LibraryCall call;
      ReaderImageBlock image(call, c.bytes);
      EXPECT_FALSE(image) << c.name;
      EXPECT_EQ(call.error(), kErrNoMemory) << c.name;
    }
    // Clears the allocation fault before the next case, whose refusal has to come from its size
    // alone.
    platform::FailNthBlockAllocationForTesting(0);
    // Read after the call's scope has ended: the code stays available to whoever asks for the last
    // error.
    EXPECT_EQ(GetLastImageError(), kErrNoMemory) << c.name;
  }
  // A block taken but never handed over is freed with the reader's frame.
  {
    LibraryCall call;
    ReaderImageBlock image(call, 32);
    ASSERT_TRUE(image);
  }
  EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
}

// The checks of a header's sizes, made before anything is allocated: the
// file's length from where it stands first, then the size, then the pixel
// limit.
TEST(ReaderImageBlockTest, ChecksTheHeaderBeforeAllocating) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("ten.bin");
  std::ofstream(path, std::ios::binary) << "0123456789";
  CodecFile file;
  ASSERT_TRUE(file.Open(path.c_str(), "rb"));
  // Standing at byte 4 of 10 leaves six, so a leastStored of 6 fits and 7 is one byte short.
  ASSERT_TRUE(file.Seek(4, SEEK_SET));
  const long before = platform::LiveBlockCountForTesting();
  struct Case {
    const char* name;
    std::int64_t width, height;
    bool checkFile;
    std::optional<std::uint64_t> leastStored;
    ImageError expected;
  };
  const Case cases[] = {
      {"the six bytes left hold the pixels", 2, 1, true, 6, kErrNone},
      {"the file is a byte short", 2, 1, true, 7, kErrInvalidPcx},
      {"a stored size that did not compute", 2, 1, true, std::nullopt, kErrInvalidPcx},
      {"a width of 0", 0, 1, false, std::nullopt, kErrInvalidGif},
      {"a short file is told before a width of 0", 0, 1, true, 7, kErrInvalidPcx},
      {"past the pixel limit", 1 << 20, 1 << 20, false, std::nullopt, kErrTooManyPixels},
  };
  for (const Case& c : cases) {
    // Two different codes tell the checks apart: a width of 0 together with a short file gives
    // kErrInvalidPcx, which shows that the length is checked first.
    ReaderImageBlock::Checks checks{.invalidSize = kErrInvalidGif, .shortFile = kErrInvalidPcx};
    if (c.checkFile) {
      checks.file = &file;
      checks.leastStored = c.leastStored;
    }
    LibraryCall call;
    ReaderImageBlock image(call, c.width, c.height, 3, checks);
    EXPECT_EQ(static_cast<bool>(image), c.expected == kErrNone) << c.name;
    EXPECT_EQ(image.error(), c.expected) << c.name;
    EXPECT_EQ(call.error(), c.expected) << c.name;
  }
  EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
}

}  // namespace
