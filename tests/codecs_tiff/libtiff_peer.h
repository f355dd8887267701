// libtiff driven directly, as an independent party to the codec under test:
// it writes files with exactly the tags a test needs and reads back the tags
// and rows of what the writers produced.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tiffio.h>

namespace libtiffpeer {

// Keeps libtiff quiet while a test runs; its messages about the broken files
// of a test are expected.
inline void Silence() {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
}

struct EncodeOptions {
  int width = 1;
  int height = 1;
  int samples = 3;  // 1 grey, 3 RGB
  int orientation = ORIENTATION_TOPLEFT;
  std::optional<int> resolutionUnit;
  std::optional<float> xResolution;
  std::optional<float> yResolution;
  std::vector<std::uint8_t> rows;  // as stored, first stored row first
};

inline bool Encode(const std::string& path, const EncodeOptions& o) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (tif == nullptr) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(o.width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(o.height));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, o.samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, o.samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, o.orientation);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
  if (o.resolutionUnit) TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, *o.resolutionUnit);
  if (o.xResolution) TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(*o.xResolution));
  if (o.yResolution) TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(*o.yResolution));
  const std::size_t rowBytes = static_cast<std::size_t>(o.width) * o.samples;
  bool ok = true;
  std::vector<std::uint8_t> row(rowBytes);
  for (int y = 0; y < o.height && ok; ++y) {
    std::copy_n(o.rows.begin() + static_cast<std::ptrdiff_t>(y * rowBytes), rowBytes, row.begin());
    ok = TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) >= 0;
  }
  TIFFClose(tif);
  return ok;
}

struct Tags {
  std::uint32_t width = 0, length = 0, rowsPerStrip = 0, strips = 0;
  std::uint16_t orientation = 0, resolutionUnit = 0, compression = 0, samples = 0, bits = 0,
                planar = 0, photometric = 0;
  float xResolution = 0, yResolution = 0;
  std::string software;
  std::vector<std::uint16_t> red, green, blue;  // colour map, when there is one
  std::vector<std::vector<std::uint8_t>> rows;  // as stored; a row that fails is missing
  bool everyRowRead = false;
};

inline std::optional<Tags> Inspect(const std::string& path) {
  // "c": the strips as the file states them, not cut into smaller ones for reading.
  TIFF* tif = TIFFOpen(path.c_str(), "rc");
  if (tif == nullptr) return std::nullopt;
  Tags t;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &t.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &t.length);
  TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &t.rowsPerStrip);
  t.strips = TIFFNumberOfStrips(tif);
  TIFFGetField(tif, TIFFTAG_ORIENTATION, &t.orientation);
  TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &t.resolutionUnit);
  TIFFGetField(tif, TIFFTAG_XRESOLUTION, &t.xResolution);
  TIFFGetField(tif, TIFFTAG_YRESOLUTION, &t.yResolution);
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &t.compression);
  TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &t.samples);
  TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &t.bits);
  TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &t.planar);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &t.photometric);
  const char* software = nullptr;
  if (TIFFGetField(tif, TIFFTAG_SOFTWARE, &software) == 1 && software != nullptr) {
    t.software = software;
  }
  std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) == 1) {
    t.red.assign(red, red + 256);
    t.green.assign(green, green + 256);
    t.blue.assign(blue, blue + 256);
  }
  std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tif)));
  t.everyRowRead = true;
  for (std::uint32_t y = 0; y < t.length; ++y) {
    if (TIFFReadScanline(tif, row.data(), y, 0) < 0) {
      t.everyRowRead = false;
      break;
    }
    t.rows.push_back(row);
  }
  TIFFClose(tif);
  return t;
}

}  // namespace libtiffpeer
