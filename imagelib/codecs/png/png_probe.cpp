#include "imagelib/codecs/png/png_probe.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/byte_order.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using byteorder::GetBE32;

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsType(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// The colour type and depth of IHDR, and a tRNS chunk before the image data,
// from the file's first 64 KiB.
void ProbeSamples(ProbeSource& source, ImageProbe& probe) {
  const Bytes b = source.Head(1 << 16);
  if (b.size() < 33) return;
  probe.sixteenBit = b[24] == 16;
  probe.transparency = b[25] == 4 || b[25] == 6;
  for (std::size_t at = 8; at + 8 <= b.size();) {
    const std::uint32_t length = GetBE32(&b[at]);
    const std::uint8_t* type = &b[at + 4];
    if (IsType(type, "tRNS")) {
      probe.transparency = true;
      break;
    }
    if (IsType(type, "IDAT")) break;
    if (length > b.size()) break;
    at += 12 + static_cast<std::size_t>(length);
  }
}

// A zlib stream inflated by zlib; empty when it is damaged, cut short or
// inflates past the largest profile.
Bytes InflateProfile(const std::uint8_t* data, std::size_t size) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  Bytes out;
  std::array<std::uint8_t, 16384> chunk{};
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) break;
    out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
    if (out.size() > kMostIccProfileBytes) {
      result = Z_MEM_ERROR;
      break;
    }
    // All input taken and room left over: the stream is cut short.
    if (stream.avail_in == 0 && result == Z_OK && stream.avail_out != 0) break;
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END ? out : Bytes{};
}

// Compressed, a profile of the largest size takes hardly more.
constexpr std::size_t kMostPackedProfileBytes = kMostIccProfileBytes + (1 << 20);

// The iCCP chunk before the image data, inflated.
Bytes ColourProfile(ProbeSource& source) {
  const std::size_t fileSize = source.size();
  Bytes head;
  if (fileSize < 8 || !source.Read(0, 8, head) || std::memcmp(head.data(), kSignature, 8) != 0) {
    return {};
  }
  std::size_t at = 8;
  while (at + 12 <= fileSize) {
    if (!source.Read(at, 8, head)) return {};
    const std::size_t length = GetBE32(head.data());
    if (length > fileSize - at - 12) return {};
    const std::size_t body = at + 8;
    if (IsType(&head[4], "iCCP")) {
      Bytes chunk;
      if (length > kMostPackedProfileBytes || !source.Read(body, length, chunk)) return {};
      // A name of 1 to 79 characters, its zero, the method (0: deflate).
      const auto nameEnd = static_cast<std::size_t>(
          std::find(chunk.begin(), chunk.begin() + std::min<std::ptrdiff_t>(chunk.size(), 80), 0) -
          chunk.begin());
      if (nameEnd == 0 || nameEnd + 2 > chunk.size() || chunk[nameEnd + 1] != 0) return {};
      return InflateProfile(chunk.data() + nameEnd + 2, chunk.size() - (nameEnd + 2));
    }
    // The profile comes before the image data or not at all.
    if (IsType(&head[4], "IDAT") || IsType(&head[4], "IEND")) return {};
    at = body + length + 4;
  }
  return {};
}

std::optional<PngChromaticities> Chromaticities(ProbeSource& source) {
  // More header chunks than this are no real file.
  constexpr int kMostChunks = 100000;
  Bytes head;
  if (!source.Read(0, 8, head) || std::memcmp(head.data(), kSignature, 8) != 0) {
    return std::nullopt;
  }
  std::optional<PngChromaticities> found;
  std::size_t at = 8;
  for (int chunks = 0; chunks < kMostChunks; ++chunks) {
    if (!source.Read(at, 8, head)) return std::nullopt;
    const std::size_t length = GetBE32(head.data());
    const std::uint8_t* type = &head[4];
    if (IsType(type, "IDAT") || IsType(type, "IEND")) return found;
    if (IsType(type, "iCCP") || IsType(type, "sRGB")) return std::nullopt;
    if (IsType(type, "cHRM")) {
      Bytes body;
      if (length != 32 || !source.Read(at + 8, 32, body)) return std::nullopt;
      double v[8];
      for (std::size_t i = 0; i < 8; ++i) {
        v[i] = GetBE32(&body[4 * i]) / 100000.0;
        // x and y of a colour lie within 0 to 1; y is divided by.
        if (v[i] > 1.0 || (i % 2 == 1 && v[i] <= 0.0)) return std::nullopt;
      }
      found = PngChromaticities{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    }
    at += 12 + length;
  }
  return std::nullopt;
}

// The eXIf chunk's body, before the image data or after it.
Bytes ExifBlock(ProbeSource& source) {
  constexpr int kMostChunks = 100000;
  const std::size_t fileSize = source.size();
  Bytes head;
  if (fileSize < 8 || !source.Read(0, 8, head) || std::memcmp(head.data(), kSignature, 8) != 0) {
    return {};
  }
  std::size_t at = 8;
  for (int chunks = 0; chunks < kMostChunks && at + 12 <= fileSize; ++chunks) {
    if (!source.Read(at, 8, head)) return {};
    const std::size_t length = GetBE32(head.data());
    if (length > fileSize - at - 12 || IsType(&head[4], "IEND")) return {};
    if (IsType(&head[4], "eXIf")) {
      Bytes body;
      if (length > kMostExifBytes || !source.Read(at + 8, length, body)) return {};
      return body;
    }
    at += 12 + length;
  }
  return {};
}

}  // namespace

void ProbePng(ProbeSource& source, ProbeFor what, ImageProbe& probe) {
  if (Wants(what, ProbeFor::kSamples)) ProbeSamples(source, probe);
  if (Wants(what, ProbeFor::kColour)) {
    probe.colourProfile = ColourProfile(source);
    // A profile comes in an iCCP chunk, which rules the primaries out.
    if (probe.colourProfile.empty()) probe.chromaticities = Chromaticities(source);
  }
  if (Wants(what, ProbeFor::kExif)) probe.exif = ExifBlock(source);
}
