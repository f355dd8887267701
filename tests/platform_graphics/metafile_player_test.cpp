// Metafile playback: which data is a playable metafile, how the picture's
// frame lands on the target, how playback ends, the object table, saved
// states, and records that would cost unbounded time or memory.
#include <functional>

#include <gtest/gtest.h>

#include "platform/graphics/device_context.h"
#include "platform/graphics/metafile_player.h"
#include "platform/graphics/metafile_records.h"
#include "tests/support/render_graphics_fixture.h"
#include "tests/support/render_pixels.h"
#include "tests/support/render_wmf_builder.h"

namespace {

namespace wmf = platform::wmf;
using platform::PlaybackEnd;
using wmfbuild::ColourHigh;
using wmfbuild::ColourLow;
using wmfbuild::Metafile;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// A white 32-bit bitmap with its context. White marks what playback left alone, which the tests
// below count.
struct Target {
  std::unique_ptr<platform::Bitmap> bitmap;
  std::unique_ptr<platform::DeviceContext> dc;
  Target(int w, int h) {
    bitmap = platform::Bitmap::Create(w, h, 32);
    dc = platform::DeviceContext::CreateMemory(nullptr);
    dc->SelectBitmap(bitmap.get());
    platform::LogicalBrush white;
    white.colour = kWhite;
    dc->FillRect(QRect(0, 0, w, h), white);
  }
  // Plays into a rectangle as large as the whole bitmap and flushes, so at() and count() may read
  // the pixels directly afterwards.
  platform::PlaybackReport Play(const std::vector<std::uint8_t>& data,
                                std::optional<platform::MetafileFrame> frame = std::nullopt) {
    const QSize size = dc->deviceSize();
    const platform::PlaybackReport r =
        platform::PlayMetafile(*dc, data, QRect(QPoint(0, 0), size), frame);
    dc->FlushToBitmap();
    return r;
  }
  COLORREF at(int x, int y) const { return renderpixels::At(*bitmap, x, y); }
  int count(COLORREF c, QRect area = QRect()) const {
    return renderpixels::Count(*bitmap, c, area);
  }
};

// A red brush and no pen, objects 0 and 1.
Metafile& RedFill(Metafile& m) {
  // The colour is split into two 16-bit words. The slot numbers selected here hold only if the
  // metafile has created no object before.
  m.Record(wmf::kCreateBrushIndirect, {0, ColourLow(kRed), ColourHigh(kRed), 0});
  m.Record(wmf::kSelectObject, {0});
  m.Record(wmf::kCreatePenIndirect, {platform::kPenNull, 0, 0, 0, 0});
  m.Record(wmf::kSelectObject, {1});
  return m;
}

// RECTANGLE takes bottom, right, top, left.
Metafile& Box(Metafile& m, int left, int top, int right, int bottom) {
  return m.Record(wmf::kRectangle, {bottom, right, top, left});
}

using MetafilePlayerTest = GraphicsTest;

TEST_F(MetafilePlayerTest, WhatCountsAsAPlayableMetafile) {
  const std::vector<std::uint8_t> good = Metafile().Bytes();
  EXPECT_TRUE(platform::IsPlayableMetafile(good));
  struct Bad {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  };
  // Each case changes one byte. The header takes 18 bytes: type at 0, its size in words at 2, the
  // version's high byte at 5. Byte 18 starts the first record's size, which must be at least 3
  // words: two for the size and one for the function.
  const Bad cases[] = {
      {"type 3", 0, 3},
      {"an 8-word header", 2, 8},
      {"version 2.0", 5, 0x02},
      {"a first record of 2 words", 18, 2},
      {"a first record past the data", 18, 200},
  };
  for (const Bad& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    bytes[c.at] = c.value;
    EXPECT_FALSE(platform::IsPlayableMetafile(bytes)) << c.name;
  }
  // Eighteen bytes are the bare header, with not even an end record behind it.
  EXPECT_FALSE(
      platform::IsPlayableMetafile(std::vector<std::uint8_t>(good.begin(), good.begin() + 18)))
      << "no record at all";
  Target t(4, 4);
  std::vector<std::uint8_t> bytes = good;
  // Playback makes the same check as IsPlayableMetafile and reports the result instead of drawing.
  bytes[0] = 7;
  EXPECT_EQ(t.Play(bytes).end, PlaybackEnd::kNotPlayable);
}

TEST_F(MetafilePlayerTest, TheWindowFillsTheTarget) {
  Metafile m;
  // Parameters come with y before x: the origin is x 100, y 0, and the extent is 100 wide and 50
  // high.
  m.Record(wmf::kSetWindowOrg, {0, 100}).Record(wmf::kSetWindowExt, {50, 100});
  RedFill(m);
  Box(m, 100, 0, 150, 25);  // the upper left quarter of the window
  Target t(40, 20);
  const platform::PlaybackReport r = t.Play(m.Bytes());
  EXPECT_EQ(r.end, PlaybackEnd::kEndRecord);
  // Two window records, four from RedFill, the box and the end record.
  EXPECT_EQ(r.records, 8u);
  // 100 x 50 units on 40 x 20 pixels is a scale of 0.4, so the 50 x 25 box becomes 20 x 10 pixels.
  EXPECT_EQ(t.count(kRed), 20 * 10);
  EXPECT_EQ(t.count(kRed, QRect(0, 0, 20, 10)), 200);
}

TEST_F(MetafilePlayerTest, GivenFrameAppliesUntilTheRecordsSetAWindow) {
  Metafile m;
  RedFill(m);
  Box(m, 10, 10, 20, 20);
  Target t(20, 20);
  // The frame is 20 units wide and high on a 20-pixel target. One unit is one pixel, and the box
  // at 10 moves to the corner.
  t.Play(m.Bytes(), platform::MetafileFrame{10, 10, 30, 30});
  EXPECT_EQ(t.count(kRed, QRect(0, 0, 10, 10)), 100);
  EXPECT_EQ(t.count(kRed), 100);
}

TEST_F(MetafilePlayerTest, NegativeWindowExtentTurnsThePictureUpsideDown) {
  Metafile m;
  // y runs up: origin at the top (y = 100), extent -100.
  m.Record(wmf::kSetWindowOrg, {100, 0}).Record(wmf::kSetWindowExt, {-100, 100});
  RedFill(m);
  Box(m, 0, 0, 100, 50);  // the lower half
  Target t(10, 10);
  t.Play(m.Bytes());
  // The box edge at y = 50 lands on row (50 - 100) x 10 / -100 = 5 and the one at y = 0 on row 10,
  // so rows 5 to 9 are filled.
  EXPECT_EQ(t.count(kRed, QRect(0, 5, 10, 5)), 50);
  EXPECT_EQ(t.count(kRed), 50);
}

TEST_F(MetafilePlayerTest, WithoutWindowThePictureIsTheBoxItsDrawingCovers) {
  Metafile m;
  RedFill(m);
  Box(m, 500, 300, 600, 400);
  Target t(10, 10);
  t.Play(m.Bytes());
  // With neither window nor frame, the 100 x 100 box itself sets the scale and fills the target,
  // however far from the origin it lies.
  EXPECT_EQ(t.count(kRed), 100);
}

TEST_F(MetafilePlayerTest, HowPlaybackEnds) {
  // The tail goes between a red box and a blue one. Red shows that earlier records were drawn,
  // blue whether playback went on past the tail.
  struct Case {
    const char* name;
    std::function<void(Metafile&)> tail;
    bool endRecord;
    PlaybackEnd end;
    bool blueDrawn;
  };
  const Case cases[] = {
      {"unknown records are skipped by their size",
       [](Metafile& m) {
         m.Record(0x0777, {1, 2, 3, 4, 5});
       },
       true, PlaybackEnd::kEndRecord, true},
      {"a record of size 0 stops (it would never advance)",
       [](Metafile& m) {
         // Four bytes of size, all zero, followed by a function number of two bytes.
         m.Raw({0, 0, 0, 0, 0x1B, 0x04});
       },
       true, PlaybackEnd::kBadRecord, false},
      {"a record running past the data stops",
       [](Metafile& m) {
         // The size claims 255 words, but even with the blue records after it only 22 are left.
         m.Raw({0xFF, 0x00, 0, 0, 0x1B, 0x04, 1, 2});
       },
       false, PlaybackEnd::kBadRecord, false},
      {"data ending between records", [](Metafile&) {}, false, PlaybackEnd::kEndOfData, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Metafile m;
    m.Record(wmf::kSetWindowExt, {10, 10});
    RedFill(m);
    Box(m, 0, 0, 5, 10);
    c.tail(m);
    m.Record(wmf::kCreateBrushIndirect, {0, ColourLow(kBlue), ColourHigh(kBlue), 0});
    // Slots 0 and 1 belong to RedFill, so the blue brush lands in slot 2.
    m.Record(wmf::kSelectObject, {2});
    Box(m, 5, 0, 10, 10);
    Target t(10, 10);
    EXPECT_EQ(t.Play(m.Bytes(c.endRecord)).end, c.end);
    EXPECT_EQ(t.count(kRed), 50) << "what came before is drawn";
    EXPECT_EQ(t.count(kBlue) == 50, c.blueDrawn);
  }
}

TEST_F(MetafilePlayerTest, ObjectsTakeTheLowestFreeSlot) {
  Metafile m;
  // The header announces two objects, and the records create more than that.
  m.Objects(2).Record(wmf::kSetWindowExt, {10, 10});
  m.Record(wmf::kCreateBrushIndirect, {0, ColourLow(kRed), ColourHigh(kRed), 0});    // 0
  m.Record(wmf::kCreatePenIndirect, {platform::kPenNull, 0, 0, 0, 0});               // 1
  m.Record(wmf::kCreateBrushIndirect, {0, ColourLow(kBlue), ColourHigh(kBlue), 0});  // 2
  m.Record(wmf::kDeleteObject, {0});
  // Deleting the red brush has freed slot 0, which is reused before the table grows. Selecting 0
  // below must therefore give green.
  m.Record(wmf::kCreateBrushIndirect, {0, ColourLow(0x00FF00), ColourHigh(0x00FF00), 0});  // 0
  m.Record(wmf::kSelectObject, {1});
  m.Record(wmf::kSelectObject, {0});
  Box(m, 0, 0, 5, 10);
  m.Record(wmf::kSelectObject, {2});
  Box(m, 5, 0, 10, 10);
  m.Record(wmf::kSelectObject, {77});  // nothing there: ignored
  m.Record(wmf::kDeleteObject, {77});
  Target t(10, 10);
  EXPECT_EQ(t.Play(m.Bytes()).end, PlaybackEnd::kEndRecord);
  EXPECT_EQ(t.count(0x00FF00), 50);
  EXPECT_EQ(t.count(kBlue), 50) << "the table grows past the header's count";
}

TEST_F(MetafilePlayerTest, UnbalancedStatesLeaveTheContextAsItWas) {
  Target t(10, 10);
  t.dc->SetTextColour(0x123456);
  // Stands for a state saved by the caller, which playback must neither restore nor discard.
  t.dc->Save();
  Metafile m;
  // A state is there to go back to, but it is the caller's. The player has to tell its own saved
  // states apart from those it found.
  m.Record(wmf::kRestoreDc, {-1});  // nothing of the file's to restore
  m.Record(wmf::kSaveDc, {});
  m.Record(wmf::kSetTextColor, {1, 0});
  m.Record(wmf::kSaveDc, {});
  // The records have saved two states by now, so counting back five would reach past them.
  m.Record(wmf::kRestoreDc, {-5});
  // The records end with two saved states open and the mode changed. Playback has to undo all of
  // it itself.
  m.Record(wmf::kSetMapMode, {7});
  t.Play(m.Bytes());
  EXPECT_EQ(t.dc->textColour(), 0x123456u);
  EXPECT_EQ(t.dc->mapMode(), platform::MapMode::kText);
  EXPECT_TRUE(t.dc->Restore(-1)) << "the caller's own saved state is still there";
  // Exactly one state was left, so none of the file's own stayed behind.
  EXPECT_FALSE(t.dc->Restore(-1));
}

TEST_F(MetafilePlayerTest, ClipRecordsLimitDrawing) {
  Metafile m;
  m.Record(wmf::kSetWindowExt, {10, 10});
  RedFill(m);
  m.Record(wmf::kIntersectClipRect, {8, 8, 2, 2});  // bottom, right, top, left
  m.Record(wmf::kExcludeClipRect, {5, 5, 2, 2});
  Box(m, 0, 0, 10, 10);
  Target t(10, 10);
  t.Play(m.Bytes());
  // The clip leaves a 6 x 6 square, and the 3 x 3 corner at (2, 2) is cut out of it.
  EXPECT_EQ(t.count(kRed), 36 - 9);
  EXPECT_EQ(t.at(3, 3), kWhite);
}

TEST_F(MetafilePlayerTest, RegionsFillAndClip) {
  // A region of one scan (rows 2-5) with one span (columns 1-4).
  const std::initializer_list<int> region = {0, 6, 0, 0, 0, 1, 0, 1, 2, 4, 5, 2, 2, 5, 1, 4, 2};
  Metafile m;
  m.Record(wmf::kSetWindowExt, {10, 10});
  m.Record(wmf::kCreateBrushIndirect, {0, ColourLow(kRed), ColourHigh(kRed), 0});  // 0
  m.Record(wmf::kCreateRegion, region);                                            // 1
  // Names the region first and then the brush. Both are numbered in the same object table.
  m.Record(wmf::kFillRegion, {1, 0});
  Target t(10, 10);
  t.Play(m.Bytes());
  // The ends of rows and columns are exclusive, so 2-5 and 1-4 give three rows of three pixels.
  EXPECT_EQ(t.count(kRed), 3 * 3);
  EXPECT_EQ(t.count(kRed, QRect(1, 2, 3, 3)), 9);
}

TEST_F(MetafilePlayerTest, DibRecordsDrawTheirBitmap) {
  // DIBSTRETCHBLT of a 2 x 1 DIB (red, blue) over the whole window.
  std::vector<std::uint8_t> params;
  const std::uint32_t rop = platform::kRopSourceCopy;
  // Raster operation as low and high word, source height and width, source y and x, then target
  // height and width, and target y and x.
  for (int w : {int(rop & 0xFFFF), int(rop >> 16), 1, 2, 0, 0, 10, 10, 0, 0}) {
    wmfbuild::PutLe16(params, static_cast<unsigned>(w) & 0xFFFF);
  }
  // Width 2, height 1, one plane, 24 bits per pixel. The fields not listed are zero.
  const std::uint8_t header[40] = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
  params.insert(params.end(), header, header + 40);
  // Pixels are stored blue, green, red, so the first is red and the second blue. Two padding bytes
  // fill the row up to 8, a multiple of four.
  params.insert(params.end(), {0, 0, 255, 255, 0, 0, 0, 0});
  Metafile m;
  m.Record(wmf::kSetWindowExt, {10, 10});
  m.RecordBytes(wmf::kDibStretchBlt, params);
  // The same record with its bits cut short is skipped.
  std::vector<std::uint8_t> shortParams(params.begin(), params.end() - 4);
  // Leaves 5 of the 8 bytes that the row needs.
  shortParams.push_back(0);
  m.Record(wmf::kCreateBrushIndirect, {0, 0, 0, 0});
  m.RecordBytes(wmf::kDibStretchBlt, shortParams);
  Target t(10, 10);
  t.Play(m.Bytes());
  EXPECT_EQ(t.count(kRed, QRect(0, 0, 5, 10)), 50);
  EXPECT_EQ(t.count(kBlue, QRect(5, 0, 5, 10)), 50);
}

TEST_F(MetafilePlayerTest, TextRecordsUseTheirAdvances) {
  auto font = [](Metafile& m) {
    // Height -40, weight 400, "Tahoma".
    std::vector<std::uint8_t> p;
    // Negative values are stored as 16-bit two's complement, so -40 is written as 0xFFD8.
    for (int w : {-40, 0, 0, 0, 400}) wmfbuild::PutLe16(p, static_cast<unsigned>(w) & 0xFFFF);
    // Eight single-byte font fields, all zero, stand between the weight and the name, which ends
    // with a zero byte.
    p.insert(p.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    for (char c : std::string("Tahoma")) p.push_back(static_cast<std::uint8_t>(c));
    p.push_back(0);
    m.RecordBytes(wmf::kCreateFontIndirect, p);
    m.Record(wmf::kSelectObject, {0});
    m.Record(wmf::kSetBkMode, {1});
  };
  // EXTTEXTOUT "II" at (0, 0) with the second I 150 units to the right.
  Metafile spread;
  spread.Record(wmf::kSetWindowExt, {50, 200});
  font(spread);
  // y, x, character count and options, then the string with two characters to a word, low byte
  // first, and one advance for each character.
  spread.Record(wmf::kExtTextOut, {0, 0, 2, 0, 'I' | ('I' << 8), 150, 10});
  Target t(200, 50);
  t.Play(spread.Bytes());
  EXPECT_LT(t.count(kWhite, QRect(0, 0, 100, 50)), 100 * 50) << "the first glyph";
  // Window and target are both 200 x 50, so a unit is a pixel and the second letter starts near
  // column 150.
  EXPECT_LT(t.count(kWhite, QRect(140, 0, 60, 50)), 60 * 50) << "the second, 150 units on";
  EXPECT_EQ(t.count(kWhite, QRect(60, 0, 80, 50)), 80 * 50) << "nothing between them";

  // TEXTOUT: count, the string, y, x.
  Metafile plain;
  plain.Record(wmf::kSetWindowExt, {50, 200});
  font(plain);
  // Three characters take two words; the unused high byte of the second is padding.
  plain.Record(wmf::kTextOut, {3, 'a' | ('b' << 8), 'c', 5, 5});
  Target u(200, 50);
  u.Play(plain.Bytes());
  EXPECT_LT(u.count(kWhite), 200 * 50);
}

TEST_F(MetafilePlayerTest, HostileSizesStayCheap) {
  // A tiny window makes every logical unit huge on the device: fonts, pens
  // and thousands of saved states must still cost little.
  Metafile m;
  // One unit spans all 64 pixels of the target, so a size of 32767 comes to about two million
  // pixels.
  m.Record(wmf::kSetWindowExt, {1, 1});
  std::vector<std::uint8_t> p;
  for (int w : {-32767, 32767, 0, 0, 400}) wmfbuild::PutLe16(p, static_cast<unsigned>(w) & 0xFFFF);
  p.insert(p.end(), {0, 0, 0, 0, 0, 0, 0, 0, 'A', 0});
  m.RecordBytes(wmf::kCreateFontIndirect, p);
  m.Record(wmf::kSelectObject, {0});
  // A dashed pen of enormous width, used for the ellipse outlines and the diagonal lines below.
  m.Record(wmf::kCreatePenIndirect, {platform::kPenDash, 32767, 0, 0, 0});
  m.Record(wmf::kSelectObject, {1});
  // Repeated so that a cost growing with the size of the figures would add up and be noticed.
  for (int i = 0; i < 20; ++i) {
    m.Record(wmf::kTextOut, {8, 'W' | ('W' << 8), 'W' | ('W' << 8), 'W' | ('W' << 8),
                             'W' | ('W' << 8), -30000, -30000});
    m.Record(wmf::kEllipse, {32767, 32767, -32768, -32768});
    m.Record(wmf::kPolyline, {2, -32768, -32768, 32767, 32767});
  }
  // Far more than the 1024 saved states a context holds. The saves beyond that must not end
  // playback, which still has to reach the end record.
  for (int i = 0; i < 5000; ++i) m.Record(wmf::kSaveDc, {});
  Target t(64, 64);
  EXPECT_EQ(t.Play(m.Bytes()).end, PlaybackEnd::kEndRecord);
  EXPECT_LT(t.count(kWhite), 64 * 64) << "the huge figures still cover the target";
}

}  // namespace
