/*
 * Runs the thumbnail maker on real files written to a scratch folder. Pictures are saved in
 * several formats, some protected by a password or sealed under a key, then requested with Want;
 * workers hand each result to a sink that files it by path. The tests call WaitUntilIdle before
 * they read the results, since the work is done on other threads. They cover fitted sizes and
 * colours, the memory budget, locked files, replaced requests and the limits of the default
 * options.
 */
#include "app/core/image/thumbnail_maker.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "app/core/image/image_object.h"
#include "imagelib/render/smooth_reduction.h"
#include "protect/sealed/sealed_stream.h"
#include "tests/support/test_paths.h"

namespace {

// A picture of one colour, written as `type`.
void WritePicture(const std::string& path, int width, int height, ImageTypeCode type,
                  std::uint8_t red, const std::string& password = {}) {
  // An ASSERT that fails in here ends only this helper, not the test that called it; the test goes
  // on without the file.
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(width, height), 0);
  std::uint8_t* pixels = image.LockPixels();
  for (int i = 0; i < width * height; ++i) {
    // Pixels are three bytes each, one after another. Only red varies between pictures; the third
    // byte stays 200, which the colour check below also relies on.
    pixels[i * 3] = red;
    pixels[i * 3 + 1] = 40;
    pixels[i * 3 + 2] = 200;
  }
  image.UnlockPixels();
  PasswordKey key;
  // Without a password the key stays as constructed.
  if (!password.empty()) key.SetFromText(password);
  KrnFileId id;
  ASSERT_TRUE(id.Generate(path, "tester"));
  ASSERT_EQ(image.SaveFile(path, type, key, id), 0) << path;
}

// Collects what the workers made, by path.
class Collected {
 public:
  // The function returned holds a pointer to this object and is called from worker threads. The
  // Collected must therefore outlive the maker, which is why each test declares it first.
  ThumbnailMaker::Ready Sink() {
    return [this](Thumbnail made) {
      std::lock_guard<std::mutex> guard(lock_);
      // std::move is only a cast here, so made.path is still whole when it is used as the map key;
      // the assignment moves the object afterwards. A later result for the same path replaces the
      // earlier one.
      made_[made.path] = std::move(made);
    };
  }
  // Returns a copy made under the lock and leaves the map filled, so results stay there for a
  // later call.
  std::map<std::string, Thumbnail> Take() {
    std::lock_guard<std::mutex> guard(lock_);
    return made_;
  }

 private:
  std::mutex lock_;
  std::map<std::string, Thumbnail> made_;
};

// `png` sealed under `key` into `path`.
void Seal(const std::string& png, const sealed::MasterKey& key, const std::string& path) {
  std::ifstream in(png, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  // The source is given a pointer into bytes, which stays alive until the sealing below is done.
  const sealed::MemorySource source(bytes.data(), bytes.size());
  class FileSink final : public sealed::Sink {
   public:
    explicit FileSink(const std::string& to) : out_(to, std::ios::binary) {}
    sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
      out_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
      // A failed stream write is passed back as a status, so that it shows up in the result of the
      // sealing call.
      return out_ ? sealed::Status::Ok : sealed::Status::WriteFailed;
    }

   private:
    std::ofstream out_;
  } out(path);
  // The sink closes its file when this function returns, so the sealed file is complete on disk by
  // the time the caller reads it.
  ASSERT_EQ(sealed::Seal(key, {"picture.png", "image/png", ""}, source, out), sealed::Status::Ok);
}

ThumbnailMaker::Options SmallOptions(int workers = 2) {
  ThumbnailMaker::Options options;
  options.box = 100;
  options.workers = workers;
  // 64 MiB, ample for the small pictures here; the budget test lowers it.
  options.budgetBytes = std::size_t{64} << 20;
  options.reduce = &ReduceToFit;
  return options;
}

TEST(ThumbnailMaker, AJpegIsReadReducedWithinABudgetItsFullSizeWouldPass) {
  testpaths::ScratchDir dir;
  const std::string jpeg = dir.file("wide.jpg");
  const std::string png = dir.file("wide.png");
  WritePicture(jpeg, 1000, 600, kImageTypeJpeg, 220);
  WritePicture(png, 1000, 600, kImageTypePng, 220);
  Collected made;
  ThumbnailMaker::Options options = SmallOptions(1);
  // An eighth of the picture fits (125 x 75 fills the box of 100); the
  // whole of it (1.8 MB, and a copy) does not.
  options.budgetBytes = std::size_t{1} << 20;
  ThumbnailMaker maker(options, made.Sink());
  // The PNG needs 1000 x 600 x 3 = 1,800,000 bytes at full size, over the budget of 1,048,576. The
  // JPEG can be read at an eighth: 125 x 75 x 3 = 28,125 bytes.
  maker.Want({{jpeg}, {png}});
  maker.WaitUntilIdle();
  const auto got = made.Take();
  EXPECT_EQ(got.at(jpeg).state, Thumbnail::State::kPicture);
  EXPECT_EQ(got.at(jpeg).width, 100);
  EXPECT_EQ(got.at(jpeg).height, 60);
  EXPECT_EQ(got.at(png).state, Thumbnail::State::kNoPicture) << "over the budget, left out";
}

