// The frames of animated GIFs: the blocks listed against giflib's reading of
// them (frames, rectangles, delays, disposal, transparency, loop count), and
// the composed frames against a composition of giflib's own image data, on a
// file built to exercise every disposal and on the corpus's animations.
#include "imagelib/codecs/gif/gif_frames.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/read_background.h"
#include "imagelib/core/image_memory.h"
#include "tests/codecs_gif/gif_read_helper.h"
#include "tests/codecs_gif/gif_test_builder.h"
#include "tests/codecs_gif/giflib_peer.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using giftest::Rgb;
using Bytes = std::vector<std::uint8_t>;

// Every frame of the file as giflib reads it, composed by the rules of the
// format: the reference the animation is held to.
struct PeerAnimation {
  // The size of the logical screen, which may differ from that of any frame.
  int width = 0;
  int height = 0;
  // Stays -1 when the file has no NETSCAPE2.0 loop block. If there are several, the last one read
  // wins.
  int loopCount = -1;
  // The reader's own entry type, so that both listings can be compared field by field. Entry i
  // belongs to composed[i].
  std::vector<GifFrameEntry> frames;
  std::vector<Bytes> composed;  // RGB, onto the read background
};

// Lets giflib decode the whole file, then replays the frames on one canvas: undo the frame before
// as its disposal asks, keep a copy if this frame will need one, draw, and store the result as
// RGB. If giflib cannot read the file the frame list is empty, which callers must check.
PeerAnimation ReadWithGiflib(const std::string& path) {
  PeerAnimation peer;
  int code = 0;
  giflibpeer::DecodeHandle gif(DGifOpenFileName(path.c_str(), &code));
  if (!gif || DGifSlurp(gif.get()) != GIF_OK) return peer;
  peer.width = gif->SWidth;
  peer.height = gif->SHeight;
  const ReadBackground bg = CurrentReadBackground();
  // Four bytes a pixel, where the last is 0 for "nothing drawn here" and 255 for drawn. The
  // background is mixed in only when a frame is stored, so cleared pixels stay distinct from drawn
  // ones.
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(peer.width) * peer.height * 4, 0);
  std::vector<std::uint8_t> previous;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // The loop count takes two neighbouring blocks, the NETSCAPE2.0 name and the data continuing
    // it. Stopping one short of the end keeps e + 1 in range and skips lists of fewer than two
    // blocks.
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
          data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount >= 3 && data.Bytes[0] == 1) {
        // Low byte first: data bytes 1, 2, 0 give a loop count of 2.
        peer.loopCount = data.Bytes[1] | (data.Bytes[2] << 8);
      }
    }
    GifFrameEntry frame;
    frame.left = image.ImageDesc.Left;
    frame.top = image.ImageDesc.Top;
    frame.width = image.ImageDesc.Width;
    frame.height = image.ImageDesc.Height;
    GraphicsControlBlock gcb;
    // A frame without a graphic control block keeps the defaults of GifFrameEntry.
    if (DGifSavedExtensionToGCB(gif.get(), i, &gcb) == GIF_OK) {
      frame.delayCentiseconds = gcb.DelayTime;
      // The field has three bits; the values 4 to 7 are taken as 3, restore to previous.
      frame.disposal = static_cast<GifDisposal>(std::min(gcb.DisposalMode, 3));
      // giflib gives -1 when there is no transparent colour, which no pixel index can equal.
      frame.transparentIndex = gcb.TransparentColor;
    }
    peer.frames.push_back(frame);

    // A frame's disposal takes effect only when the next one is due, so it is applied here and not
    // after drawing. The stored picture of a frame thus still shows that frame.
    if (i > 0) {
      const GifFrameEntry& before = peer.frames[i - 1];
      // The copy was taken just before that frame was drawn, so it is never empty here.
      if (before.disposal == GifDisposal::kToPrevious) canvas = previous;
      if (before.disposal == GifDisposal::kToBackground) {
        for (int y = before.top; y < before.top + before.height && y < peer.height; ++y) {
          for (int x = before.left; x < before.left + before.width && x < peer.width; ++x) {
            // Clearing the last byte is enough, since the colours of an undrawn pixel are not
            // looked at when the frame is stored.
            canvas[(static_cast<std::size_t>(y) * peer.width + x) * 4 + 3] = 0;
          }
        }
      }
    }
    // Must come after the disposal of the frame before and ahead of the drawing, or the restore
    // would bring back the wrong picture.
    if (frame.disposal == GifDisposal::kToPrevious) previous = canvas;
    // A frame's own colour table takes the place of the global one. Both may be absent, which
    // leaves map null.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const int index = image.RasterBits[static_cast<std::size_t>(y) * frame.width + x];
        const int cx = frame.left + x;
        const int cy = frame.top + y;
        // Transparent pixels leave what is on the canvas, and pixels to the right of or below the
        // screen are dropped.
        if (index == frame.transparentIndex || cx >= peer.width || cy >= peer.height) continue;
        std::uint8_t* p = &canvas[(static_cast<std::size_t>(cy) * peer.width + cx) * 4];
        // An index past the end of the table, or one with no table at all, is drawn as opaque
        // black.
        const bool inMap = map != nullptr && index < map->ColorCount;
        p[0] = inMap ? map->Colors[index].Red : 0;
        p[1] = inMap ? map->Colors[index].Green : 0;
        p[2] = inMap ? map->Colors[index].Blue : 0;
        p[3] = 255;
      }
    }
    Bytes rgb;
    for (std::size_t p = 0; p < canvas.size(); p += 4) {
      const bool shown = canvas[p + 3] != 0;
      rgb.push_back(shown ? canvas[p] : bg.red);
      rgb.push_back(shown ? canvas[p + 1] : bg.green);
      rgb.push_back(shown ? canvas[p + 2] : bg.blue);
    }
    peer.composed.push_back(std::move(rgb));
  }
  return peer;
}

