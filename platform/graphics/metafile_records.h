// The function numbers of metafile records.
#pragma once

#include <cstdint>

namespace platform::wmf {

// Constants for telling metafile records apart: a record starts with a 32-bit size in words, then
// one of these 16-bit numbers, then its parameters. The high byte is the nominal count of
// parameter words, so 0x0213 has two, but records with variable data or packed structures differ,
// so the step to the next record must come from the size field. Being constexpr, the values can
// serve as case labels, where a duplicate would not compile.
inline constexpr std::uint16_t kEof = 0x0000;
inline constexpr std::uint16_t kRealizePalette = 0x0035;
inline constexpr std::uint16_t kSetPalEntries = 0x0037;
inline constexpr std::uint16_t kSetBkMode = 0x0102;
inline constexpr std::uint16_t kSetMapMode = 0x0103;
inline constexpr std::uint16_t kSetRop2 = 0x0104;
inline constexpr std::uint16_t kSetRelAbs = 0x0105;
inline constexpr std::uint16_t kSetPolyFillMode = 0x0106;
inline constexpr std::uint16_t kSetStretchBltMode = 0x0107;
inline constexpr std::uint16_t kSetTextCharExtra = 0x0108;
// A negative parameter counts back from the newest save, so -1 undoes the latest kSaveDc.
inline constexpr std::uint16_t kRestoreDc = 0x0127;
inline constexpr std::uint16_t kInvertRegion = 0x012A;
inline constexpr std::uint16_t kPaintRegion = 0x012B;
inline constexpr std::uint16_t kSelectClipRegion = 0x012C;
// The parameter is an object table index, not a handle. Create records fill the lowest free slot:
// with slots 0 and 1 taken, deleting 0 makes the next object 0 again. A create record that leaves
// its slot empty would shift later indices.
inline constexpr std::uint16_t kSelectObject = 0x012D;
inline constexpr std::uint16_t kSetTextAlign = 0x012E;
inline constexpr std::uint16_t kResizePalette = 0x0139;
inline constexpr std::uint16_t kDibCreatePatternBrush = 0x0142;
inline constexpr std::uint16_t kSetLayout = 0x0149;
inline constexpr std::uint16_t kDeleteObject = 0x01F0;
inline constexpr std::uint16_t kCreatePatternBrush = 0x01F9;
inline constexpr std::uint16_t kSetBkColor = 0x0201;
inline constexpr std::uint16_t kSetTextColor = 0x0209;
inline constexpr std::uint16_t kSetTextJustification = 0x020A;
inline constexpr std::uint16_t kSetWindowOrg = 0x020B;
inline constexpr std::uint16_t kSetWindowExt = 0x020C;
inline constexpr std::uint16_t kSetViewportOrg = 0x020D;
inline constexpr std::uint16_t kSetViewportExt = 0x020E;
inline constexpr std::uint16_t kOffsetWindowOrg = 0x020F;
inline constexpr std::uint16_t kOffsetViewportOrg = 0x0211;
// Coordinates are stored in reverse of the call's argument order, so y comes before x.
inline constexpr std::uint16_t kLineTo = 0x0213;
inline constexpr std::uint16_t kMoveTo = 0x0214;
inline constexpr std::uint16_t kOffsetClipRegion = 0x0220;
inline constexpr std::uint16_t kFillRegion = 0x0228;
inline constexpr std::uint16_t kSetMapperFlags = 0x0231;
inline constexpr std::uint16_t kSelectPalette = 0x0234;
inline constexpr std::uint16_t kCreatePenIndirect = 0x02FA;
inline constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
inline constexpr std::uint16_t kCreateBrushIndirect = 0x02FC;
inline constexpr std::uint16_t kPolygon = 0x0324;
inline constexpr std::uint16_t kPolyline = 0x0325;
inline constexpr std::uint16_t kScaleWindowExt = 0x0410;
inline constexpr std::uint16_t kScaleViewportExt = 0x0412;
inline constexpr std::uint16_t kExcludeClipRect = 0x0415;
inline constexpr std::uint16_t kIntersectClipRect = 0x0416;
inline constexpr std::uint16_t kEllipse = 0x0418;
inline constexpr std::uint16_t kFloodFill = 0x0419;
inline constexpr std::uint16_t kRectangle = 0x041B;
inline constexpr std::uint16_t kSetPixel = 0x041F;
inline constexpr std::uint16_t kFrameRegion = 0x0429;
inline constexpr std::uint16_t kAnimatePalette = 0x0436;
// The string is padded to whole words and y and x follow it: 5 characters take 3 words, after the
// count word.
inline constexpr std::uint16_t kTextOut = 0x0521;
// The polygon count and each polygon's point count precede all points.
inline constexpr std::uint16_t kPolyPolygon = 0x0538;
inline constexpr std::uint16_t kExtFloodFill = 0x0548;
inline constexpr std::uint16_t kRoundRect = 0x061C;
inline constexpr std::uint16_t kPatBlt = 0x061D;
inline constexpr std::uint16_t kEscape = 0x0626;
inline constexpr std::uint16_t kCreateRegion = 0x06FF;
inline constexpr std::uint16_t kArc = 0x0817;
inline constexpr std::uint16_t kPie = 0x081A;
inline constexpr std::uint16_t kChord = 0x0830;
inline constexpr std::uint16_t kBitBlt = 0x0922;
// Without a source bitmap the size equals the high byte plus 3, here 9 + 3 = 12 words.
inline constexpr std::uint16_t kDibBitBlt = 0x0940;
inline constexpr std::uint16_t kExtTextOut = 0x0A32;
inline constexpr std::uint16_t kStretchBlt = 0x0B23;
inline constexpr std::uint16_t kDibStretchBlt = 0x0B41;
inline constexpr std::uint16_t kSetDibToDev = 0x0D33;
inline constexpr std::uint16_t kStretchDib = 0x0F43;
// This and kSaveDc break the ascending order, so the list is not sorted for searching.
inline constexpr std::uint16_t kCreatePalette = 0x00F7;
inline constexpr std::uint16_t kSaveDc = 0x001E;

}  // namespace platform::wmf
