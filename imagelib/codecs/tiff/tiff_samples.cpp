#include "imagelib/codecs/tiff/tiff_samples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "imagelib/codecs/tiff/tiff_stream.h"
#include "platform/memory_block.h"

namespace {

struct Layout {
  std::uint16_t bits = 1;
  std::uint16_t samples = 1;
  std::uint16_t format = SAMPLEFORMAT_UINT;
  std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  std::uint16_t inkSet = INKSET_CMYK;
  // Colour samples before the extra ones (1 grey, 3 RGB, 4 CMYK).
  int colours = 1;
  // The first extra sample is alpha: premultiplied or not.
  bool alpha = false;
  bool associatedAlpha = false;
};

Layout LayoutOf(TIFF* tif) {
  Layout l;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &l.inkSet);
  if (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric) != 1) {
    l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  }
  l.colours = l.photometric == PHOTOMETRIC_RGB ? 3 : l.photometric == PHOTOMETRIC_SEPARATED ? 4 : 1;
  std::uint16_t extraCount = 0;
  std::uint16_t* extra = nullptr;
  if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) == 1 && extraCount > 0 &&
      l.samples > l.colours) {
    l.alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
    l.associatedAlpha = extra[0] == EXTRASAMPLE_ASSOCALPHA;
  }
  return l;
}

// What the RGBA interface renders of these layouts: integer samples of 1 to
// 16 bits (CMYK only of 8).
bool RgbaInterfaceTakes(const Layout& l) {
  if (l.format != SAMPLEFORMAT_UINT && l.format != SAMPLEFORMAT_VOID) return false;
  if (l.photometric == PHOTOMETRIC_SEPARATED) return l.bits == 8;
  return l.bits == 1 || l.bits == 2 || l.bits == 4 || l.bits == 8 || l.bits == 16;
}

bool SampleReaderTakes(const Layout& l) {
  const bool colours = l.photometric == PHOTOMETRIC_MINISBLACK ||
                       l.photometric == PHOTOMETRIC_MINISWHITE ||
                       l.photometric == PHOTOMETRIC_RGB ||
                       (l.photometric == PHOTOMETRIC_SEPARATED && l.inkSet == INKSET_CMYK);
  const bool samples = ((l.format == SAMPLEFORMAT_UINT || l.format == SAMPLEFORMAT_VOID) &&
                        l.bits >= 1 && l.bits <= 32) ||
                       (l.format == SAMPLEFORMAT_IEEEFP && (l.bits == 32 || l.bits == 64));
  return colours && samples && l.samples >= l.colours && l.planar == PLANARCONFIG_CONTIG;
}

// Sample `index` of a row of packed samples, scaled to 0..1.
class SampleRow {
 public:
  explicit SampleRow(const Layout& l)
      : bits_(l.bits),
        floating_(l.format == SAMPLEFORMAT_IEEEFP),
        max_(std::ldexp(1.0, l.bits) - 1.0) {}
  [[nodiscard]] double At(const std::uint8_t* row, std::size_t index) const {
    if (floating_) {
      double v = 0;
      if (bits_ == 32) {
        float f = 0;
        std::memcpy(&f, row + index * 4, 4);
        v = f;
      } else {
        std::memcpy(&v, row + index * 8, 8);
      }
      // Outside 0..1 (and not a number) is as dark or as bright as can be.
      return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
    }
    // libtiff has put samples of 16, 24 and 32 bits in the machine's byte order;
    // other depths are packed most significant bit first.
    if (bits_ == 16) {
      std::uint16_t s = 0;
      std::memcpy(&s, row + index * 2, 2);
      return s / max_;
    }
    if (bits_ == 32) {
      std::uint32_t s = 0;
      std::memcpy(&s, row + index * 4, 4);
      return s / max_;
    }
    if (bits_ == 24) {
      // Also in the machine's order.
      const std::uint8_t* p = row + index * 3;
      const std::uint32_t s = std::endian::native == std::endian::little
                                  ? p[0] | (p[1] << 8) | (p[2] << 16)
                                  : (p[0] << 16) | (p[1] << 8) | p[2];
      return s / max_;
    }
    std::uint64_t bit = index * bits_;
    std::uint32_t s = 0;
    for (int i = 0; i < bits_; ++i, ++bit) {
      s = (s << 1) | ((row[bit >> 3] >> (7 - (bit & 7))) & 1u);
    }
    return s / max_;
  }

 private:
  int bits_;
  bool floating_;
  double max_;
};

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(v * 255.0)); }

// `count` pixels of a decoded row (`row` packed) into 3-byte pixels.
void ConvertPixels(const Layout& l, const SampleRow& samples, const std::uint8_t* row,
                   std::size_t first, std::size_t count, std::uint8_t* out) {
  for (std::size_t x = first; x < first + count; ++x, out += 3) {
    const std::size_t at = x * l.samples;
    double c[3] = {0, 0, 0};
    if (l.colours == 1) {
      double grey = samples.At(row, at);
      if (l.photometric == PHOTOMETRIC_MINISWHITE) grey = 1.0 - grey;
      c[0] = c[1] = c[2] = grey;
    } else if (l.colours == 3) {
      for (int i = 0; i < 3; ++i) c[i] = samples.At(row, at + i);
    } else {
      const double k = 1.0 - samples.At(row, at + 3);
      for (int i = 0; i < 3; ++i) c[i] = (1.0 - samples.At(row, at + i)) * k;
    }
    // Unassociated alpha shows as over black, as the RGBA interface leaves
    // it; premultiplied colours already are.
    if (l.alpha && !l.associatedAlpha) {
      const double a = samples.At(row, at + static_cast<std::size_t>(l.colours));
      for (double& v : c) v *= a;
    }
    out[0] = Byte(c[0]);
    out[1] = Byte(c[1]);
    out[2] = Byte(c[2]);
  }
}

