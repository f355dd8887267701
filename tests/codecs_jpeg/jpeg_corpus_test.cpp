// ReadJPEG on the real files of the test corpus, against the independent
// reference decode beside each, and the metadata of a few of them.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/jpeg/jpeg_metadata.h"
#include "imagelib/codecs/jpeg/jpeg_reader.h"
#include "tests/codecs_jpeg/libjpeg_peer.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"
#include "tests/support/upright_reference.h"

namespace {

namespace fs = std::filesystem;

// JPEG decoders may round their transforms and upsampling differently.
constexpr int kTolerance = 4;

bool IsJpeg(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".jpg" || ext == ".jpeg";
}

// The files with an EXIF orientation; their references show the pixels as
// stored, the reader shows them upright.
int OrientationOf(const std::string& name) {
  static const struct {
    const char* file;
    int orientation;
  } kOriented[] = {
      {"imagers-portrait_2.jpg", 2},
      {"pillow-hopper_orientation_6.jpg", 6},
      {"pillow-orientation_rectangle.jpg", 8},
  };
  for (const auto& o : kOriented) {
    if (name == o.file) return o.orientation;
  }
  return 1;
}

// Every readable file matches its reference; a file without one (libjpeg
// refuses it too: 12-bit samples, broken tables, no image) gives error 9.
void CheckFolder(const fs::path& folder) {
  int compared = 0;
  for (const fs::path& file : ppm::CorpusFiles(folder)) {
    if (!IsJpeg(file)) continue;
    SCOPED_TRACE(file.filename().string());
    const auto d = jpttest::Read(ReadJPEG, file.string());
    auto ref = ppm::Read(fs::path(file.string() + ".ref.ppm"));
    if (!ref) {
      EXPECT_EQ(d.error, kErrInvalidJpeg);
      EXPECT_FALSE(d.gotImage);
      continue;
    }
    ref = uprightref::Upright(*ref, OrientationOf(file.filename().string()));
    ASSERT_EQ(d.error, kErrNone);
    ASSERT_EQ(d.width, ref->width);
    ASSERT_EQ(d.height, ref->height);
    const auto diff = ppm::Compare(*ref, d.rgb.data(), kTolerance);
    EXPECT_EQ(diff.pixelsOver, 0u) << ppm::Describe(*ref, diff);
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST(JpegCorpus, EveryFileMatchesItsReference) {
  KORRIN_REQUIRE_TESTDATA();
  CheckFolder(testpaths::TestData() / "jpeg");
}

TEST(JpegCorpus, DamagedFilesReadOrFailCleanly) {
  KORRIN_REQUIRE_TESTDATA();
  CheckFolder(testpaths::TestData() / "bad");
}

TEST(JpegCorpus, CommentsAndDensity) {
  KORRIN_REQUIRE_TESTDATA();
  struct Case {
    const char* file;
    int unit, x, y;
    std::vector<std::string> comments;
  };
  const Case cases[] = {
      {"pillow-jfif_unit_cm.jpg", 2, 1, 2, {}},
      {"imagers-exif-xmp-metadata.jpg", 1, 300, 300, {}},
      {"pillow-junk_jpeg_header.jpg",
       0,
       1,
       1,
       {"CREATOR_ID:362569 v1.0 (using IJG JPEG v62), quality = 60"}},
      // The marker holds "*" and a NUL.
      {"imagers-progressive-cat.jpg", 1, 72, 72, {"*"}},
      {"mozilla-jpg-cmyk-2.jpg", 1, 72, 72, {"CMYK test image"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(
        jpttest::Read(ReadJPEG, (testpaths::TestData() / "jpeg" / c.file).string()).gotImage);
    int x = 0, y = 0, unit = -1;
    ASSERT_EQ(GetJPEGDensity(&x, &y, &unit), 1);
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    std::vector<std::string> comments;
    for (int i = 0; i < GetJPEGCommentCount(); ++i) {
      platform::BlockHandle block = GetJPEGComment(static_cast<unsigned>(i));
      ASSERT_NE(block, nullptr);
      comments.emplace_back(static_cast<const char*>(platform::BlockLock(block)));
      platform::BlockFree(block);
    }
    EXPECT_EQ(comments, c.comments);
  }
}

// The corpus's YCCK file against a twin that stores the same inks as plain
// Adobe CMYK: libjpeg's YCCK conversion and ours of CMYK must meet.
TEST(JpegCorpus, AYcckFileReadsLikeItsCmykTwin) {
  KORRIN_REQUIRE_TESTDATA();
  const fs::path ycck = testpaths::TestData() / "jpeg" / "pillow-pil_sample_cmyk.jpg";
  if (!fs::exists(ycck)) GTEST_SKIP() << "no YCCK file in the corpus";
  const libjpegpeer::Decoded inks = libjpegpeer::Decode(ycck.string());
  ASSERT_TRUE(inks.ok);
  ASSERT_EQ(inks.components, 4);
  ASSERT_TRUE(inks.sawAdobe);

  testpaths::ScratchDir dir;
  const std::string twin = dir.file("cmyk-twin.jpg");
  libjpegpeer::EncodeOptions options;
  options.components = 4;
  options.inputSpace = JCS_CMYK;
  options.fileSpace = JCS_CMYK;
  options.jfif = false;
  options.adobe = 1;
  ASSERT_TRUE(libjpegpeer::Encode(twin, inks.samples, inks.width, inks.height, options));

  const auto fromYcck = jpttest::Read(ReadJPEG, ycck.string());
  const auto fromCmyk = jpttest::Read(ReadJPEG, twin);
  ASSERT_EQ(fromYcck.error, kErrNone);
  ASSERT_EQ(fromCmyk.error, kErrNone);
  ASSERT_EQ(fromYcck.rgb.size(), fromCmyk.rgb.size());
  int worst = 0;
  for (std::size_t i = 0; i < fromYcck.rgb.size(); ++i) {
    worst = std::max(worst, std::abs(int{fromYcck.rgb[i]} - int{fromCmyk.rgb[i]}));
  }
  // Quality 100 keeps every ink within a level or two.
  EXPECT_LE(worst, kTolerance);
}

}  // namespace
