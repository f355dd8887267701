#include "imagelib/core/image_memory.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "imagelib/core/reader_image_block.h"

namespace {

// Puts the process's pixel limit back when a test ends.
class PixelLimitScope {
 public:
  // The old limit is saved in the initialiser, before the body replaces it.
  explicit PixelLimitScope(std::uint64_t pixels) : old_(MaxImagePixels()) {
    SetMaxImagePixels(pixels);
  }
  PixelLimitScope(const PixelLimitScope&) = delete;
  PixelLimitScope& operator=(const PixelLimitScope&) = delete;
  ~PixelLimitScope() { SetMaxImagePixels(old_); }

 private:
  std::uint64_t old_;
};

// The limit itself is still allowed: 16 x 9 is 144, which passes at 144 and fails at 143. A limit
// of 0 means none, and a product too large for 64 bits must be refused, not wrapped into a small
// number.
TEST(PixelLimitTest, ImagesPastTheLimitAreRefused) {
  EXPECT_EQ(MaxImagePixels(), kDefaultMaxImagePixels);
  struct Case {
    const char* what;
    std::uint64_t limit;
    std::int64_t width, height;
    ImageError expected;
  } cases[] = {
      {"16384 x 16384 is the default", kDefaultMaxImagePixels, 16384, 16384, kErrNone},
      {"one row more", kDefaultMaxImagePixels, 16384, 16385, kErrTooManyPixels},
      {"the file of 30000 x 30000", kDefaultMaxImagePixels, 30000, 30000, kErrTooManyPixels},
      {"a product past 64 bits", kDefaultMaxImagePixels, INT64_MAX, INT64_MAX, kErrTooManyPixels},
      {"at a limit of its own", 144, 16, 9, kErrNone},
      {"past a limit of its own", 143, 16, 9, kErrTooManyPixels},
      {"no limit", 0, 1 << 30, 1 << 30, kErrNone},
      {"no size is the reader's business", 1, 0, 5, kErrNone},
  };
  for (const Case& c : cases) {
    PixelLimitScope limit(c.limit);
    EXPECT_EQ(CheckImagePixels(c.width, c.height), c.expected) << c.what;
  }
}

TEST(PixelLimitTest, AReaderBlockPastTheLimitFailsWithItsCodeAndAllocatesNothing) {
  PixelLimitScope limit(100);
  const long before = platform::LiveBlockCountForTesting();
  LibraryCall call;
  ReaderImageBlock image(call, 11, 10, 3);
  EXPECT_FALSE(image);
  EXPECT_EQ(call.error(), kErrTooManyPixels);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
}

TEST(ImageMemoryBudgetTest, ATakeThatWouldPassTheBudgetWaitsForAGive) {
  ImageMemoryBudget budget(100);
  budget.Take(60);
  // Atomic because the test reads it while the other thread may be writing it.
  std::atomic<bool> second{false};
  std::thread other([&] {
    budget.Take(60);
    second = true;
  });
  // However long it is given, the second image does not start while the first
  // holds its memory.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(second);
  budget.Give(60);
  other.join();
  EXPECT_TRUE(second);
  EXPECT_EQ(budget.Taken(), 60U);
  // A peak of 120 would mean that both images had held memory at once.
  EXPECT_EQ(budget.Peak(), 60U);

  // An image larger than the whole budget goes when it is alone.
  budget.Give(60);
  // Nothing is taken at this point; if 500 had to fit into 100 the call would wait for ever.
  budget.Take(500);
  EXPECT_EQ(budget.Taken(), 500U);
}

TEST(ImageMemoryBudgetTest, AThreadGivesBackWhatItsBlocksTook) {
  ImageMemoryBudget budget(1000);
  std::thread worker([&] {
    SetThreadImageMemoryBudget(&budget);
    for (int i = 0; i < 2; ++i) {
      LibraryCall call;
      ReaderImageBlock image(call, 10, 10, 3);
      EXPECT_TRUE(image);
    }
    // Each image is reckoned at its decode cost (itself and one copy) on
    // top of what the task's blocks took before it.
    EXPECT_EQ(budget.Taken(), 300U + DecodeCost(300));
    GiveBackThreadImageMemory();
    EXPECT_EQ(budget.Taken(), 0U);
    SetThreadImageMemoryBudget(nullptr);
  });
  worker.join();
  EXPECT_EQ(budget.Peak(), 300U + DecodeCost(300));
}

}  // namespace
