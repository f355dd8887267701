/*
 * Finds the embedded colour profile of a file, or a PNG's white point and primaries, by walking
 * the file's headers. The parsers see the file only through a ReadAt, made by MemoryReader over
 * bytes already held or by FileReader over an open stream, so the Parse and Read functions share
 * the same code. A read outside the file returns false, which the parsers turn into an empty
 * result. Both readers refer to the caller's buffer or stream and must not outlive it.
 */
#include "app/core/image/icc_profile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

namespace {

using Bytes = std::vector<std::uint8_t>;

// No bounds check here: the caller must hold at least at + 2 bytes, and at + 4 for Big32.
std::uint32_t Big16(const Bytes& b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 8) | b[at + 1];
}

std::uint32_t Big32(const Bytes& b, std::size_t at) {
  return (Big16(b, at) << 16) | Big16(b, at + 2);
}

// Reads `size` bytes at `offset` into `out`; false past the end.
using ReadAt = std::function<bool(std::size_t offset, std::size_t size, Bytes& out)>;

// The file's segments are walked by their headers: only the profile's own
// segments are read whole.
Bytes FromJpeg(const ReadAt& read, std::size_t fileSize) {
  static constexpr char kTag[] = "ICC_PROFILE";  // with its terminating zero
  Bytes head;
  if (fileSize < 4 || !read(0, 2, head) || head[0] != 0xFF || head[1] != 0xD8) return {};
  // Keyed by sequence number, so the segments may come in any order in the file.
  std::map<int, Bytes> parts;
  int count = 0;
  std::size_t at = 2;
  std::size_t total = 0;
  while (at + 4 <= fileSize) {
    if (!read(at, 4, head)) return {};
    if (head[0] != 0xFF) return {};
    const std::uint8_t marker = head[1];
    // Fill bytes before a marker.
    if (marker == 0xFF) {
      // Moves on by one byte only, so that the last 0xFF of a run is read together with the marker
      // code after it.
      ++at;
      continue;
    }
    // The scan starts: no more header segments.
    if (marker == 0xDA || marker == 0xD9) break;
    // The length counts its own two bytes but not the marker's two. A segment at offset 2 with
    // length 16 has 14 bytes of body from offset 6, and the next marker is at 20.
    const std::size_t length = Big16(head, 2);
    if (length < 2 || at + 2 + length > fileSize) return {};
    const std::size_t body = at + 4;
    const std::size_t bodyLength = length - 2;
    Bytes segment;
    // The body must hold at least 14 bytes: the 12 of the tag, the sequence number and the number
    // of parts, which are read below without another check.
    if (marker == 0xE2 && bodyLength > sizeof kTag + 1) {
      if (!read(body, bodyLength, segment)) return {};
    }
    if (!segment.empty() && std::memcmp(segment.data(), kTag, sizeof kTag) == 0) {
      const int sequence = segment[sizeof kTag];
      const int parts_in_all = segment[sizeof kTag + 1];
      // Sequence numbers start at 1, and each segment must name the same number of parts as the
      // first.
      if (sequence == 0 || parts_in_all == 0 || (count != 0 && parts_in_all != count)) return {};
      count = parts_in_all;
      const std::size_t from = sizeof kTag + 2;
      total += bodyLength - from;
      if (total > kMostIccProfileBytes) return {};
      segment.erase(segment.begin(), segment.begin() + static_cast<std::ptrdiff_t>(from));
      parts[sequence] = std::move(segment);
    }
    at += 2 + length;
  }
  // The right number of parts does not prove the right numbers: with a count of 2, parts 1 and 3
  // pass this test, and the loop below then fails to find part 2.
  if (count == 0 || static_cast<int>(parts.size()) != count) return {};
  Bytes profile;
  for (int i = 1; i <= count; ++i) {
    auto it = parts.find(i);
    if (it == parts.end()) return {};
    profile.insert(profile.end(), it->second.begin(), it->second.end());
  }
  return profile;
}

