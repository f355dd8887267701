// The record table of the metafile player: what each kind of record does.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/byte_order.h"
#include "platform/graphics/dib_format.h"
#include "platform/graphics/metafile_playback.h"
#include "platform/graphics/metafile_records.h"
#include "platform/graphics/pixel_transfer.h"
#include "platform/graphics/text_encoding.h"

namespace platform::metafile {
namespace {

using byteorder::GetLE16;
using byteorder::GetLE32;

// A COLORREF is 0x00BBGGRR, and the mask clears the top byte, which Windows uses for palette
// flags: 0x020000FF becomes 0x0000FF, plain red.
COLORREF ColourAt(const Params& p, std::size_t i) { return p.u32(i) & 0xFFFFFF; }

// A packed DIB split into header-with-table and rows.
struct PackedDib {
  // Both spans are views into the record's bytes, so they must not outlive the metafile data.
  std::span<const std::uint8_t> info;
  std::span<const std::uint8_t> bits;
};

// The colour use has to be known before the split, because it decides how long the table is and so
// where the rows begin. A DIB whose header and table run past the data gives null.
std::optional<PackedDib> SplitDib(std::span<const std::uint8_t> dib, DibColourUse use) {
  const std::optional<DibLayout> layout = ParseDibLayout(dib);
  if (!layout) return std::nullopt;
  std::size_t tableBytes = layout->tableBytes;
  if (use == DibColourUse::kPaletteIndices) {
    // Palette indices take 2 bytes per entry instead of 4, so a table of 256 entries shrinks from
    // 1024 bytes to 512.
    tableBytes -= layout->colourEntries * 2;
  }
  const std::size_t infoBytes = layout->headerBytes + tableBytes;
  if (infoBytes > dib.size()) return std::nullopt;
  return PackedDib{dib.first(infoBytes), dib.subspan(infoBytes)};
}

// Decodes the tile at once, with the palette selected at this moment, so a palette selected later
// does not change the brush. A null image means failure, which DibPatternBrushRecord turns into a
// solid brush.
QImage PatternFromDib(std::span<const std::uint8_t> dib, DibColourUse use,
                      const DeviceContext& dc) {
  const std::optional<PackedDib> parts = SplitDib(dib, use);
  if (!parts) return QImage();
  const std::optional<DibLayout> layout = ParseDibLayout(parts->info);
  if (!layout) return QImage();
  // Brush patterns are small tiles; bigger ones are cut to their corner.
  const int w = std::min(layout->width, 256);
  const int h = std::min(layout->height, 256);
  std::vector<QRgb> palette;
  if (const Palette* p = dc.selectedPalette()) {
    for (const PaletteEntry& e : p->entries()) palette.push_back(qRgb(e.red, e.green, e.blue));
  }
  const std::vector<QRgb> colours = DibColourTable(*layout, parts->info, use, palette);
  return DecodeDibSection(*layout, colours, parts->bits, QRect(0, 0, w, h), QSize(w, h));
}

// An old-style device bitmap in a record: width, height, bytes per row,
// planes, bits per pixel, a reserved pointer, then the rows top first.
QImage DecodeOldBitmap(std::span<const std::uint8_t> bytes, COLORREF ink, COLORREF paper) {
  if (bytes.size() < 14) return QImage();
  // The sizes are signed 16-bit values, so a stored 0x8000 or more reads as negative and is
  // refused below.
  const int width = static_cast<std::int16_t>(GetLE16(bytes.data() + 2));
  const int height = static_cast<std::int16_t>(GetLE16(bytes.data() + 4));
  const int rowBytes = static_cast<std::int16_t>(GetLE16(bytes.data() + 6));
  const int planes = bytes[8];
  const int bitsPerPixel = bytes[9];
  if (width <= 0 || height <= 0 || planes != 1 || rowBytes <= 0) return QImage();
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return QImage();
  // A row must hold all its pixels: 9 pixels at 1 bit need 9 bits, so 1 byte per row is refused
  // and 2 are accepted.
  if (static_cast<long long>(rowBytes) * 8 < static_cast<long long>(width) * bitsPerPixel)
    return QImage();
  const std::span<const std::uint8_t> rows = bytes.subspan(14);
  // Counts the complete rows present; with 4 bytes per row, 41 bytes hold 10 rows, so a height of
  // 11 is refused. The pixel loop relies on this check and the one before it to stay inside the
  // data.
  if (rows.size() / static_cast<std::size_t>(rowBytes) < static_cast<std::size_t>(height))
    return QImage();
  QImage out(width, height, QImage::Format_RGB32);
  if (out.isNull()) return QImage();
  // The names stand for bit values, not colours: in a 1-bit bitmap a clear bit takes the ink and a
  // set bit the paper. Deeper bitmaps ignore both.
  const QRgb black = qRgb(RedOf(ink), GreenOf(ink), BlueOf(ink));
  const QRgb white = qRgb(RedOf(paper), GreenOf(paper), BlueOf(paper));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* r = rows.data() + static_cast<std::size_t>(y) * rowBytes;
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (bitsPerPixel == 1) {
        // The leftmost pixel is the highest bit of its byte: x 10 reads byte 1 and shifts by 5.
        dst[x] = ((r[x >> 3] >> (7 - (x & 7))) & 1) ? white : black;
      } else {
        const int n = bitsPerPixel / 8;
        // Pixels are stored blue, green, red; at 32 bits the fourth byte is skipped.
        dst[x] = qRgb(r[n * x + 2], r[n * x + 1], r[n * x]);
      }
    }
  }
  return out;
}

