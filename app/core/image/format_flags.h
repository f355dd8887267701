// Which image formats the slide show shows: the record the options dialog
// edits, and its packing into the stored setting.
#pragma once

#include <cstdint>

struct FormatFlags {
  // Each 0 or 1. The spare flag is set by no dialog and only carried through
  // storage.
  int gif = 1;
  int tif = 1;
  int pcx = 1;
  int png = 1;
  int bmp = 1;
  int jpg = 1;
  int spare = 0;
  int wmf = 1;
  int tga = 1;
  int krn = 1;
  int webp = 1;
  int heif = 1;
  int avif = 1;
  int jxl = 1;

  // Bit 0 spare, 1 JPG, 2 BMP, 3 PNG, 4 PCX, 5 TIF, 6 GIF, 7 WMF, 8 TGA, 9 KRN,
  // each set when the format is shown. The formats added later take the bits
  // above, set when the format is not shown, so that a setting stored before
  // they came shows them: 10 WebP, 11 HEIF, 12 AVIF, 13 JPEG XL.
  [[nodiscard]] std::int32_t Pack() const;
  // Bits above 13 are ignored.
  [[nodiscard]] static FormatFlags Unpack(std::int32_t bits);

  friend bool operator==(const FormatFlags&, const FormatFlags&) = default;
};