// Checks the list of frames first and the composed pictures second, so that a wrong rectangle or
// disposal is named before it shows up as differing pixels.
void ExpectLikeGiflib(const std::string& path) {
  SCOPED_TRACE(path);
  const PeerAnimation peer = ReadWithGiflib(path);
  // ASSERT, because a file giflib cannot read would otherwise leave nothing to compare with.
  ASSERT_FALSE(peer.frames.empty()) << "giflib reads it";
  const Bytes bytes = giftest::ReadFileBytes(path);
  const GifStructure listed = ListGifFrames(bytes.data(), bytes.size());
  ASSERT_TRUE(listed.ok);
  EXPECT_EQ(listed.screenWidth, peer.width);
  EXPECT_EQ(listed.screenHeight, peer.height);
  EXPECT_EQ(listed.loopCount, peer.loopCount);
  ASSERT_EQ(listed.frames.size(), peer.frames.size());
  for (std::size_t i = 0; i < peer.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const GifFrameEntry& ours = listed.frames[i];
    const GifFrameEntry& theirs = peer.frames[i];
    EXPECT_EQ(ours.left, theirs.left);
    EXPECT_EQ(ours.top, theirs.top);
    EXPECT_EQ(ours.width, theirs.width);
    EXPECT_EQ(ours.height, theirs.height);
    EXPECT_EQ(ours.delayCentiseconds, theirs.delayCentiseconds);
    EXPECT_EQ(ours.disposal, theirs.disposal);
    EXPECT_EQ(ours.transparentIndex, theirs.transparentIndex);
  }

  ImageError error = kErrInternal;
  std::unique_ptr<AnimationFrames> animation = OpenGifAnimation(bytes, &error);
  ASSERT_TRUE(animation) << error;
  EXPECT_EQ(animation->frameCount(), static_cast<int>(peer.frames.size()));
  // Next fills a whole screen of RGB on each call, however small the frame's own rectangle is.
  Bytes rgb(static_cast<std::size_t>(peer.width) * peer.height * 3);
  // Twice through: the second pass starts again from an empty canvas.
  for (std::size_t n = 0; n < 2 * peer.frames.size(); ++n) {
    const std::size_t i = n % peer.frames.size();
    int delay = -1;
    ASSERT_EQ(animation->Next(rgb.data(), &delay), kErrNone);
    // GIF counts in hundredths of a second and Next in milliseconds: 5 becomes 50.
    EXPECT_EQ(delay, peer.frames[i].delayCentiseconds * 10);
    EXPECT_EQ(rgb, peer.composed[i]) << "frame " << i;
  }
}

// The packed byte has the disposal from bit 2 up and the transparency flag in bit 0: disposal 2
// with a transparent index gives 0x09. A negative index clears the flag and writes 0 in the index
// byte.
Bytes GraphicControl(GifDisposal disposal, int delayCentiseconds, int transparentIndex = -1) {
  return {0x21,
          0xF9,
          0x04,
          static_cast<std::uint8_t>((static_cast<int>(disposal) << 2) |
                                    (transparentIndex >= 0 ? 1 : 0)),
          static_cast<std::uint8_t>(delayCentiseconds & 0xFF),
          static_cast<std::uint8_t>(delayCentiseconds >> 8),
          static_cast<std::uint8_t>(transparentIndex >= 0 ? transparentIndex : 0),
          0};
}