// Reads the scan lines of a region record into a region.
std::optional<QRegion> DecodeRegion(const Params& p) {
  // nextInChain, objectType, objectCount (2 words), regionSize, scanCount,
  // maxScan, bounding box (4 words), then the scans.
  if (!p.has(11)) return std::nullopt;
  // Word 5 is the scan count. It is not trusted for length, since the loop checks the words left
  // before it reads a scan.
  const unsigned scans = p.u(5);
  std::size_t at = 11;
  QRegion region;
  for (unsigned s = 0; s < scans; ++s) {
    // A scan that is cut off ends the reading, but the rectangles gathered so far are kept.
    if (!p.has(at + 3)) break;
    const unsigned count = p.u(at);
    const int top = p.s(at + 1);
    const int bottom = p.s(at + 2);
    at += 3;
    if (!p.has(at + count + 1)) break;
    // The x values come in left and right pairs, so 10, 20, 30, 40 gives the spans 10 to 20 and 30
    // to 40. An unpaired last value is ignored.
    for (unsigned i = 0; i + 1 < count; i += 2) {
      const int left = p.s(at + i);
      const int right = p.s(at + i + 1);
      if (right > left && bottom > top) region += QRect(left, top, right - left, bottom - top);
    }
    // With the 3 words read above, a scan of 4 x values takes 8 words in all.
    at += count + 1;  // the x values and the repeated count
  }
  // When the scans yield no area, the bounding box in words 7 to 10 stands in. If that is empty
  // too, an empty region is returned rather than null, so the record still makes a region object.
  if (region.isEmpty()) {
    const int left = p.s(7), top = p.s(8), right = p.s(9), bottom = p.s(10);
    if (right > left && bottom > top)
      region = QRegion(QRect(left, top, right - left, bottom - top));
  }
  return region;
}

}  // namespace

// One row of the dispatch table. Play checks the word count before it calls the handler, so
// handlers read that many words unchecked. Rows with a count of 0 either need no parameters or
// test the length themselves.
struct Player::RecordType {
  std::uint16_t function;
  std::size_t words;
  // Marks records that take a slot in the object table, which must happen even when the record is
  // too short to use.
  bool makesObject;
  // A plain function pointer, so the lambdas in the table cannot capture anything and get the
  // player as an argument.
  void (*play)(Player& self, std::uint16_t function, const Params& p);
};

