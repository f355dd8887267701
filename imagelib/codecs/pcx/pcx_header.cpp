#include "imagelib/codecs/pcx/pcx_header.h"

#include <cstring>

namespace {

std::uint16_t LE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void PutLE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

PcxHeader DecodePcxHeader(const std::uint8_t* bytes) {
  PcxHeader h;
  h.manufacturer = bytes[0];
  h.version = bytes[1];
  h.encoding = bytes[2];
  h.bitsPerPixel = bytes[3];
  h.xMin = LE16(bytes + 4);
  h.yMin = LE16(bytes + 6);
  h.xMax = LE16(bytes + 8);
  h.yMax = LE16(bytes + 10);
  h.horizontalDpi = LE16(bytes + 12);
  h.verticalDpi = LE16(bytes + 14);
  std::memcpy(h.colorMap, bytes + 16, sizeof(h.colorMap));
  h.reserved = bytes[64];
  h.planes = bytes[65];
  h.bytesPerLine = LE16(bytes + 66);
  h.paletteInfo = LE16(bytes + 68);
  return h;
}

void EncodePcxHeader(const PcxHeader& h, std::uint8_t* bytes) {
  std::memset(bytes, 0, kPcxHeaderBytes);
  bytes[0] = h.manufacturer;
  bytes[1] = h.version;
  bytes[2] = h.encoding;
  bytes[3] = h.bitsPerPixel;
  PutLE16(bytes + 4, h.xMin);
  PutLE16(bytes + 6, h.yMin);
  PutLE16(bytes + 8, h.xMax);
  PutLE16(bytes + 10, h.yMax);
  PutLE16(bytes + 12, h.horizontalDpi);
  PutLE16(bytes + 14, h.verticalDpi);
  std::memcpy(bytes + 16, h.colorMap, sizeof(h.colorMap));
  bytes[64] = h.reserved;
  bytes[65] = h.planes;
  PutLE16(bytes + 66, h.bytesPerLine);
  PutLE16(bytes + 68, h.paletteInfo);
}