// Unpacks a zlib stream and returns it only if its end was reached; a damaged, cut off or too
// large one gives nothing. The limit is tested after each chunk of 16 KiB, so the output passes it
// by one chunk at most before the work stops.
Bytes Inflate(const std::uint8_t* data, std::size_t size) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  Bytes out;
  std::array<std::uint8_t, 16384> chunk{};
  stream.next_in = const_cast<Bytef*>(data);
  // Fits, because FromPng refuses chunks above kMostPackedProfileBytes, which is 5 MiB.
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
    // The input is used up and zlib had room left to write, so nothing more can come. The result
    // is still Z_OK here, which the return below treats as a failure. A full output buffer goes
    // round again, as more may be waiting.
    if (stream.avail_in == 0 && result == Z_OK && stream.avail_out != 0) break;
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END ? out : Bytes{};
}

// Compressed, a profile of the largest size takes hardly more.
constexpr std::size_t kMostPackedProfileBytes = kMostIccProfileBytes + (1 << 20);

Bytes FromPng(const ReadAt& read, std::size_t fileSize) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes head;
  if (fileSize < 8 || !read(0, 8, head) || std::memcmp(head.data(), kSignature, 8) != 0) return {};
  std::size_t at = 8;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes is the
  // smallest. This test also keeps the subtraction in the length check below from wrapping.
  while (at + 12 <= fileSize) {
    if (!read(at, 8, head)) return {};
    const std::size_t length = Big32(head, 0);
    if (length > fileSize - at - 12) return {};
    const std::size_t body = at + 8;
    if (std::memcmp(&head[4], "iCCP", 4) == 0) {
      Bytes chunk;
      if (length > kMostPackedProfileBytes || !read(body, length, chunk)) return {};
      // A name of 1 to 79 characters, its zero, the method (0: deflate).
      const auto nameEnd = static_cast<std::size_t>(
          std::find(chunk.begin(), chunk.begin() + std::min<std::ptrdiff_t>(chunk.size(), 80), 0) -
          chunk.begin());
      // For the name "abc" nameEnd is 3, the method is at 4 and the packed data starts at 5.
      if (nameEnd == 0 || nameEnd + 2 > chunk.size() || chunk[nameEnd + 1] != 0) return {};
      return Inflate(chunk.data() + nameEnd + 2, chunk.size() - (nameEnd + 2));
    }
    // The profile comes before the image data or not at all.
    if (std::memcmp(&head[4], "IDAT", 4) == 0 || std::memcmp(&head[4], "IEND", 4) == 0) {
      return {};
    }
    at = body + length + 4;
  }
  return {};
}

// Looks only in the first image directory. The two lambdas read numbers in the byte order that the
// first two bytes, "II" or "MM", declare.
Bytes FromTiff(const ReadAt& read) {
  Bytes head;
  if (!read(0, 8, head)) return {};
  const bool little = head[0] == 'I' && head[1] == 'I';
  const bool big = head[0] == 'M' && head[1] == 'M';
  if (!little && !big) return {};
  const auto u16 = [little](const Bytes& b, std::size_t at) -> std::uint32_t {
    return little ? (b[at] | (static_cast<std::uint32_t>(b[at + 1]) << 8)) : Big16(b, at);
  };
  const auto u32 = [little, &u16](const Bytes& b, std::size_t at) -> std::uint32_t {
    return little ? (u16(b, at) | (u16(b, at + 2) << 16)) : Big32(b, at);
  };
  if (u16(head, 2) != 42) return {};
  const std::size_t ifd = u32(head, 4);
  Bytes count;
  // An offset below 8 would point into the file header itself.
  if (ifd < 8 || !read(ifd, 2, count)) return {};
  const std::size_t entries = u16(count, 0);
  Bytes table;
  // Each entry takes 12 bytes: tag, type, count and value. The entry count has 16 bits, so the
  // table stays below 1 MiB.
  if (!read(ifd + 2, entries * 12, table)) return {};
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = i * 12;
    if (u16(table, entry) != 34675) continue;
    // UNDEFINED or BYTE, one byte a value.
    const std::uint32_t kind = u16(table, entry + 2);
    if (kind != 7 && kind != 1) return {};
    const std::size_t length = u32(table, entry + 4);
    if (length == 0 || length > kMostIccProfileBytes) return {};
    // Values of up to 4 bytes are stored in the entry itself, where longer ones have their offset.
    if (length <= 4) {
      return Bytes(table.begin() + static_cast<std::ptrdiff_t>(entry + 8),
                   table.begin() + static_cast<std::ptrdiff_t>(entry + 8 + length));
    }
    Bytes profile;
    if (!read(u32(table, entry + 8), length, profile)) return {};
    return profile;
  }
  return {};
}