const char* ColoursName(const Layout& l) {
  switch (l.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK: return "grey";
    case PHOTOMETRIC_RGB: return "RGB";
    case PHOTOMETRIC_PALETTE: return "palette";
    case PHOTOMETRIC_MASK: return "mask";
    case PHOTOMETRIC_SEPARATED: return l.inkSet == INKSET_CMYK ? "CMYK" : "multi-ink";
    case PHOTOMETRIC_YCBCR: return "YCbCr";
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB:
    case PHOTOMETRIC_ITULAB: return "Lab";
    case PHOTOMETRIC_LOGL: return "LogL";
    case PHOTOMETRIC_LOGLUV: return "LogLuv";
    case PHOTOMETRIC_CFA: return "colour filter array (raw)";
    default: return "unknown-colour";
  }
}

const char* FormatName(std::uint16_t format) {
  switch (format) {
    case SAMPLEFORMAT_INT: return " signed";
    case SAMPLEFORMAT_IEEEFP: return " floating-point";
    case SAMPLEFORMAT_COMPLEXINT:
    case SAMPLEFORMAT_COMPLEXIEEEFP: return " complex";
    default: return "";
  }
}

// A strip's row or a tile as libtiff decodes it: an image block, so that
// it counts against the image memory budget and its limits as the picture
// does (a file may declare rows of gigabytes).
class SampleBuffer {
 public:
  explicit SampleBuffer(std::uint64_t bytes)
      : size_(static_cast<std::size_t>(bytes)),
        block_(bytes == size_ ? platform::BlockAlloc(size_) : nullptr),
        lock_(block_.get()) {}
  [[nodiscard]] bool ok() const { return static_cast<bool>(lock_); }
  [[nodiscard]] std::uint8_t* data() const { return lock_.as<std::uint8_t>(); }
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  platform::UniqueBlock block_;
  platform::BlockLockGuard lock_;
};

}  // namespace

bool ReadsTiffSamples(TIFF* tif) {
  const Layout l = LayoutOf(tif);
  return !RgbaInterfaceTakes(l) && SampleReaderTakes(l);
}

ImageError ReadTiffSamples(TIFF* tif, LibraryCall& call, std::uint32_t width, std::uint32_t height,
                           std::uint8_t* rgb) {
  const Layout l = LayoutOf(tif);
  const SampleRow samples(l);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  if (TIFFIsTiled(tif) == 0) {
    // Row by row: libtiff decodes a compressed strip as its rows are asked
    // for, so no strip is held whole.
    const SampleBuffer buffer(TIFFScanlineSize64(tif));
    if (!buffer.ok()) return kErrNoMemory;
    // A row must hold every sample the conversion reads.
    if (buffer.size() * 8 < static_cast<std::uint64_t>(width) * l.samples * l.bits) {
      return kErrInvalidTiff;
    }
    for (std::uint32_t y = 0; y < height; ++y) {
      if (TIFFReadScanline(tif, buffer.data(), y, 0) < 0) return kErrInvalidTiff;
      ConvertPixels(l, samples, buffer.data(), 0, width, rgb + y * rowBytes);
      if (!call.Progress(y, static_cast<int>(height))) return call.error();
    }
    return kErrNone;
  }
  std::uint32_t tileWidth = 0;
  std::uint32_t tileHeight = 0;
  TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
  TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
  if (tileWidth == 0 || tileHeight == 0) return kErrInvalidTiff;
  const std::uint64_t tileRowBytes = static_cast<std::uint64_t>(TIFFTileRowSize64(tif));
  const SampleBuffer buffer(TIFFTileSize64(tif));
  if (!buffer.ok()) return kErrNoMemory;
  if (tileRowBytes * 8 < static_cast<std::uint64_t>(tileWidth) * l.samples * l.bits ||
      buffer.size() < tileRowBytes * tileHeight) {
    return kErrInvalidTiff;
  }
  for (std::uint32_t top = 0; top < height; top += tileHeight) {
    for (std::uint32_t left = 0; left < width; left += tileWidth) {
      if (TIFFReadTile(tif, buffer.data(), left, top, 0, 0) < 0) return kErrInvalidTiff;
      const std::uint32_t rows = std::min(tileHeight, height - top);
      const std::uint32_t columns = std::min(tileWidth, width - left);
      for (std::uint32_t y = 0; y < rows; ++y) {
        // The tile's pixels are numbered from its own left edge.
        ConvertPixels(l, samples, buffer.data() + y * tileRowBytes, 0, columns,
                      rgb + (top + y) * rowBytes + static_cast<std::size_t>(left) * 3);
      }
    }
    if (!call.Progress(top, static_cast<int>(height))) return call.error();
  }
  return kErrNone;
}

std::string UnreadableTiffLayout(const char* path) {
  bool opened = false;
  const TiffHandle tif(OpenTiffFileForReading(path, &opened));
  if (!tif) return {};
  const Layout l = LayoutOf(tif.get());
  char reason[1024];
  if (SampleReaderTakes(l) || TIFFRGBAImageOK(tif.get(), reason) != 0) return {};
  std::string text =
      std::to_string(l.bits) + "-bit" + FormatName(l.format) + " " + ColoursName(l) + " samples";
  if (l.planar == PLANARCONFIG_SEPARATE) text += " in separate planes";
  return text;
}