// The table has static storage, so the returned span stays valid. A new kind of record needs a row
// here with the highest word count its handler reads unchecked; without a row, Play skips it.
std::span<const Player::RecordType> Player::RecordTypes() {
  static constexpr RecordType kTypes[] = {
      // State of the context.
      {wmf::kSetBkColor, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetBackgroundColour(ColourAt(p, 0));
       }},
      {wmf::kSetTextColor, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetTextColour(ColourAt(p, 0));
       }},
      {wmf::kSetBkMode, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetBackgroundMode(p.u(0) == 1 ? BackgroundMode::kTransparent
                                                : BackgroundMode::kOpaque);
       }},
      {wmf::kSetMapMode, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         // A mode outside 1 to 8, the Windows mapping modes, is ignored and the present one stays.
         if (p.u(0) >= 1 && p.u(0) <= 8) self.dc_.SetMapMode(static_cast<MapMode>(p.u(0)));
       }},
      {wmf::kSetRop2, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetMixMode(static_cast<int>(p.u(0)));
       }},
      {wmf::kSetPolyFillMode, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetPolyFillMode(p.u(0) == 2 ? PolyFillMode::kWinding : PolyFillMode::kAlternate);
       }},
      {wmf::kSetStretchBltMode, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetStretchMode(static_cast<int>(p.u(0)));
       }},
      {wmf::kSetTextCharExtra, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetTextCharacterExtra(p.s(0));
       }},
      {wmf::kSetTextAlign, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetTextAlign(p.u(0));
       }},
      // Mapping.
      {wmf::kSetWindowOrg, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         // Records store the arguments of the drawing call last one first, so y is word 0 and x is
         // word 1. The shapes, clip rectangles and scale records below are read backwards for the
         // same reason.
         self.dc_.SetWindowOrg(p.s(1), p.s(0));
       }},
      {wmf::kSetWindowExt, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetWindowExt(p.s(1), p.s(0));
       }},
      {wmf::kSetViewportOrg, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetViewportOrg(p.s(1), p.s(0));
       }},
      {wmf::kSetViewportExt, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetViewportExt(p.s(1), p.s(0));
       }},
      {wmf::kOffsetWindowOrg, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.OffsetWindowOrg(p.s(1), p.s(0));
       }},
      {wmf::kOffsetViewportOrg, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.OffsetViewportOrg(p.s(1), p.s(0));
       }},
      {wmf::kScaleWindowExt, 4, false, [](Player& self, std::uint16_t, const Params& p) {
         // Passes the x numerator and denominator, then those of y: the words 2, 1, 4, 3 scale x
         // by 3/4 and y by 1/2.
         self.dc_.ScaleWindowExt(p.s(3), p.s(2), p.s(1), p.s(0));
       }},
      {wmf::kScaleViewportExt, 4, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.ScaleViewportExt(p.s(3), p.s(2), p.s(1), p.s(0));
       }},
      {wmf::kSaveDc, 0, false, [](Player& self, std::uint16_t, const Params&) {
         // Counts the saves made by the picture itself; a save that fails is not counted, or a
         // later restore could reach past them.
         if (self.dc_.Save() != 0) ++self.depth_;
       }},
      {wmf::kRestoreDc, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         // Records may only go back to states they saved themselves.
         const int level = p.s(0);
         // Levels are relative: -2 at depth 3 goes back two saves and leaves depth 1. Zero and
         // positive levels are ignored, as is one deeper than depth_, because it would undo the
         // state PlayMetafile saved for the caller.
         if (level < 0 && -level <= self.depth_ && self.dc_.Restore(level)) self.depth_ += level;
       }},
      // Lines and shapes.
      {wmf::kMoveTo, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.MoveTo(p.s(1), p.s(0));
       }},
      {wmf::kLineTo, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.LineTo(p.s(1), p.s(0));
       }},
      {wmf::kRectangle, 4, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.Rectangle(p.s(3), p.s(2), p.s(1), p.s(0));
       }},
      {wmf::kEllipse, 4, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.Ellipse(p.s(3), p.s(2), p.s(1), p.s(0));
       }},
      {wmf::kRoundRect, 6, false, [](Player& self, std::uint16_t, const Params& p) {
         // Words 1 and 0 are the width and height of the corner ellipse; the box comes before them
         // in the call.
         self.dc_.RoundRect(p.s(5), p.s(4), p.s(3), p.s(2), p.s(1), p.s(0));
       }},
      {wmf::kArc, 8, false, &Player::ArcRecord},
      {wmf::kPie, 8, false, &Player::ArcRecord},
      {wmf::kChord, 8, false, &Player::ArcRecord},
      {wmf::kSetPixel, 4, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.SetPixel(p.s(3), p.s(2), ColourAt(p, 0));
       }},
      {wmf::kPolygon, 1, false, &Player::PolyRecord},
      {wmf::kPolyline, 1, false, &Player::PolyRecord},
      {wmf::kPolyPolygon, 1, false, &Player::PolyPolygonRecord},
      // Clipping.
      {wmf::kIntersectClipRect, 4, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.IntersectClipRect(p.s(3), p.s(2), p.s(1), p.s(0));
       }},
      {wmf::kExcludeClipRect, 4, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.ExcludeClipRect(p.s(3), p.s(2), p.s(1), p.s(0));
       }},
      {wmf::kOffsetClipRegion, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.OffsetClipRegion(p.s(1), p.s(0));
       }},
      {wmf::kSelectClipRegion, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         self.SelectClip(self.RegionAt(p.u(0)));
       }},
      // Text.
      {wmf::kTextOut, 0, false, [](Player& self, std::uint16_t, const Params& p) {
         self.TextOutRecord(p);
       }},
      {wmf::kExtTextOut, 0, false, [](Player& self, std::uint16_t, const Params& p) {
         self.ExtTextOutRecord(p);
       }},
      // Objects.
      {wmf::kCreatePenIndirect, 5, true, [](Player& self, std::uint16_t, const Params& p) {
         LogicalPen pen;
         pen.style = static_cast<int>(p.u(0));
         pen.width = p.s(1);
         // The width is stored as a point of two words. Its y, word 2, is not used, so the colour
         // starts at word 3.
         pen.colour = ColourAt(p, 3);
         self.AddObject(pen);
       }},
      {wmf::kCreateBrushIndirect, 4, true, [](Player& self, std::uint16_t, const Params& p) {
         LogicalBrush brush;
         const unsigned style = p.u(0);
         brush.colour = ColourAt(p, 1);
         brush.hatch = static_cast<int>(p.u(3));
         // Styles other than 1 and 2 fall back to a solid brush in the record's colour.
         brush.style = style == 1   ? BrushStyle::kNull
                       : style == 2 ? BrushStyle::kHatched
                                    : BrushStyle::kSolid;
         self.AddObject(brush);
       }},
      {wmf::kDibCreatePatternBrush, 4, true, &Player::DibPatternBrushRecord},
      {wmf::kCreatePatternBrush, 0, true, [](Player& self, std::uint16_t, const Params& p) {
         LogicalBrush brush;
         brush.style = BrushStyle::kPattern;
         brush.pattern = DecodeOldBitmap(p.from(0), 0x000000, 0xFFFFFF);
         // A bitmap that cannot be decoded still makes a brush, so the objects created after it
         // keep their indices.
         if (brush.pattern.isNull()) brush.style = BrushStyle::kSolid;
         self.AddObject(brush);
       }},
      {wmf::kCreateFontIndirect, 9, true, &Player::FontRecord},
      {wmf::kCreatePalette, 2, true, [](Player& self, std::uint16_t, const Params& p) {
         // Word 1 is the stated count, but the words present limit it: 10 words with a stated 16
         // give (10 - 2) / 2 = 4 entries. The table's minimum of 2 words keeps the subtraction
         // from wrapping.
         const std::size_t count = std::min<std::size_t>(p.u(1), (p.words() - 2) / 2);
         std::vector<PaletteEntry> entries;
         const std::span<const std::uint8_t> e = p.from(2);
         for (std::size_t i = 0; i < count; ++i) {
           entries.push_back(PaletteEntry{e[4 * i], e[4 * i + 1], e[4 * i + 2], 0});
         }
         self.AddObject(PaletteObject{Palette::Create(entries)});
       }},
      {wmf::kCreateRegion, 0, true, [](Player& self, std::uint16_t, const Params& p) {
         if (std::optional<QRegion> region = DecodeRegion(p)) {
           self.AddObject(RegionObject{*region});
         } else {
           self.AddObject(OtherObject{});
         }
       }},
      {wmf::kSelectObject, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         self.SelectObject(p.u(0));
       }},
      {wmf::kDeleteObject, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         self.DeleteObject(p.u(0));
       }},
      {wmf::kSelectPalette, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         // An index that holds nothing, another kind of object or a null palette leaves the
         // present palette selected.
         if (Object* object = self.ObjectAt(p.u(0))) {
           if (auto* palette = std::get_if<PaletteObject>(object); palette && palette->palette) {
             self.dc_.SelectPalette(palette->palette.get(), false);
           }
         }
       }},
      {wmf::kRealizePalette, 0, false, [](Player& self, std::uint16_t, const Params&) {
         self.dc_.RealizePalette();
       }},
      // Regions.
      {wmf::kFillRegion, 2, false, [](Player& self, std::uint16_t, const Params& p) {
         QRegion* region = self.RegionAt(p.u(0));
         Object* brush = self.ObjectAt(p.u(1));
         // The kind is tested first because std::get throws when the variant holds something other
         // than a brush.
         if (region && brush && std::holds_alternative<LogicalBrush>(*brush)) {
           self.dc_.FillRegion(*region, std::get<LogicalBrush>(*brush));
         }
       }},
      {wmf::kFrameRegion, 4, false, [](Player& self, std::uint16_t, const Params& p) {
         QRegion* region = self.RegionAt(p.u(0));
         Object* brush = self.ObjectAt(p.u(1));
         if (region && brush && std::holds_alternative<LogicalBrush>(*brush)) {
           self.dc_.FrameRegion(*region, std::get<LogicalBrush>(*brush), p.s(3), p.s(2));
         }
       }},
      {wmf::kPaintRegion, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         // Unlike a fill record, this one names no brush and uses the one selected in the context.
         if (QRegion* region = self.RegionAt(p.u(0))) self.dc_.FillRegion(*region, self.dc_.brush());
       }},
      {wmf::kInvertRegion, 1, false, [](Player& self, std::uint16_t, const Params& p) {
         if (QRegion* region = self.RegionAt(p.u(0))) self.dc_.InvertRegion(*region);
       }},
      // Blits.
      {wmf::kPatBlt, 6, false, [](Player& self, std::uint16_t, const Params& p) {
         self.dc_.PatternBlit(p.s(5), p.s(4), p.s(3), p.s(2), p.u32(0));
       }},
      {wmf::kDibBitBlt, 0, false, [](Player& self, std::uint16_t function, const Params& p) {
         self.DibRecord(function, p);
       }},
      {wmf::kDibStretchBlt, 0, false, [](Player& self, std::uint16_t function, const Params& p) {
         self.DibRecord(function, p);
       }},
      {wmf::kStretchDib, 0, false, [](Player& self, std::uint16_t function, const Params& p) {
         self.DibRecord(function, p);
       }},
      {wmf::kSetDibToDev, 0, false, [](Player& self, std::uint16_t function, const Params& p) {
         self.DibRecord(function, p);
       }},
      {wmf::kBitBlt, 0, false, [](Player& self, std::uint16_t function, const Params& p) {
         self.OldBitmapRecord(function, p);
       }},
      {wmf::kStretchBlt, 0, false, [](Player& self, std::uint16_t function, const Params& p) {
         self.OldBitmapRecord(function, p);
       }},
  };
  return kTypes;
}