// Writes only the low byte of each two-byte field, so positions and sizes must lie within 0 to
// 255. The closing 0 means no colour table of its own and no interlacing, so the frame uses the
// global table.
Bytes Descriptor(int left, int top, int width, int height) {
  return {0x2C, static_cast<std::uint8_t>(left),
          0,    static_cast<std::uint8_t>(top),
          0,    static_cast<std::uint8_t>(width),
          0,    static_cast<std::uint8_t>(height),
          0,    0};
}

// A 4 x 1 screen of four colours, whose frames leave behind them what each
// disposal says.
Bytes EveryDisposal() {
  giftest::GifBuilder gif;
  gif.Header("89a", 4, 1, giftest::IndexColourTable(4));
  auto raw = [&gif](const Bytes& bytes) {
    for (std::uint8_t b : bytes) gif.Raw({b});
  };
  // Plays three times: two repetitions after the first.
  raw({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 2, 0, 0});
  raw(GraphicControl(GifDisposal::kNone, 5));
  raw(Descriptor(0, 0, 4, 1));
  gif.ImageData(giftest::LiteralStream({0, 1, 2, 3}, 2));
  // Covers the left half with colour 3 and is then taken back, so the next frame starts again from
  // 0 1 2 3.
  raw(GraphicControl(GifDisposal::kToPrevious, 0));
  raw(Descriptor(0, 0, 2, 1));
  gif.ImageData(giftest::LiteralStream({3, 3}, 2));
  // Colour 1 is transparent here, so of the two pixels at x = 2 and 3 only the first is drawn.
  // Both are cleared afterwards, the untouched one included.
  raw(GraphicControl(GifDisposal::kToBackground, 1, 1));
  raw(Descriptor(2, 0, 2, 1));
  gif.ImageData(giftest::LiteralStream({0, 1}, 2));
  // Colour 2 is transparent. At x = 1 the old colour 1 shows through, while x = 2 and 3 were
  // cleared and show the read background.
  raw(GraphicControl(GifDisposal::kKeep, 7, 2));
  // Sticks out of the screen: only what is on it is drawn.
  raw(Descriptor(0, 0, 6, 1));
  gif.ImageData(giftest::LiteralStream({1, 2, 2, 2, 3, 3}, 2));
  gif.Trailer();
  return gif.bytes();
}

// The expected pixels are worked out by hand, so this test does not depend on giflib or on the
// composition in ReadWithGiflib.
TEST(GifFrames, EachDisposalLeavesWhatItSays) {
  const Bytes file = EveryDisposal();
  ImageError error = kErrInternal;
  std::unique_ptr<AnimationFrames> animation = OpenGifAnimation(file, &error);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->width(), 4);
  EXPECT_EQ(animation->height(), 1);
  EXPECT_EQ(animation->frameCount(), 4);
  // The loop count counts repetitions, so the 2 in the file means 3 plays.
  EXPECT_EQ(animation->plays(), 3);

  auto colour = [](int i) { return giftest::IndexColour(i); };
  const ReadBackground bg = CurrentReadBackground();
  // What a pixel looks like where no frame has drawn, or where the drawing was cleared.
  const Rgb none{bg.red, bg.green, bg.blue};
  struct Expected {
    const char* what;
    int delay;
    std::vector<Rgb> pixels;
  };
  const std::vector<Expected> expected = {
      {"the first frame", 50, {colour(0), colour(1), colour(2), colour(3)}},
      {"drawn over the first", 0, {colour(3), colour(3), colour(2), colour(3)}},
      {"the first again, and a transparent pixel over it",
       10,
       {colour(0), colour(1), colour(0), colour(3)}},
      {"the rectangle before cleared to nothing, seen through transparent pixels",
       70,
       {colour(1), colour(1), none, none}},
      {"after the last, the first from an empty canvas",
       50,
       {colour(0), colour(1), colour(2), colour(3)}},
  };
  Bytes rgb(4 * 3);
  // The order matters, as each Next builds on the canvas the last one left. The fifth entry is the
  // wrap back to the first frame.
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.what);
    int delay = -1;
    ASSERT_EQ(animation->Next(rgb.data(), &delay), kErrNone);
    EXPECT_EQ(delay, e.delay);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(rgb[x * 3], e.pixels[x].r) << x;
      EXPECT_EQ(rgb[x * 3 + 1], e.pixels[x].g) << x;
      EXPECT_EQ(rgb[x * 3 + 2], e.pixels[x].b) << x;
    }
  }
}

