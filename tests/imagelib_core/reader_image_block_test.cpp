/*
 * Follows a block from its allocation for a LibraryCall to its owner: Release hands it to the
 * caller, who must free it, and without Release it goes when the ReaderImageBlock does. Comparing
 * live block counts before and after shows a leak on either path.
 */
#include "imagelib/core/reader_image_block.h"

#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "imagelib/core/image_error.h"
#include "imagelib/core/library_state.h"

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
    // Must happen inside the scope, since the destructor frees a block that is still owned.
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
    // Empty when a size calculation overflowed, so a reader can pass the result straight on and
    // get the memory error.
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
    platform::FailNthBlockAllocationForTesting(0);
    // Checked after the block above has ended, as the error has to outlive the call that met it.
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

}  // namespace
