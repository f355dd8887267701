/*
 * Converts between the 128 header bytes and PcxHeader one field at a time at fixed offsets, so
 * struct padding never reaches the file; both functions must keep the same offsets.
 */
#include "imagelib/codecs/pcx/pcx_header.h"

#include <cstring>

#include "platform/byte_order.h"

using byteorder::GetLE16;
using byteorder::PutLE16;

// Checks no value: ReadPCX's Decode tests manufacturer, version, layout and size afterwards.
PcxHeader DecodePcxHeader(const std::uint8_t* bytes) {
  PcxHeader h;
  h.manufacturer = bytes[0];
  h.version = bytes[1];
  h.encoding = bytes[2];
  h.bitsPerPixel = bytes[3];
  h.xMin = GetLE16(bytes + 4);
  h.yMin = GetLE16(bytes + 6);
  h.xMax = GetLE16(bytes + 8);
  h.yMax = GetLE16(bytes + 10);
  h.horizontalDpi = GetLE16(bytes + 12);
  h.verticalDpi = GetLE16(bytes + 14);
  // The 48 colour bytes fill offsets 16 to 63, so the next field starts at 64.
  std::memcpy(h.colorMap, bytes + 16, sizeof(h.colorMap));
  h.reserved = bytes[64];
  h.planes = bytes[65];
  h.bytesPerLine = GetLE16(bytes + 66);
  h.paletteInfo = GetLE16(bytes + 68);
  return h;
}

void EncodePcxHeader(const PcxHeader& h, std::uint8_t* bytes) {
  // Zeroes bytes 70 to 127, which no field below covers.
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