// Looks the function number up in the table and runs its handler, once the parameters are known to
// be long enough.
void Player::Play(std::uint16_t function, const Params& p) {
  const auto types = RecordTypes();
  const auto type = std::find_if(types.begin(), types.end(), [function](const RecordType& t) {
    return t.function == function;
  });
  // Escapes, palette animation, flood fills, mapper flags, layout and anything
  // unknown: skipped by their size.
  if (type == types.end()) return;
  if (!p.has(type->words)) {
    // Later records name objects by their table index. If a damaged pen at index 0 took no slot,
    // the brush after it would move from 1 to 0 and every following selection would be off.
    if (type->makesObject) AddObject(OtherObject{});
    return;
  }
  type->play(*this, function, p);
}

// Arc, pie and chord share one layout: words 7 to 4 are the box, words 3 and 2 the start point,
// and words 1 and 0 the end point.
void Player::ArcRecord(Player& self, std::uint16_t function, const Params& p) {
  const int l = p.s(7), t = p.s(6), r = p.s(5), b = p.s(4);
  const int xs = p.s(3), ys = p.s(2), xe = p.s(1), ye = p.s(0);
  if (function == wmf::kArc) self.dc_.Arc(l, t, r, b, xs, ys, xe, ye);
  if (function == wmf::kPie) self.dc_.Pie(l, t, r, b, xs, ys, xe, ye);
  if (function == wmf::kChord) self.dc_.Chord(l, t, r, b, xs, ys, xe, ye);
}