TEST(ThumbnailMaker, FitsEachPictureIntoTheBoxInItsColours) {
  testpaths::ScratchDir dir;
  const std::string jpeg = dir.file("a.jpg");
  const std::string png = dir.file("b.png");
  const std::string tall = dir.file("c.bmp");
  const std::string small = dir.file("d.gif");
  const std::string damaged = dir.file("e.png");
  WritePicture(jpeg, 1000, 600, kImageTypeJpeg, 220);
  WritePicture(png, 300, 300, kImageTypePng, 10);
  WritePicture(tall, 40, 400, kImageTypeBmp, 120);
  WritePicture(small, 30, 20, kImageTypeGif, 250);
  std::ofstream(damaged) << "not a picture";

  // Averaged by Qt, or sampled by the library's own resampling.
  using Reduce = ThumbnailMaker::Options::Reduce;
  for (const Reduce reduce : {Reduce{&ReduceToFit}, Reduce{nullptr}}) {
    SCOPED_TRACE(reduce != nullptr ? "smooth" : "bilinear");
    Collected made;
    ThumbnailMaker::Options options = SmallOptions();
    options.reduce = reduce;
    ThumbnailMaker maker(options, made.Sink());
    // The damaged file is asked for with the rest and must still produce a result, which is why
    // five entries are expected and not four.
    maker.Want({{jpeg}, {png}, {tall}, {small}, {damaged}});
    maker.WaitUntilIdle();
    const auto got = made.Take();
    ASSERT_EQ(got.size(), 5u);
    struct Expected {
      std::string path;
      int width, height;
      std::uint8_t red;
    };
    // Sizes keep the proportions: 1000 x 600 shrinks by 10 to 100 x 60, and 40 x 400 by 4 to 10 x
    // 100. The 30 x 20 picture already fits and is not enlarged.
    for (const Expected& e : {Expected{jpeg, 100, 60, 220}, Expected{png, 100, 100, 10},
                              Expected{tall, 10, 100, 120}, Expected{small, 30, 20, 250}}) {
      const Thumbnail& t = got.at(e.path);
      EXPECT_EQ(t.state, Thumbnail::State::kPicture) << e.path;
      EXPECT_EQ(t.width, e.width) << e.path;
      EXPECT_EQ(t.height, e.height) << e.path;
      // Fatal on purpose: the index computed below is only valid in a buffer of this size.
      ASSERT_EQ(t.rgb.size(), static_cast<std::size_t>(t.width * t.height * 3)) << e.path;
      // The middle pixel keeps the picture's colour (JPEG within its loss).
      const std::size_t middle =
          (static_cast<std::size_t>(t.height / 2) * t.width + t.width / 2) * 3;
      // For 100 x 60 the middle pixel starts at (30 * 100 + 50) * 3 = 9150, with red at 9150 and
      // blue at 9152.
      EXPECT_NEAR(t.rgb[middle], e.red, 4) << e.path;
      EXPECT_NEAR(t.rgb[middle + 2], 200, 4) << e.path;
    }
    EXPECT_EQ(got.at(damaged).state, Thumbnail::State::kNoPicture);
  }
}

TEST(ThumbnailMaker, AProtectedFileIsReadOnlyWithItsKey) {
  testpaths::ScratchDir dir;
  const std::string locked = dir.file("locked.krn");
  const std::string open = dir.file("open.krn");
  // A KRN file under another name is still known by its content.
  const std::string disguised = dir.file("disguised.png");
  WritePicture(locked, 50, 50, kImageTypeKrn, 90, "secret");
  WritePicture(open, 50, 50, kImageTypeKrn, 90, "secret");
  WritePicture(disguised, 50, 50, kImageTypeKrn, 90, "secret");
  EXPECT_EQ(ProtectionOf(locked), FileProtection::kKrn);
  EXPECT_EQ(ProtectionOf(disguised), FileProtection::kKrn);
  sealed::KeyRing noKeys;
  EXPECT_EQ(FindThumbnailKey(locked, FileProtection::kKrn, nullptr, nullptr, noKeys), nullptr)
      << "nobody logged in: no key at hand";

  auto key = std::make_shared<ThumbnailKey>();
  key->krn.SetFromText("secret");
  Collected made;
  ThumbnailMaker maker(SmallOptions(), made.Sink());
  // All three files have the same password, but only open is requested with its key. A request
  // without a key is answered with kLocked rather than dropped.
  maker.Want({{locked}, {disguised}, {open, key}});
  maker.WaitUntilIdle();
  const auto got = made.Take();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got.at(locked).state, Thumbnail::State::kLocked);
  EXPECT_TRUE(got.at(locked).rgb.empty());
  EXPECT_EQ(got.at(disguised).state, Thumbnail::State::kLocked);
  EXPECT_EQ(got.at(open).state, Thumbnail::State::kPicture);
  EXPECT_EQ(got.at(open).width, 50);
  EXPECT_EQ(maker.DecodedFilesForTesting(), std::vector<std::string>{open})
      << "a locked file is not decoded";
}

