#include "app/core/image/image_prefetch.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/core/image/image_object.h"
#include "imagelib/core/image_memory.h"
#include "tests/support/test_paths.h"

namespace {

// An ASSERT that fails here leaves only this helper; the calling test goes on. Without a password
// the key stays as constructed.
void WritePicture(const std::string& path, int width, int height, ImageTypeCode type,
                  const std::string& password = {}) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(width, height), 0);
  PasswordKey key;
  if (!password.empty()) key.SetFromText(password);
  KrnFileId id;
  ASSERT_TRUE(id.Generate(path, "tester"));
  ASSERT_EQ(image.SaveFile(path, type, key, id), 0) << path;
}

TEST(ImagePrefetch, ReadsAheadWhatMayBeAndHandsItOverOnce) {
  testpaths::ScratchDir dir;
  const std::string png = dir.file("a.png");
  const std::string bmp = dir.file("b.bmp");
  const std::string krn = dir.file("c.krn");
  const std::string damaged = dir.file("d.png");
  WritePicture(png, 30, 20, kImageTypePng);
  WritePicture(bmp, 10, 10, kImageTypeBmp);
  WritePicture(krn, 10, 10, kImageTypeKrn, "secret");
  std::ofstream(damaged) << "not a picture";

  EXPECT_FALSE(ImagePrefetcher::MayReadAhead(krn)) << "never decrypted ahead of asking";
  EXPECT_FALSE(ImagePrefetcher::MayReadAhead(dir.file("e.wmf")));
  EXPECT_TRUE(ImagePrefetcher::MayReadAhead(dir.file("f.JPEG")));

  ImagePrefetcher prefetcher(64 << 20);
  prefetcher.Want({png, krn, damaged, bmp});
  prefetcher.WaitUntilIdle();
  EXPECT_EQ(prefetcher.HeldBytes(), 30u * 20 * 3 + 10 * 10 * 3) << "the KRN and the damaged left";

  CImageObject shown;
  ASSERT_TRUE(prefetcher.Take(png, shown));
  EXPECT_EQ(shown.GetSize(), (ImageSize{30, 20}));
  EXPECT_EQ(shown.GetPath(), png);
  // It shows now, so it is no longer wanted ahead.
  prefetcher.Want({krn, damaged, bmp});
  EXPECT_FALSE(prefetcher.Take(png, shown)) << "handed over once";
  EXPECT_FALSE(prefetcher.Take(krn, shown));
  EXPECT_FALSE(prefetcher.Take(damaged, shown));

  // A file that changed after it was read is read again by its taker.
  WritePicture(bmp, 12, 12, kImageTypeBmp);
  std::filesystem::last_write_time(bmp,
                                   std::filesystem::last_write_time(bmp) + std::chrono::seconds(5));
  EXPECT_FALSE(prefetcher.Take(bmp, shown));
  EXPECT_EQ(shown.GetSize(), (ImageSize{30, 20})) << "and what shows stays";

  // Files no longer wanted are let go.
  prefetcher.Want({png});
  prefetcher.WaitUntilIdle();
  prefetcher.Want({});
  EXPECT_EQ(prefetcher.HeldBytes(), 30u * 20 * 3) << "only the picture taken, which shows";
}

TEST(ImagePrefetch, StaysWithinItsBudgetAndWaitsWhenAsked) {
  testpaths::ScratchDir dir;
  const std::string big = dir.file("big.bmp");
  const std::string small = dir.file("small.bmp");
  WritePicture(big, 200, 100, kImageTypeBmp);
  WritePicture(small, 10, 10, kImageTypeBmp);
  // Room for the big one's decode (itself and a copy), and a little more.
  ImagePrefetcher prefetcher(DecodeCost(200 * 100 * 3) + 4096);
  prefetcher.Want({big, small});
  CImageObject image;
  ASSERT_TRUE(prefetcher.Take(big, image, true)) << "waits for the read in progress";
  // The big one shows now; its neighbour is wanted again.
  prefetcher.Want({small});
  prefetcher.WaitUntilIdle();
  EXPECT_EQ(prefetcher.HeldBytes(), 10u * 10 * 3 + 200 * 100 * 3)
      << "room again for the small one beside the big one shown";

  ImagePrefetcher tight(100);
  tight.Want({big});
  EXPECT_FALSE(tight.Take(big, image, true)) << "beyond the budget nothing is kept";
  // Room for the image but not for decoding it: it is not read ahead at
  // all, so the read never passes the budget.
  ImagePrefetcher imageOnly(200 * 100 * 3);
  imageOnly.Want({big});
  imageOnly.WaitUntilIdle();
  EXPECT_EQ(imageOnly.HeldBytes(), 0u);
  EXPECT_FALSE(imageOnly.Take(big, image, true));

  // The picture on the screen counts against the budget: with it, the big
  // one's decode no longer fits; without it, it does.
  ImagePrefetcher beside(DecodeCost(200 * 100 * 3) + 4096);
  beside.SetShownBytes(8192);
  beside.Want({big});
  beside.WaitUntilIdle();
  EXPECT_EQ(beside.HeldBytes(), 8192u) << "only the picture shown";
  EXPECT_FALSE(beside.Take(big, image, true));
  beside.SetShownBytes(0);
  beside.Want({big});
  ASSERT_TRUE(beside.Take(big, image, true));
  EXPECT_EQ(beside.HeldBytes(), 200u * 100 * 3) << "a picture taken counts as shown";

  EXPECT_EQ(ImagePrefetcher::DefaultBudget(std::uint64_t{8} << 30), std::size_t{1} << 30);
  EXPECT_EQ(ImagePrefetcher::DefaultBudget(std::uint64_t{2} << 30), std::size_t{512} << 20);
}

}  // namespace