void Player::PolyRecord(Player& self, std::uint16_t function, const Params& p) {
  // The stated count is cut to the points that are there: 10 points in 9 words become (9 - 1) / 2
  // = 4.
  const std::size_t n = std::min<std::size_t>(p.u(0), (p.words() - 1) / 2);
  const std::vector<QPoint> points = self.Points(p, 1, n);
  if (function == wmf::kPolygon) {
    self.dc_.Polygon(points);
  } else {
    self.dc_.Polyline(points);
  }
}

// The number of polygons comes first, then a point count for each, then all the points in one run.
// Two polygons of 3 and 4 points have their points at words 3 and 9 and need 17 words.
void Player::PolyPolygonRecord(Player& self, std::uint16_t, const Params& p) {
  const std::size_t polygons = p.u(0);
  if (!p.has(1 + polygons)) return;
  std::vector<std::vector<QPoint>> all;
  all.reserve(polygons);
  std::size_t at = 1 + polygons;
  for (std::size_t i = 0; i < polygons; ++i) {
    const std::size_t n = p.u(1 + i);
    // A polygon that runs past the record ends the list; the complete ones before it are still
    // drawn.
    if (!p.has(at + 2 * n)) break;
    all.push_back(self.Points(p, at, n));
    at += 2 * n;
  }
  self.dc_.PolyPolygon(all);
}