// Ties the hand-built file to an independent decoder: if the builder wrote something giflib reads
// differently, the expectations above would rest on a bad file.
TEST(GifFrames, TheFileBuiltIsReadSoByGiflibToo) {
  testpaths::ScratchDir scratch;
  const std::string path = scratch.file("every-disposal.gif");
  giftest::WriteFile(path, EveryDisposal());
  ExpectLikeGiflib(path);
}

TEST(GifFrames, CorpusAnimationsAsGiflibReadsThem) {
  KORRIN_REQUIRE_TESTDATA();
  for (const char* name :
       {"pillow-dispose_bgnd.gif", "pillow-dispose_none.gif", "pillow-dispose_prev.gif",
        "pillow-dispose_prev_first_frame.gif", "pillow-iss634.gif", "pillow-chi.gif",
        "giflib-fire.gif", "giflib-welcome2.gif", "pillow-transparent_dispose.gif",
        "imagers-anim-any-disposal.gif", "imagers-anim-mixed-disposal.gif",
        "pillow-duplicate_number_of_loops.gif"}) {
    ExpectLikeGiflib((testpaths::TestData() / "gif" / name).string());
  }
}

// Works for a file whose first frame fills the screen, since the still reader gives the image at
// its own size and the animation gives the whole screen.
TEST(GifFrames, TheFirstFrameIsThePictureTheReaderGives) {
  KORRIN_REQUIRE_TESTDATA();
  const std::string path = (testpaths::TestData() / "gif" / "pillow-dispose_none.gif").string();
  const giftest::ReadResult still = giftest::ReadGifFile(path);
  ASSERT_TRUE(still.gotImage);
  ImageError error = kErrInternal;
  std::unique_ptr<AnimationFrames> animation =
      OpenGifAnimation(giftest::ReadFileBytes(path), &error);
  ASSERT_TRUE(animation);
  // The sizes must agree before Next is called, because its buffer below is sized from the still
  // picture.
  ASSERT_EQ(animation->width(), still.width);
  ASSERT_EQ(animation->height(), still.height);
  Bytes rgb(still.rgb.size());
  int delay = 0;
  ASSERT_EQ(animation->Next(rgb.data(), &delay), kErrNone);
  EXPECT_EQ(rgb, still.rgb);
}

TEST(GifFrames, DamagedFilesGiveWhatArrivedOrNothing) {
  const Bytes file = EveryDisposal();
  // Tries every proper prefix, so the cut falls once inside each block, sub-block and header
  // field. At 0 the vector is empty and its data() may be null.
  for (std::size_t cut = 0; cut < file.size(); ++cut) {
    const Bytes part(file.begin(), file.begin() + static_cast<long>(cut));
    const GifStructure listed = ListGifFrames(part.data(), part.size());
    EXPECT_LE(listed.frames.size(), 4u);
    ImageError error = kErrNone;
    // Two outcomes are allowed: no animation and kErrInvalidGif, or an animation that plays
    // without error from what arrived.
    std::unique_ptr<AnimationFrames> animation = OpenGifAnimation(part, &error);
    if (!animation) {
      EXPECT_EQ(error, kErrInvalidGif) << cut;
      continue;
    }
    Bytes rgb(4 * 3);
    int delay = 0;
    // Five calls go past the end of at most four frames, so starting over is tried on the cut
    // files too.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(animation->Next(rgb.data(), &delay), kErrNone) << cut;
  }
  // A screen past the pixel limit is refused before its canvas is had.
  giftest::GifBuilder huge;
  // 65535 x 65535 is about 4.29 thousand million pixels, against the limit of 1048576 set below.
  huge.Header("89a", 65535, 65535, giftest::IndexColourTable(2));
  for (std::uint8_t b : Descriptor(0, 0, 1, 1)) huge.Raw({b});
  huge.ImageData(giftest::LiteralStream({0}, 2)).Trailer();
  SetMaxImagePixels(1 << 20);
  ImageError error = kErrNone;
  EXPECT_FALSE(OpenGifAnimation(huge.bytes(), &error));
  EXPECT_EQ(error, kErrTooManyPixels);
  // The limit outlives the test, so it is put back for those that follow. The checks before it are
  // EXPECT, so a failure there does not skip this.
  SetMaxImagePixels(kDefaultMaxImagePixels);
}

}  // namespace
