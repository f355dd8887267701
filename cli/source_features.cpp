/*
 * Finds out from the first bytes of an image file whether it carries transparency or 16-bit
 * samples, and words the result for people or for JSON. FeaturesOf picks a parser by image type;
 * each parser loads a limited head of the file and checks offsets against the bytes it got. A file
 * that cannot be opened or is too short reports neither feature, so no error comes out of here.
 */
#include "cli/source_features.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace cli {
namespace {

// The first `count` bytes of the file, fewer when it is shorter.
std::vector<std::uint8_t> Head(const std::string& path, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) return {};
  // Cut to what was really read, since the parsers take the size as the limit for their offsets.
  bytes.resize(std::fread(bytes.data(), 1, count, file));
  std::fclose(file);
  return bytes;
}

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

// The colour type and depth of IHDR, and a tRNS chunk before the image data.
SourceFeatures Png(const std::string& path) {
  SourceFeatures f;
  const std::vector<std::uint8_t> b = Head(path, 1 << 16);
  // The 8-byte signature and the whole IHDR chunk: 4 length, 4 type, 13 data and 4 checksum bytes.
  // Depth is at 24 and colour type at 25, after width and height; types 4 and 6 have an alpha
  // channel.
  if (b.size() < 33) return f;
  f.sixteenBit = b[24] == 16;
  f.transparency = b[25] == 4 || b[25] == 6;
  for (std::size_t at = 8; at + 8 <= b.size();) {
    const std::uint32_t length = Be32(&b[at]);
    const std::uint8_t* type = &b[at + 4];
    if (type[0] == 't' && type[1] == 'R' && type[2] == 'N' && type[3] == 'S') {
      f.transparency = true;
      break;
    }
    if (type[0] == 'I' && type[1] == 'D' && type[2] == 'A' && type[3] == 'T') break;
    if (length > b.size()) break;
    // The length counts only the data, so 12 more bytes cover length, type and checksum. IHDR with
    // 13 data bytes leads from 8 to 33.
    at += 12 + static_cast<std::size_t>(length);
  }
  return f;
}

// A graphic control extension with its transparency flag, before the first image.
SourceFeatures Gif(const std::string& path) {
  SourceFeatures f;
  const std::vector<std::uint8_t> b = Head(path, 1 << 16);
  if (b.size() < 13) return f;
  std::size_t at = 13;
  // Skips the global colour table, 3 bytes for each of 2^(n+1) colours: n = 7 gives 256 colours
  // and 768 bytes, so the blocks start at 781.
  if ((b[10] & 0x80) != 0) at += 3 * (std::size_t{2} << (b[10] & 7));
  while (at + 2 < b.size() && b[at] == 0x21) {
    if (b[at + 1] == 0xF9 && at + 3 < b.size()) {
      // The flags follow the introducer, the label and the block size; bit 0 says that a
      // transparent colour is set.
      f.transparency = (b[at + 3] & 1) != 0;
      return f;
    }
    at += 2;  // the extension's sub-blocks
    while (at < b.size() && b[at] != 0) at += 1 + static_cast<std::size_t>(b[at]);
    // Steps over the zero byte that ends the sub-blocks, on to the next block.
    ++at;
  }
  return f;
}

// Alpha bits in the image descriptor of a 32-bit file.
SourceFeatures Tga(const std::string& path) {
  SourceFeatures f;
  const std::vector<std::uint8_t> b = Head(path, 18);
  if (b.size() < 18) return f;
  f.transparency = b[16] == 32 && (b[17] & 0x0F) != 0;
  return f;
}

// A 32-bit file with an alpha mask (version 4 and 5 headers), or 64 bits.
SourceFeatures Bmp(const std::string& path) {
  SourceFeatures f;
  // The 14-byte file header and 56 bytes of the info header, just enough to reach the alpha mask
  // at 66 to 69. Shorter files still pass for their bit depth, hence the separate size test below.
  const std::vector<std::uint8_t> b = Head(path, 14 + 56);
  if (b.size() < 30) return f;
  const std::uint32_t header = Le32(&b[14]);
  const std::uint16_t bits = Le16(&b[28]);
  f.sixteenBit = bits == 64;
  f.transparency =
      bits == 64 || (bits == 32 && header >= 56 && b.size() >= 70 && Le32(&b[66]) != 0);
  return f;
}

// BitsPerSample and ExtraSamples of the first directory.
SourceFeatures Tiff(const std::string& path) {
  SourceFeatures f;
  const std::vector<std::uint8_t> b = Head(path, 1 << 16);
  if (b.size() < 8) return f;
  // "II" marks little-endian and "MM" big-endian; u16 and u32 follow this choice. They check no
  // bounds, so each use needs its own test first.
  const bool little = b[0] == 'I';
  auto u16 = [&](std::size_t at) -> std::uint32_t {
    return little ? Le16(&b[at]) : static_cast<std::uint32_t>((b[at] << 8) | b[at + 1]);
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t { return little ? Le32(&b[at]) : Be32(&b[at]); };
  const std::size_t ifd = u32(4);
  if (ifd + 2 > b.size()) return f;
  const std::uint32_t entries = u16(ifd);
  for (std::uint32_t i = 0; i < entries; ++i) {
    // Entries of 12 bytes follow the 2-byte count: with the directory at 8, they start at 10, 22,
    // 34 and so on.
    const std::size_t entry = ifd + 2 + 12 * static_cast<std::size_t>(i);
    if (entry + 12 > b.size()) break;
    const std::uint32_t tag = u16(entry);
    const std::uint32_t count = u32(entry + 4);
    // ExtraSamples: 1 and 2 are alpha (0 is a sample of no stated meaning).
    if (tag == 338 && count > 0) {
      // Up to two shorts fit into the entry's own 4-byte value field; more are stored elsewhere
      // and the field holds their offset. Only the first value is looked at.
      const std::size_t value = count <= 2 ? entry + 8 : u32(entry + 8);
      if (value + 2 <= b.size()) f.transparency = u16(value) == 1 || u16(value) == 2;
    }
    if (tag == 258) {  // BitsPerSample, shorts
      const std::size_t value = count <= 2 ? entry + 8 : u32(entry + 8);
      if (value + 2 <= b.size()) f.sixteenBit = u16(value) == 16;
    }
  }
  return f;
}

}  // namespace

SourceFeatures FeaturesOf(const std::string& path, ImageTypeCode type) {
  switch (type) {
    case kImageTypePng: return Png(path);
    case kImageTypeGif: return Gif(path);
    case kImageTypeTga: return Tga(path);
    case kImageTypeBmp: return Bmp(path);
    case kImageTypeTiff: return Tiff(path);
    case kImageTypeKrn:
    case kImageTypeJpeg:
    case kImageTypePcx:
    case kImageTypeMetafile:
    case kImageTypeUnknown: break;
  }
  return {};
}

std::string DroppedNote(const SourceFeatures& features) {
  std::string what;
  if (features.transparency && features.sixteenBit) {
    what = "its transparency and its 16-bit samples are";
  } else if (features.transparency) {
    what = "its transparency is";
  } else if (features.sixteenBit) {
    what = "its 16-bit samples are";
  } else {
    return {};
  }
  return what + " not kept (a KRN file holds 8-bit red, green and blue only)";
}

// The comma is added only when both are present; with nothing dropped the result is an empty
// array, [].
std::string DroppedJson(const SourceFeatures& features) {
  std::string json = "[";
  if (features.transparency) json += "\"transparency\"";
  if (features.sixteenBit) json += std::string(features.transparency ? "," : "") + "\"16-bit\"";
  return json + "]";
}

}  // namespace cli