void Player::DibPatternBrushRecord(Player& self, std::uint16_t, const Params& p) {
  LogicalBrush brush;
  brush.style = BrushStyle::kPattern;
  // Writers put a DIB here for every style; a device bitmap is told apart by
  // its first word, which a DIB header has as its size.
  const bool dib = p.u32(2) >= kDibHeaderBytes;
  // Word 0 is the brush style and word 1 the colour use. Style 3 is read as holding colours even
  // when word 1 says indices.
  const auto use =
      p.u(0) != 3 && p.u(1) == 1 ? DibColourUse::kPaletteIndices : DibColourUse::kColours;
  brush.pattern = dib ? PatternFromDib(p.from(2), use, self.dc_)
                      : DecodeOldBitmap(p.from(2), 0x000000, 0xFFFFFF);
  if (brush.pattern.isNull()) brush.style = BrushStyle::kSolid;
  self.AddObject(brush);
}

void Player::FontRecord(Player& self, std::uint16_t, const Params& p) {
  LogicalFont font;
  font.height = p.s(0);
  font.width = p.s(1);
  font.escapement = p.s(2);
  font.orientation = p.s(3);
  font.weight = p.s(4);
  // The table asks for 9 words, which are the 5 above and these 8 single bytes. The face name may
  // therefore be missing, which leaves it empty.
  const std::span<const std::uint8_t> b = p.from(5);
  font.italic = b[0];
  font.underline = b[1];
  font.strikeOut = b[2];
  font.charSet = b[3];
  font.outPrecision = b[4];
  font.clipPrecision = b[5];
  font.quality = b[6];
  font.pitchAndFamily = b[7];
  const std::span<const std::uint8_t> face = b.subspan(8);
  std::string name;
  // The name ends at a zero byte, after 32 bytes or where the record ends, so it need not be
  // terminated.
  for (std::size_t i = 0; i < face.size() && i < 32 && face[i] != 0; ++i) {
    name.push_back(static_cast<char>(face[i]));
  }
  font.faceName = DecodeCharsetBytes(name, kAnsiCharset).toStdString();
  self.AddObject(font);
}

// The string sits between its count and the position, padded to whole words. A count of 5 takes 3
// words, which puts y at word 4 and x at word 5.
void Player::TextOutRecord(const Params& p) {
  if (!p.has(1)) return;
  const std::size_t count = p.u(0);
  const std::size_t stringWords = (count + 1) / 2;
  if (!p.has(1 + stringWords + 2)) return;
  // Taking exactly count bytes leaves out the padding byte of an odd length.
  const std::span<const std::uint8_t> s = p.from(1).first(count);
  const int y = p.s(1 + stringWords);
  const int x = p.s(2 + stringWords);
  DrawText(x, y, 0, nullptr, std::string_view(reinterpret_cast<const char*>(s.data()), s.size()),
           {});
}

