// KRN files through the image object: what it writes into them, what it reads
// out of them, wrong keys, indexed files of other producers, and the
// application's progress check while writing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app_core_image/image_object_fixture.h"
#include "tests/support/protect_krn_files.h"

namespace {

using imagetest::Fill;
using imagetest::Gradient;
using imagetest::KeyOf;
using imagetest::Pixels;
using KrnImageIoTest = imagetest::ImageObjectTest;

// Makes an id whose bytes count up from the seed, wrapping at 256. Two different seeds differ in
// every byte, so an id that was overwritten even partly no longer compares equal.
KrnFileId PatternId(std::uint8_t seed) {
  KrnFileId id;
  for (std::size_t i = 0; i < id.bytes.size(); ++i) {
    id.bytes[i] = static_cast<std::uint8_t>(seed + i);
  }
  return id;
}

TEST_F(KrnImageIoTest, SavedFilesCarryTheAuthorTheProgramAndTheirIdAndReadBack) {
  // The author written into a KRN file comes from the settings, so it has to be set before the
  // save; SaveFile has no parameter for it.
  theSettings.SetAuthor("Ann Author");
  const std::string path = scratch_.file("photo.krn");
  const PasswordKey key = KeyOf("right");
  const KrnFileId id = PatternId(7);
  CImageObject image;
  Fill(image, 640, 480, Gradient);
  ASSERT_EQ(image.SaveFile(path, kImageTypeKrn, key, id), kErrNone);

  // Reading with krnfiles::Read shows header fields that the image object does not hand out, such
  // as the pixel depth and the palette count.
  const krnfiles::ReadBack header = krnfiles::Read(path, key);
  ASSERT_EQ(header.error, kErrNone);
  EXPECT_EQ(header.image.bytesPerPixel, 3);
  EXPECT_EQ(header.paletteCount, 0);
  EXPECT_EQ(header.program, "Korrin");
  EXPECT_EQ(header.author, "Ann Author");
  EXPECT_EQ(header.id, id);
  const std::vector<std::uint8_t> bytes = imagetest::ReadBytes(path);
  // The iterators below reach up to offset 131, which is 3 letters of magic plus 128 bytes of id,
  // so a shorter file must stop the test here.
  ASSERT_GT(bytes.size(), 131u + 80u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 3),
            (std::vector<std::uint8_t>{'K', 'R', 'N'}));

  CImageObject back;
  KrnFileId readId;
  ASSERT_EQ(back.LoadFile(path, key, readId), kErrNone);
  // The id LoadFile returns equals the raw bytes that follow the magic, so it is stored as it is
  // and not changed by the key.
  EXPECT_EQ(std::vector<std::uint8_t>(readId.bytes.begin(), readId.bytes.end()),
            std::vector<std::uint8_t>(bytes.begin() + 3, bytes.begin() + 131));
  EXPECT_EQ(back.GetSize(), (ImageSize{640, 480}));
  EXPECT_EQ(Pixels(back), Pixels(image));
  EXPECT_EQ(back.GetAuthor(), "Ann Author");
  EXPECT_EQ(back.GetProgram(), "Korrin");
  EXPECT_EQ(back.GetType(), kImageTypeKrn);

  // The texts stay with the object until the next KRN file is read.
  back.Clear();
  EXPECT_EQ(back.GetAuthor(), "Ann Author");
}

TEST_F(KrnImageIoTest, AWrongKeyReadsNothingAndLeavesTheIdAlone) {
  const std::string path = scratch_.file("locked.krn");
  CImageObject image;
  Fill(image, 20, 10, Gradient);
  ASSERT_EQ(image.SaveFile(path, kImageTypeKrn, KeyOf("right"), PatternId(1)), kErrNone);

  CImageObject back;
  // The id starts with a pattern other than the file's, so the test can tell "left alone" from
  // both "cleared" and "filled from the file".
  KrnFileId id = PatternId(99);
  // A wrong key has no code of its own here: it shows as kErrKrnVersion, and callers that want to
  // ask for another password have to look for that code.
  EXPECT_EQ(back.LoadFile(path, KeyOf("wrong"), id), kErrKrnVersion);
  EXPECT_EQ(id, PatternId(99));
  EXPECT_FALSE(back.HasImage());
  EXPECT_EQ(back.GetType(), kImageTypeUnknown);
}

