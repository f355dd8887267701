// The picture read smaller for a fitted first paint: the scale it is read at
// and the formats and sizes that give one.
#include "app/core/image/reduced_picture.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/core/image/image_object.h"
#include "app/core/image/image_prefetch.h"
#include "tests/support/test_paths.h"

namespace {

TEST(ReducedPicture, ReadAtAFastEighthNearTheFittedSize) {
  struct Case {
    int width, height, boxWidth, boxHeight, eighths;
  };
  for (const Case& c : {
           Case{6000, 4000, 1920, 1080, 2},  // fitted 1620 x 1080, read 1500 x 1000
           Case{2000, 1000, 1000, 1000, 4},  // half
           Case{3000, 3000, 2000, 2000, 4},  // two thirds, read at a half
           Case{3000, 3000, 2100, 2100, 8},  // 0.7: no reduced read
           Case{16000, 16000, 1000, 1000, 1},
           Case{1000, 16000, 1920, 1000, 1},  // the tall side decides
           Case{800, 600, 1920, 1080, 8},     // shown at its own size
           Case{800, 600, 0, 0, 8},
       }) {
    EXPECT_EQ(ReducedPicture::JpegScaleEighths(c.width, c.height, c.boxWidth, c.boxHeight),
              c.eighths)
        << c.width << " x " << c.height << " in " << c.boxWidth << " x " << c.boxHeight;
  }
}

TEST(ReducedPicture, OnlyAJpegFarLargerThanItsBox) {
  testpaths::ScratchDir dir;
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(64, 48), 0);
  const std::string jpeg = dir.file("a.jpg");
  const std::string png = dir.file("a.png");
  KrnFileId id;
  ASSERT_EQ(image.SaveFile(jpeg, kImageTypeJpeg, PasswordKey(), id), 0);
  ASSERT_EQ(image.SaveFile(png, kImageTypePng, PasswordKey(), id), 0);

  const auto reduced = ReducedPicture::Read(jpeg, kImageTypeJpeg, 16, 16);
  ASSERT_NE(reduced, nullptr);
  EXPECT_EQ(reduced->Width(), 16);
  EXPECT_EQ(reduced->Height(), 12);
  EXPECT_EQ(reduced->FullWidth(), 64);
  EXPECT_EQ(reduced->FullHeight(), 48);
  EXPECT_EQ(reduced->Pixels()[0], 0);

  EXPECT_EQ(ReducedPicture::Read(jpeg, kImageTypeJpeg, 48, 48), nullptr) << "fitted at 3/4";
  EXPECT_EQ(ReducedPicture::Read(png, kImageTypePng, 16, 16), nullptr);
  EXPECT_EQ(ReducedPicture::Read(dir.file("missing.jpg"), kImageTypeJpeg, 16, 16), nullptr);

  // The prefetcher reads one beside the full-size picture and hands it over
  // once, to the open of that file only.
  ImagePrefetcher prefetcher(ImagePrefetcher::DefaultBudget());
  using Reduced = ImagePrefetcher::Reduced;
  std::unique_ptr<ReducedPicture> taken;
  // Asked again until the read has ended.
  const auto take = [&](const std::string& path) {
    Reduced state = Reduced::kReading;
    while ((state = prefetcher.TakeReduced(path, taken)) == Reduced::kReading) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return state;
  };
  prefetcher.WantReduced(jpeg, 16, 16);
  EXPECT_EQ(prefetcher.TakeReduced(png, taken), Reduced::kNotAsked);
  ASSERT_EQ(take(jpeg), Reduced::kTaken);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->Width(), 16);
  EXPECT_EQ(prefetcher.TakeReduced(jpeg, taken), Reduced::kNotAsked) << "handed over once";
  prefetcher.WantReduced(png, 16, 16);
  ASSERT_EQ(take(png), Reduced::kTaken) << "asked for, with none to read";
  EXPECT_EQ(taken, nullptr);
  // One never taken ends with the prefetcher.
  prefetcher.WantReduced(jpeg, 16, 16);
}

}  // namespace