void Player::ExtTextOutRecord(const Params& p) {
  if (!p.has(4)) return;
  const int y = p.s(0);
  const int x = p.s(1);
  const std::size_t count = p.u(2);
  const unsigned options = p.u(3);
  std::size_t at = 4;
  QRect rect;
  // The rectangle is stored only when one of these options is set; without it the string starts at
  // word 4 instead of 8.
  const bool hasRect = (options & (kTextOptionOpaque | kTextOptionClipped)) != 0;
  if (hasRect) {
    if (!p.has(8)) return;
    // QRect's corner constructor includes the second point, hence the - 1: a left of 10 and a
    // right of 20 give a width of 10.
    rect = QRect(QPoint(p.s(4), p.s(5)), QPoint(p.s(6) - 1, p.s(7) - 1));
    at = 8;
  }
  const std::size_t stringWords = (count + 1) / 2;
  std::string_view text;
  if (p.has(at + stringWords)) {
    const std::span<const std::uint8_t> s = p.from(at).first(count);
    text = std::string_view(reinterpret_cast<const char*>(s.data()), s.size());
  } else if (count != 0) {
    return;
  }
  std::vector<std::int16_t> dx;
  // Advances are optional and taken all or none; a partial list is dropped and the text is drawn
  // without them.
  if (p.has(at + stringWords + count)) {
    for (std::size_t i = 0; i < count; ++i) {
      dx.push_back(static_cast<std::int16_t>(p.s(at + stringWords + i)));
    }
  }
  DrawText(x, y, options, hasRect ? &rect : nullptr, text, dx);
}

void Player::DrawText(int x, int y, unsigned options, const QRect* rect, std::string_view bytes,
                      std::span<const std::int16_t> dx) {
  // The symbol face keeps its own encoding whatever character set it is asked for with.
  const LogicalFont& font = dc_.fontDescription();
  // Compared without regard to case, so "SYMBOL" matches as well.
  const bool symbolFace =
      QString::fromStdString(font.faceName).compare(QLatin1String("Symbol"), Qt::CaseInsensitive) ==
      0;
  const std::uint8_t charSet = symbolFace ? kSymbolCharset : font.charSet;
  const QString text = DecodeCharsetBytes(bytes, charSet);
  // Advances are given per byte; a character of a double-byte set takes the
  // advances of both its bytes.
  std::vector<int> advances;
  if (!dx.empty()) {
    if (!IsMultiByteCharset(charSet)) {
      advances.assign(dx.begin(), dx.end());
    } else {
      std::size_t b = 0;
      // Walks code points rather than UTF-16 units, so a surrogate pair counts as one character.
      // With advances 5, 6, 7, an ASCII letter followed by a kanji gets 5 and 13.
      for (const uint cp : text.toUcs4()) {
        // ASCII and half-width katakana take one byte, the rest two.
        const std::size_t n = cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F) ? 1 : 2;
        int sum = 0;
        // Stops at the end of the list, so characters beyond the last advance get 0.
        for (std::size_t k = 0; k < n && b < dx.size(); ++k, ++b) sum += dx[b];
        advances.push_back(sum);
      }
    }
  }
  const std::string utf8 = text.toStdString();
  dc_.ExtTextOut(x, y, options, rect, utf8, advances);
}