TEST(ThumbnailMaker, ASealedFileIsReadOnlyWithAKeyOfTheSession) {
  testpaths::ScratchDir dir;
  const std::string png = dir.file("plain.png");
  const std::string sealedFile = dir.file("sealed.krs");
  WritePicture(png, 80, 40, kImageTypePng, 30);
  sealed::MasterKey key;
  // The lowest cost keeps the key derivation short.
  ASSERT_EQ(sealed::MasterKey::DeriveNew("holiday", sealed::kMinCost, key), sealed::Status::Ok);
  Seal(png, key, sealedFile);
  ASSERT_EQ(ProtectionOf(sealedFile), FileProtection::kSealed);

  sealed::KeyRing session;
  EXPECT_EQ(FindThumbnailKey(sealedFile, FileProtection::kSealed, nullptr, nullptr, session),
            nullptr);
  // The key goes into the ring by move, so a copy is made for it and the original stays usable
  // here.
  sealed::MasterKey copy;
  ASSERT_EQ(key.CopyTo(copy), sealed::Status::Ok);
  session.Add(std::move(copy));
  const std::shared_ptr<const ThumbnailKey> found =
      FindThumbnailKey(sealedFile, FileProtection::kSealed, nullptr, nullptr, session);
  ASSERT_NE(found, nullptr);
  session.Clear();  // the key found is a copy of its own

  Collected made;
  {
    ThumbnailMaker maker(SmallOptions(), made.Sink());
    maker.Want({{sealedFile}});
    maker.WaitUntilIdle();
    // The first request has no key, so its answer is kLocked and nothing is decoded. That answer
    // is not final: asking again for the same path with the key found replaces it with the
    // picture.
    EXPECT_EQ(made.Take().at(sealedFile).state, Thumbnail::State::kLocked);
    EXPECT_TRUE(maker.DecodedFilesForTesting().empty());
    maker.Want({{sealedFile, found}});
    maker.WaitUntilIdle();
  }
  const Thumbnail t = made.Take().at(sealedFile);  // a copy: Take() returns the map by value
  EXPECT_EQ(t.state, Thumbnail::State::kPicture);
  EXPECT_EQ(t.width, 80);
  EXPECT_EQ(t.height, 40);
}

TEST(ThumbnailMaker, WithdrawnRequestsAreLeftAndAHoldStopsTheWork) {
  testpaths::ScratchDir dir;
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i) {
    files.push_back(dir.file("p" + std::to_string(i) + ".bmp"));
    WritePicture(files.back(), 200, 150, kImageTypeBmp, static_cast<std::uint8_t>(i * 10));
  }
  Collected made;
  ThumbnailMaker maker(SmallOptions(1), made.Sink());
  {
    // The hold lasts until the end of this block, so both calls to Want happen before any file may
    // be started.
    const ThumbnailMaker::Hold hold(maker);
    std::vector<ThumbnailRequest> all;
    for (const std::string& f : files) all.push_back({f});
    maker.Want(all);
    // Time for a worker that ignored the hold to show it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(maker.DecodedFilesForTesting().empty()) << "nothing begun while held";
    // Scrolled on: only the last two are still wanted.
    maker.Want({{files[10]}, {files[11]}});
  }
  maker.WaitUntilIdle();
  const auto got = made.Take();
  // The second Want replaced the first list instead of adding to it, so the ten files missing from
  // it are neither decoded nor reported.
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(got.count(files[10]), 1u);
  EXPECT_EQ(got.count(files[11]), 1u);
  EXPECT_EQ(maker.DecodedFilesForTesting().size(), 2u);
}

TEST(ThumbnailMaker, ThePoolIsBoundedByProcessorsAndMemory) {
  const ThumbnailMaker::Options options = ThumbnailMaker::DefaultOptions(128, nullptr);
  EXPECT_GE(options.workers, 1);
  EXPECT_LE(options.workers, 4);
  EXPECT_LE(options.budgetBytes, std::size_t{512} << 20);
  // Each worker's share must be at least 48 MiB, or the whole budget if that is smaller. Four
  // workers need 192 MiB to pass; a budget of 32 MiB passes only with a single worker.
  EXPECT_GE(options.budgetBytes / static_cast<std::size_t>(options.workers),
            std::min<std::size_t>(options.budgetBytes, std::size_t{48} << 20));
}

}  // namespace
