#include "imagelib/codecs/tga/tga_header.h"

#include "platform/byte_order.h"

using byteorder::GetLE16;
using byteorder::PutLE16;

TgaHeader DecodeTgaHeader(const std::uint8_t* bytes) {
  TgaHeader h;
  h.idLength = bytes[0];
  h.colourMapType = bytes[1];
  h.imageType = bytes[2];
  h.colourMapFirst = GetLE16(bytes + 3);
  h.colourMapLength = GetLE16(bytes + 5);
  h.colourMapEntryBits = bytes[7];
  h.xOrigin = GetLE16(bytes + 8);
  h.yOrigin = GetLE16(bytes + 10);
  h.width = GetLE16(bytes + 12);
  h.height = GetLE16(bytes + 14);
  h.pixelBits = bytes[16];
  h.descriptor = bytes[17];
  return h;
}

void EncodeTgaHeader(const TgaHeader& h, std::uint8_t* bytes) {
  bytes[0] = h.idLength;
  bytes[1] = h.colourMapType;
  bytes[2] = h.imageType;
  PutLE16(bytes + 3, h.colourMapFirst);
  PutLE16(bytes + 5, h.colourMapLength);
  bytes[7] = h.colourMapEntryBits;
  PutLE16(bytes + 8, h.xOrigin);
  PutLE16(bytes + 10, h.yOrigin);
  PutLE16(bytes + 12, h.width);
  PutLE16(bytes + 14, h.height);
  bytes[16] = h.pixelBits;
  bytes[17] = h.descriptor;
}