TEST_F(KrnImageIoTest, DamagedAndForeignFilesGiveTheirCodes) {
  const std::string foreign = scratch_.file("foreign.krn");
  // At 300 bytes this file is longer than the short one below, so its error comes from the first
  // three letters and not from its length.
  imagetest::WriteBytes(foreign, std::vector<std::uint8_t>(300, 'x'));
  const std::string shortFile = scratch_.file("short.krn");
  std::vector<std::uint8_t> prefix = {'K', 'R', 'N'};
  // The magic is right but the file ends inside the id: 100 bytes hold 3 of magic and 97 of the
  // 128 id bytes. That gives a read error, not a magic error.
  prefix.resize(100, 0);
  imagetest::WriteBytes(shortFile, prefix);
  struct Case {
    std::string path;
    PasswordKey key;
    ImageError expected;
  };
  const Case cases[] = {
      {foreign, KeyOf("fixture"), kErrKrnMagic},
      {shortFile, KeyOf("fixture"), kErrReadFile},
      {(testpaths::Fixtures() / "krn/truncated_rgb.krn").string(), KeyOf("fixture"), kErrReadFile},
      {scratch_.file("missing.krn"), KeyOf("fixture"), kErrOpenFile},
  };
  for (const Case& c : cases) {
    CImageObject image;
    KrnFileId id;
    EXPECT_EQ(image.LoadFile(c.path, c.key, id), c.expected) << c.path;
    EXPECT_FALSE(image.HasImage()) << c.path;
  }
}

TEST_F(KrnImageIoTest, MemoryRunningOutGivesAnEmptyObject) {
  const std::string rgb = (testpaths::Fixtures() / "krn/rgb_24x16.krn").string();
  const std::string indexed = (testpaths::Fixtures() / "krn/indexed_16x8.krn").string();
  for (const std::string& path : {rgb, indexed}) {
    // Both the first and the second block allocation are made to fail in turn. The load has to
    // make at least two for either kind of file, or the second round would not report
    // kErrNoMemory.
    for (int n : {1, 2}) {
      CImageObject image;
      KrnFileId id;
      platform::FailNthBlockAllocationForTesting(n);
      const ImageError code = image.LoadFile(path, KeyOf("fixture"), id);
      // Zero switches the forced failure off again. This comes before the checks so that nothing
      // after the load runs with it still armed.
      platform::FailNthBlockAllocationForTesting(0);
      EXPECT_EQ(code, kErrNoMemory) << path << " allocation " << n;
      EXPECT_FALSE(image.HasImage()) << path << " allocation " << n;
    }
  }
}

TEST_F(KrnImageIoTest, IndexedFilesOfOtherProducersLoadAs24Bit) {
  krnfiles::Image indexed;
  indexed.width = 16;
  indexed.height = 16;
  indexed.bytesPerPixel = 1;
  // The pixels are the indices 0 to 255, but the palette gets only 16 entries, so 240 of them
  // point past its end.
  for (int i = 0; i < 256; ++i) indexed.pixels.push_back(static_cast<std::uint8_t>(i));
  for (int i = 0; i < 16; ++i) {
    // RGBQUAD holds blue, green, red and a reserved byte in that order. Entry 2 is therefore blue
    // 32, green 2, red 200, and has to come back as the RGB triple 200, 2, 32.
    indexed.palette.push_back(
        RGBQUAD{static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(i), 200, 0});
  }
  const std::string path = scratch_.file("indexed.krn");
  ASSERT_EQ(krnfiles::Write(path, KeyOf("pw"), indexed, PatternId(3), "Other", "Bo"), kErrNone);

  CImageObject image;
  KrnFileId id;
  ASSERT_EQ(image.LoadFile(path, KeyOf("pw"), id), kErrNone);
  // Fatal, because the loop below reads 256 triples from the pixels and relies on this size.
  ASSERT_EQ(image.GetSize(), (ImageSize{16, 16}));
  EXPECT_EQ(image.GetProgram(), "Other");
  const std::vector<std::uint8_t> rgb = Pixels(image);
  for (int i = 0; i < 256; ++i) {
    // Index 16 and above must give black instead of reading memory behind the palette.
    const imagetest::Rgb expected = i < 16 ? imagetest::Rgb{200, static_cast<std::uint8_t>(i),
                                                            static_cast<std::uint8_t>(i * 16)}
                                           : imagetest::Rgb{0, 0, 0};
    ASSERT_EQ((imagetest::Rgb{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]}), expected) << i;
  }
}

