#include "imagelib/codecs/tga/tga_header.h"

#include "platform/byte_order.h"

using byteorder::GetLE16;
using byteorder::PutLE16;

TgaHeader DecodeTgaHeader(const std::uint8_t* bytes) {
  TgaHeader h;
  h.idLength = bytes[0];
  h.colorMapType = bytes[1];
  h.imageType = bytes[2];
  h.colorMapFirst = GetLE16(bytes + 3);
  h.colorMapLength = GetLE16(bytes + 5);
  h.colorMapEntryBits = bytes[7];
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
  bytes[1] = h.colorMapType;
  bytes[2] = h.imageType;
  PutLE16(bytes + 3, h.colorMapFirst);
  PutLE16(bytes + 5, h.colorMapLength);
  bytes[7] = h.colorMapEntryBits;
  PutLE16(bytes + 8, h.xOrigin);
  PutLE16(bytes + 10, h.yOrigin);
  PutLE16(bytes + 12, h.width);
  PutLE16(bytes + 14, h.height);
  bytes[16] = h.pixelBits;
  bytes[17] = h.descriptor;
}
