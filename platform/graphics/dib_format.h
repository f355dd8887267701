// Reading and writing device-independent bitmap bits: a header with its colour
// table (the first bytes of a packed DIB) describes rows that are stored bottom
// row first (or top first for a negative height), each padded to 4 bytes. Every
// size is checked against the bytes that are there before a pixel is read.
#pragma once

#include <QImage>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

inline constexpr std::size_t kDibHeaderBytes = 40;
inline constexpr std::uint32_t kDibRgb = 0;
inline constexpr std::uint32_t kDibBitFields = 3;

// How colour-table entries are read: as colours, or as 16-bit indices into the
// palette selected into the context.
enum class DibColourUse { kColours = 0, kPaletteIndices = 1 };

struct DibLayout {
  int width = 0;
  int height = 0;  // absolute
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kDibRgb;
  std::uint32_t sizeImage = 0;
  std::uint32_t coloursUsed = 0;
  std::uint32_t headerBytes = 0;
  std::size_t colourEntries = 0;  // entries of the table that follows the header
  std::size_t tableBytes = 0;     // bytes of the table (and bit-field masks)
  std::size_t stride = 0;
  std::size_t imageBytes = 0;          // stride x height
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue for bit fields
};

// Reads the header at the start of `info` (at least 40 bytes, biSize at least
// 40): positive sizes, one plane, bit count 1, 4, 8, 16, 24 or 32, BI_RGB (or
// bit fields for 16 and 32 bits), a colour table that fits in `info` (bit-field
// masks come after the header). Null when any check fails.
std::optional<DibLayout> ParseDibLayout(std::span<const std::uint8_t> info);

// The colour table as colours. With kPaletteIndices each entry indexes
// `palette` (an index past its end takes entry 0).
std::vector<QRgb> DibColourTable(const DibLayout& layout, std::span<const std::uint8_t> info,
                                 DibColourUse use, std::span<const QRgb> palette);

// The whole bitmap decoded into `out`, an RGB32 image of the bitmap's size.
// False when the bits are shorter than the layout needs or `out` does not fit.
bool DecodeDibInto(const DibLayout& layout, std::span<const QRgb> colours,
                   std::span<const std::uint8_t> bits, QImage& out);

// The `source` rectangle of the bitmap (top-left origin, clipped to the
// bitmap) as RGB32, taking the nearest pixel when `outputSize` differs from
// the rectangle's size. Null when the bits are shorter than the layout needs.
QImage DecodeDibSection(const DibLayout& layout, std::span<const QRgb> colours,
                        std::span<const std::uint8_t> bits, const QRect& source,
                        const QSize& outputSize);

// Writes `lines` rows of `image` (RGB32) starting `startScan` rows above the
// bottom as `bitCount` bits per pixel in `bits` (bottom-up, padded rows);
// pixels of 8 bits or fewer are written as the index of the closest colour of
// `colours`. Returns the rows written.
int EncodeDibRows(const QImage& image, int bitCount, std::span<const QRgb> colours, int startScan,
                  int lines, std::span<std::uint8_t> bits);

// Bytes of one stored row: ((width x bitCount + 31) / 32) x 4; 0 when it cannot be represented.
std::size_t DibStrideBytes(long long width, int bitCount);

}  // namespace platform