void Player::DibRecord(std::uint16_t function, const Params& p) {
  // Records without a bitmap (a size of exactly their fixed words) are pattern
  // blits; the others carry a packed DIB after their fixed words.
  std::uint32_t rop = kRopSourceCopy;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0, x = 0, y = 0, w = 0, h = 0;
  std::size_t dibAt = 0;
  DibColourUse use = DibColourUse::kColours;
  switch (function) {
    case wmf::kDibBitBlt:
      // Without a bitmap there is an unused word at 4, so height, width, y and x move from words 4
      // to 7 to words 5 to 8.
      if (p.words() == 9) {
        if (p.has(9)) dc_.PatternBlit(p.s(8), p.s(7), p.s(6), p.s(5), p.u32(0));
        return;
      }
      if (!p.has(8)) return;
      rop = p.u32(0);
      srcY = p.s(2);
      srcX = p.s(3);
      // This record has one size for source and destination, so nothing is stretched beyond what
      // the mapping does.
      h = srcH = p.s(4);
      w = srcW = p.s(5);
      y = p.s(6);
      x = p.s(7);
      dibAt = 8;
      break;
    case wmf::kDibStretchBlt:
      // The unused word is at 6 here, which moves the destination to words 7 to 10.
      if (p.words() == 11) {
        dc_.PatternBlit(p.s(10), p.s(9), p.s(8), p.s(7), p.u32(0));
        return;
      }
      if (!p.has(10)) return;
      rop = p.u32(0);
      srcH = p.s(2);
      srcW = p.s(3);
      srcY = p.s(4);
      srcX = p.s(5);
      h = p.s(6);
      w = p.s(7);
      y = p.s(8);
      x = p.s(9);
      dibAt = 10;
      break;
    case wmf::kStretchDib:
      if (!p.has(11)) return;
      rop = p.u32(0);
      // The colour use in word 2 pushes the source and destination fields one word further than in
      // the record above.
      use = p.u(2) == 1 ? DibColourUse::kPaletteIndices : DibColourUse::kColours;
      srcH = p.s(3);
      srcW = p.s(4);
      srcY = p.s(5);
      srcX = p.s(6);
      h = p.s(7);
      w = p.s(8);
      y = p.s(9);
      x = p.s(10);
      dibAt = 11;
      break;
    case wmf::kSetDibToDev:
      // No raster operation is stored in this record, so the source copy set at the top stays in
      // force.
      if (!p.has(9)) return;
      use = p.u(0) == 1 ? DibColourUse::kPaletteIndices : DibColourUse::kColours;
      srcY = p.s(3);
      srcX = p.s(4);
      h = srcH = p.s(5);
      w = srcW = p.s(6);
      y = p.s(7);
      x = p.s(8);
      dibAt = 9;
      break;
    default: return;
  }
  // The rows start where the colour table ends, so use must already be set by the switch. A DIB
  // that cannot be split draws nothing.
  const std::optional<PackedDib> dib = SplitDib(p.from(dibAt), use);
  if (!dib) return;
  DrawDibBits(dc_, x, y, w, h, srcX, srcY, srcW, srcH, dib->bits, dib->info, use, rop);
}

void Player::OldBitmapRecord(std::uint16_t function, const Params& p) {
  const bool stretch = function == wmf::kStretchBlt;
  // The stretching form carries a source height and width of its own at words 4 and 5, which moves
  // the destination from word 4 to word 6.
  const std::size_t fixedWords = stretch ? 10 : 8;
  if (!p.has(fixedWords)) return;
  const std::uint32_t rop = p.u32(0);
  const int srcY = p.s(2);
  const int srcX = p.s(3);
  std::size_t at = 4;
  int srcH = 0, srcW = 0;
  if (stretch) {
    srcH = p.s(4);
    srcW = p.s(5);
    at = 6;
  }
  const int h = p.s(at);
  const int w = p.s(at + 1);
  const int y = p.s(at + 2);
  const int x = p.s(at + 3);
  if (!stretch) {
    srcW = w;
    srcH = h;
  }
  if (p.words() == fixedWords) {
    dc_.PatternBlit(x, y, w, h, rop);
    return;
  }
  // A 1-bit bitmap takes the text and background colours in force when the record is played,
  // whereas pattern brushes use fixed black and white.
  const QImage bitmap =
      DecodeOldBitmap(p.from(fixedWords), dc_.textColour(), dc_.backgroundColour());
  if (bitmap.isNull()) return;
  const QImage part = bitmap.copy(srcX, srcY, std::abs(srcW), std::abs(srcH));
  // Both corners are mapped instead of scaling the size, so the origin, the scale and a flipped
  // axis are all taken in. Under a flipped axis the rectangle has a negative width or height.
  const QRectF target(
      dc_.LogicalToDevice(QPointF(x, y)),
      dc_.LogicalToDevice(QPointF(static_cast<double>(x) + w, static_cast<double>(y) + h)));
  dc_.PutImage(target, part, rop, dc_.stretchMode() == kStretchHalftone);
}

// The window the first records set, before anything is drawn.
}  // namespace platform::metafile