// Needs no file size: a read past the end fails and ends the walk with no result.
std::optional<PngChromaticities> ChromaticitiesFromPng(const ReadAt& read) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // More header chunks than this are no real file.
  constexpr int kMostChunks = 100000;
  Bytes head;
  if (!read(0, 8, head) || std::memcmp(head.data(), kSignature, 8) != 0) return std::nullopt;
  // Held until the image data or the end chunk, because an iCCP or sRGB chunk after cHRM still
  // cancels it.
  std::optional<PngChromaticities> found;
  std::size_t at = 8;
  for (int chunks = 0; chunks < kMostChunks; ++chunks) {
    if (!read(at, 8, head)) return std::nullopt;
    const std::size_t length = Big32(head, 0);
    const auto is = [&head](const char* type) { return std::memcmp(&head[4], type, 4) == 0; };
    if (is("IDAT") || is("IEND")) return found;
    if (is("iCCP") || is("sRGB")) return std::nullopt;
    if (is("cHRM")) {
      Bytes body;
      if (length != 32 || !read(at + 8, 32, body)) return std::nullopt;
      double v[8];
      for (int i = 0; i < 8; ++i) {
        // Stored as whole numbers of 1/100000, so 31270 becomes 0.3127. Odd places hold the y
        // values.
        v[i] = Big32(body, static_cast<std::size_t>(i) * 4) / 100000.0;
        // x and y of a colour lie within 0 to 1; y is divided by.
        if (v[i] > 1.0 || (i % 2 == 1 && v[i] <= 0.0)) return std::nullopt;
      }
      found = PngChromaticities{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    }
    at += 12 + length;
  }
  return std::nullopt;
}

ReadAt MemoryReader(const Bytes& file) {
  return [&file](std::size_t offset, std::size_t size, Bytes& out) {
    // Compares by subtraction, since offset + size could overflow; the offset test must come first
    // or the difference would wrap.
    if (offset > file.size() || size > file.size() - offset) return false;
    out.assign(file.begin() + static_cast<std::ptrdiff_t>(offset),
               file.begin() + static_cast<std::ptrdiff_t>(offset + size));
    return true;
  };
}

// A failed tellg gives -1, which becomes size 0, so the reads that follow fail. The stream is left
// at its end, which does no harm as FileReader seeks before each read.
std::size_t SizeOf(std::ifstream& in) {
  in.seekg(0, std::ios::end);
  return static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
}

// Reads only the pieces asked for, so the file is never held whole.
ReadAt FileReader(std::ifstream& in, std::size_t fileSize) {
  return [&in, fileSize](std::size_t offset, std::size_t size, Bytes& out) {
    if (offset > fileSize || size > fileSize - offset) return false;
    out.resize(size);
    // A short read leaves the stream in a failed state, in which the seek would fail too.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
  };
}

Bytes ProfileOf(ImageTypeCode type, const ReadAt& read, std::size_t fileSize) {
  switch (type) {
    case kImageTypeJpeg: return FromJpeg(read, fileSize);
    case kImageTypePng: return FromPng(read, fileSize);
    case kImageTypeTiff: return FromTiff(read);
    case kImageTypeUnknown:
    case kImageTypeKrn:
    case kImageTypeBmp:
    case kImageTypePcx:
    case kImageTypeGif:
    case kImageTypeTga:
    case kImageTypeMetafile: return {};
  }
  // Types without a case above end here, also with no profile.
  return {};
}

}  // namespace

std::vector<std::uint8_t> ParseIccProfile(const std::vector<std::uint8_t>& file,
                                          ImageTypeCode type) {
  return ProfileOf(type, MemoryReader(file), file.size());
}

std::vector<std::uint8_t> ReadIccProfile(const std::string& path, ImageTypeCode type) {
  // Other types hold no profile this code can find, so their files are not even opened.
  if (type != kImageTypeJpeg && type != kImageTypePng && type != kImageTypeTiff) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::size_t fileSize = SizeOf(in);
  return ProfileOf(type, FileReader(in, fileSize), fileSize);
}

std::optional<PngChromaticities> ParsePngChromaticities(const std::vector<std::uint8_t>& file) {
  return ChromaticitiesFromPng(MemoryReader(file));
}

std::optional<PngChromaticities> ReadPngChromaticities(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return ChromaticitiesFromPng(FileReader(in, SizeOf(in)));
}
