// ReadGIF on the real files of the test corpus: every file against giflib's
// decode of its first image and against the reference decode beside it, and
// the malformed files with the outcome each must have.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/gif/gif_reader.h"
#include "tests/codecs_gif/gif_read_helper.h"
#include "tests/codecs_gif/giflib_peer.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using giftest::Rgb;

enum class Exception {
  // The reference decoder draws the first image onto the logical screen,
  // filled with the background colour and enlarged when the image sticks
  // out; we return the first image alone at its own size. Compared with the
  // reference cut to the image's rectangle.
  ImageInCanvas,
  // giflib refuses the file (it reads fine for us and the reference). Checked
  // against the reference only.
  GiflibRefuses,
};

// Every file of the folder that needs one, with the reason.
const std::map<std::string, Exception>& Exceptions() {
  static const std::map<std::string, Exception> table = {
      // 16x16 image at (5,10) of a 32x32 screen.
      {"imagers-anim-any-disposal.gif", Exception::ImageInCanvas},
      {"imagers-anim-mixed-disposal.gif", Exception::ImageInCanvas},
      // 100x50 image at (0,25) of a 100x100 screen.
      {"imagers-anim-border_touching_layers.gif", Exception::ImageInCanvas},
      // 50x50 image at (0,0) of a 100x100 screen.
      {"imagers-anim-issue_1455_undersized.gif", Exception::ImageInCanvas},
      // 16x16 image at (24,24) of a 32x32 screen; the reference is 40x40.
      {"imagers-anim-oob.gif", Exception::ImageInCanvas},
      // 27x32 image in a 38x32 screen.
      {"pillow-dispose_bgnd_transparency.gif", Exception::ImageInCanvas},
      // 50x50 image at (25,0) of a 75x50 screen.
      {"pillow-first_frame_transparency.gif", Exception::ImageInCanvas},
      // A comment extension with no data sub-block before its terminator.
      {"pillow-hopper_zero_comment_subblocks.gif", Exception::GiflibRefuses},
      // The image data's last sub-block is cut short before the trailer.
      {"pillow-issue_2811.gif", Exception::GiflibRefuses},
  };
  return table;
}

TEST(GifCorpus, EveryFileMatchesGiflibAndItsReference) {
  KORRIN_REQUIRE_TESTDATA();
  const auto files = ppm::CorpusFiles(testpaths::TestData() / "gif");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const auto found = Exceptions().find(name);
    const bool inCanvas = found != Exceptions().end() && found->second == Exception::ImageInCanvas;
    const bool giflibRefuses =
        found != Exceptions().end() && found->second == Exception::GiflibRefuses;

    const auto ours = giftest::ReadGifFile(file.string());
    ASSERT_EQ(ours.error, kErrNone);

    std::string why;
    const auto peer = giflibpeer::DecodeFirstFrame(file.string(), &why);
    int left = 0, top = 0, transparentIndex = -1;
    if (giflibRefuses) {
      EXPECT_FALSE(peer.has_value()) << "giflib reads it now: drop the exception";
      EXPECT_EQ(ours.transparent, kNoTransparentColor);
    } else {
      ASSERT_TRUE(peer.has_value()) << "giflib: " << why;
      EXPECT_EQ(ours.width, peer->width);
      EXPECT_EQ(ours.height, peer->height);
      EXPECT_TRUE(ours.rgb == peer->Rgb()) << "pixels differ from giflib's";
      const int t = peer->transparentIndex;
      EXPECT_EQ(ours.transparent, t < 0
                                      ? kNoTransparentColor
                                      : MakeColorRef(peer->palette[t * 3], peer->palette[t * 3 + 1],
                                                     peer->palette[t * 3 + 2]));
      left = peer->left;
      top = peer->top;
      transparentIndex = t;
    }

    const auto ref = ppm::Read(fs::path(file.string() + ".ref.ppm"));
    ASSERT_TRUE(ref.has_value()) << "no reference decode";
    const bool sameCanvas =
        ref->width == ours.width && ref->height == ours.height && left == 0 && top == 0;
    EXPECT_EQ(sameCanvas, !inCanvas) << "the exception table is out of date";
    std::size_t differ = 0;
    for (int y = 0; y < ours.height; ++y) {
      for (int x = 0; x < ours.width; ++x) {
        const int rx = x + left, ry = y + top;
        ASSERT_LT(rx, ref->width);
        ASSERT_LT(ry, ref->height);
        const std::size_t ri = (static_cast<std::size_t>(ry) * ref->width + rx) * 3;
        const Rgb want{ref->rgb[ri], ref->rgb[ri + 1], ref->rgb[ri + 2]};
        // The reference composites transparent pixels onto black; we give
        // their table colour and report it as the transparent colour.
        const bool transparent =
            transparentIndex >= 0 &&
            peer->indices[static_cast<std::size_t>(y) * ours.width + x] == transparentIndex;
        if (!(transparent ? want == Rgb{0, 0, 0} : ours.At(x, y) == want)) ++differ;
      }
    }
    EXPECT_EQ(differ, 0u) << "pixels differ from the reference";
  }
}

TEST(GifCorpus, MalformedFilesGiveTheirOutcome) {
  KORRIN_REQUIRE_TESTDATA();
  const fs::path bad = testpaths::TestData() / "bad";
  struct Case {
    const char* file;
    ImageError error;
    int width, height;
  };
  const Case cases[] = {
      {"imagers-zero-loop-count.gif", kErrReadFile, 0, 0},  // no image descriptor at all
      {"pillow-zero_width.gif", kErrInvalidGif, 0, 0},
      {"safelibs-cve-2019-15133-zero-height-treescap.gif", kErrInvalidGif, 0, 0},
      // 65535 x 1321 with a minimum code size of 143.
      {"pillow-decompression_bomb.gif", kErrInvalidGif, 0, 0},
      {"pillow-test_extents_transparency.gif", kErrNone, 100, 100},
      {"safelibs-cve-2005-2974-partial-treescap.gif", kErrNone, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto r = giftest::ReadGifFile((bad / c.file).string());
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.gotImage, c.error == kErrNone);
    if (r.gotImage) {
      EXPECT_EQ(r.width, c.width);
      EXPECT_EQ(r.height, c.height);
    }
  }

  // The cut copy of treescap.gif gives a prefix of its pixels and black after
  // it. The cut lies inside the first data sub-block, which is dropped whole,
  // so here nothing arrives.
  const auto whole =
      giftest::ReadGifFile((testpaths::TestData() / "gif/giflib-treescap.gif").string());
  const auto cut =
      giftest::ReadGifFile((bad / "safelibs-cve-2005-2974-partial-treescap.gif").string());
  ASSERT_TRUE(whole.gotImage && cut.gotImage);
  std::size_t arrived = 0;
  while (arrived < whole.rgb.size() && cut.rgb[arrived] == whole.rgb[arrived]) ++arrived;
  arrived -= arrived % 3;
  for (std::size_t i = arrived; i < cut.rgb.size(); ++i) ASSERT_EQ(cut.rgb[i], 0) << "byte " << i;

  // A stray byte where a block should start is passed over (giflib refuses
  // the file); the first image matches the reference, whose transparent
  // colour is black here as in our table.
  const auto extents =
      giftest::ReadGifFile((bad / "pillow-test_extents_transparency.gif").string());
  const auto ref = ppm::Read(bad / "pillow-test_extents_transparency.gif.ref.ppm");
  ASSERT_TRUE(ref.has_value());
  EXPECT_EQ(extents.transparent, MakeColorRef(0, 0, 0));
  EXPECT_TRUE(extents.rgb == ref->rgb);
}

}  // namespace