TEST_F(KrnImageIoTest, ImagesTooSmallToCompressOrTooLargeForTheHeaderAreRefused) {
  struct Case {
    const char* name;
    int width, height;
    ImageError expected;
  };
  // The largest width that fits in 16 bits is 65535, so 65536 is the first one refused. It fails
  // as a bad parameter, while the tiny image gets as far as the compression step.
  const Case cases[] = {
      {"1 x 1 does not fit its compression buffer", 1, 1, kErrKrnCompress},
      {"wider than 16 bits", 65536, 1, kErrParameter},
  };
  for (const Case& c : cases) {
    CImageObject image;
    Fill(image, c.width, c.height, Gradient);
    const std::string path = scratch_.file("small.krn");
    EXPECT_EQ(image.SaveFile(path, kImageTypeKrn, KeyOf("pw"), PatternId(0)), c.expected) << c.name;
    // A save that fails must leave the folder empty, without a target and without a temporary
    // file.
    EXPECT_TRUE(imagetest::FolderEntries(scratch_.path()).empty()) << c.name;
    // Called directly, the writer leaves what it wrote.
    if (c.expected == kErrKrnCompress) {
      EXPECT_EQ(image.WriteKRN(path, KeyOf("pw"), PatternId(0)), kErrKrnCompress);
      EXPECT_TRUE(std::filesystem::exists(path));
      // Both rows use the same folder, so the leftover has to go before the next row checks that
      // it is empty.
      std::filesystem::remove(path);
    }
  }
}

// Records the progress calls and can stop the write at one of them. stopAt is the zero-based index
// of the call that answers "stop"; -1 matches no index, so the default lets the write finish.
struct ProgressLog {
  std::vector<std::pair<unsigned, int>> calls;
  int stopAt = -1;
};
ProgressLog g_progress;

// Returns 1 to go on and 0 to stop. The call is logged first, so size minus one is its own index
// and the stopping call is part of the log. The function gets no context argument, which is why
// the log is a global.
int RecordProgress(unsigned current, int total) {
  g_progress.calls.emplace_back(current, total);
  return static_cast<int>(g_progress.calls.size()) - 1 == g_progress.stopAt ? 0 : 1;
}

TEST_F(KrnImageIoTest, TheProgressCheckIsAskedAfterEveryRowAndCanStop) {
  CImageObject image;
  Fill(image, 30, 5, Gradient);
  const std::string path = scratch_.file("progress.krn");

  g_progress = {};
  SetImageProgressCallback(RecordProgress);
  ASSERT_EQ(image.WriteKRN(path, KeyOf("pw"), PatternId(0)), kErrNone);
  // The first number is the zero-based row just written and the second the image height, so the
  // last call says 4 of 5 and not 5 of 5.
  EXPECT_EQ(g_progress.calls,
            (std::vector<std::pair<unsigned, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));

  g_progress = {};
  // Index 2 is the third call, made after the third row; the log therefore ends with three
  // entries.
  g_progress.stopAt = 2;
  EXPECT_EQ(image.WriteKRN(path, KeyOf("pw"), PatternId(0)), kErrCancelled);
  EXPECT_EQ(g_progress.calls.size(), 3u);
  // The callback outlives the image object, so it is taken out here. Otherwise the writes below
  // and in later tests would still call it.
  SetImageProgressCallback(nullptr);
  // The stopped file is cut short: it holds three of the five rows.
  EXPECT_EQ(krnfiles::Read(path, KeyOf("pw")).error, kErrReadFile);

  // Without a callback the write goes on to the end.
  ASSERT_EQ(image.WriteKRN(path, KeyOf("pw"), PatternId(0)), kErrNone);
  EXPECT_EQ(krnfiles::Read(path, KeyOf("pw")).error, kErrNone);
}

TEST_F(KrnImageIoTest, WriteKrnWithoutAnImageGivesAParameterError) {
  CImageObject image;
  // The missing image is noticed before the file is opened, since no empty file appears in the
  // folder.
  EXPECT_EQ(image.WriteKRN(scratch_.file("none.krn"), KeyOf("pw"), PatternId(0)), kErrParameter);
  EXPECT_TRUE(imagetest::FolderEntries(scratch_.path()).empty());
}

}  // namespace
