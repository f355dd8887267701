/*
 * Checks the eight-byte header, finds the first directory and walks its entries once, filling in
 * the fields of the probe that the caller asked for. The byte order found in the header is fixed
 * in a Directory, which decodes every later number and fetches values stored outside their entry.
 * A header or directory that cannot be read ends the walk early, with the probe as it was passed
 * in.
 */
#include "imagelib/codecs/tiff/tiff_probe.h"

#include <algorithm>
#include <optional>

#include "platform/byte_order.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kTagBitsPerSample = 258;
constexpr std::uint32_t kTagExtraSamples = 338;
constexpr std::uint32_t kTagIccProfile = 34675;
constexpr std::size_t kEntryBytes = 12;

class Directory {
 public:
  Directory(ProbeSource& source, bool little) : source_(source), little_(little) {}

  [[nodiscard]] std::uint32_t U16(const std::uint8_t* p) const {
    return little_ ? byteorder::GetLE16(p) : byteorder::GetBE16(p);
  }
  [[nodiscard]] std::uint32_t U32(const std::uint8_t* p) const {
    return little_ ? byteorder::GetLE32(p) : byteorder::GetBE32(p);
  }
  // The first short of an entry's values: in the entry when `count` shorts
  // fit its four bytes, else at the offset it holds; none past the end.
  [[nodiscard]] std::optional<std::uint32_t> FirstShort(const std::uint8_t* entry,
                                                        std::uint32_t count) const {
    // A short sits at the start of the four-byte field in either byte order. Three BitsPerSample
    // values take six bytes, so for RGB the field holds an offset instead.
    if (count <= 2) return U16(entry + 8);
    Bytes value;
    if (!source_.Read(U32(entry + 8), 2, value)) return std::nullopt;
    return U16(value.data());
  }
  // The bytes of an entry of one-byte values (UNDEFINED or BYTE).
  [[nodiscard]] Bytes ByteValues(const std::uint8_t* entry) const {
    const std::uint32_t kind = U16(entry + 2);
    if (kind != 7 && kind != 1) return {};
    const std::size_t length = U32(entry + 4);
    // The length comes from the file, so it is bounded before anything of that size is read.
    if (length == 0 || length > kMostIccProfileBytes) return {};
    if (length <= 4) return Bytes(entry + 8, entry + 8 + length);
    Bytes values;
    if (!source_.Read(U32(entry + 8), length, values)) return {};
    return values;
  }

 private:
  ProbeSource& source_;
  bool little_;
};

}  // namespace

void ProbeTiff(ProbeSource& source, ProbeFor what, ImageProbe& probe) {
  Bytes head;
  if (!source.Read(0, 8, head)) return;
  const bool little = head[0] == 'I' && head[1] == 'I';
  const bool big = head[0] == 'M' && head[1] == 'M';
  if (!little && !big) return;
  const Directory directory(source, little);
  // BigTIFF carries 43 here and is turned away: its offsets and entries are wider than those read
  // below.
  if (directory.U16(&head[2]) != 42) return;
  const std::size_t ifd = directory.U32(&head[4]);
  Bytes count;
  if (ifd < 8 || !source.Read(ifd, 2, count)) return;
  // The entries that lie within the file.
  const std::size_t entries =
      std::min<std::size_t>(directory.U16(count.data()), (source.size() - ifd - 2) / kEntryBytes);
  // With 62 bytes left after the count, 62 / 12 allows 5 entries, whatever the count claims.
  Bytes table;
  if (!source.Read(ifd + 2, entries * kEntryBytes, table)) return;
  bool profileSeen = false;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::uint8_t* entry = &table[i * kEntryBytes];
    const std::uint32_t tag = directory.U16(entry);
    const std::uint32_t values = directory.U32(entry + 4);
    if (Wants(what, ProbeFor::kSamples)) {
      // ExtraSamples: 1 and 2 are alpha (0 is a sample of no stated meaning).
      if (tag == kTagExtraSamples && values > 0) {
        if (const auto extra = directory.FirstShort(entry, values)) {
          probe.transparency = *extra == 1 || *extra == 2;
        }
      }
      if (tag == kTagBitsPerSample) {
        // The first sample's depth stands for all of them.
        if (const auto bits = directory.FirstShort(entry, values)) probe.sixteenBit = *bits == 16;
      }
    }
    if (Wants(what, ProbeFor::kColour) && tag == kTagIccProfile && !profileSeen) {
      // Set before the bytes are fetched, so a first profile that proves unusable still keeps a
      // later duplicate out.
      profileSeen = true;
      probe.colourProfile = directory.ByteValues(entry);
    }
  }
}
