/*
 * Walks a JPEG's segments from the start of the file towards the scan and picks out the colour
 * profile and the EXIF block. ProbeJpeg runs a separate walk for each of the two that is asked
 * for, and a request for samples alone changes nothing. A broken segment header met on the way
 * makes a walk return nothing, even if profile parts were already collected.
 */
#include "imagelib/codecs/jpeg/jpeg_probe.h"

#include <cstring>
#include <map>

#include "platform/byte_order.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The file's segments are walked by their headers: only the profile's own
// segments are read whole.
Bytes ColourProfile(ProbeSource& source) {
  static constexpr char kTag[] = "ICC_PROFILE";  // with its terminating zero
  const std::size_t fileSize = source.size();
  Bytes head;
  if (fileSize < 4 || !source.Read(0, 2, head) || head[0] != 0xFF || head[1] != 0xD8) return {};
  std::map<int, Bytes> parts;
  int count = 0;
  std::size_t at = 2;
  std::size_t total = 0;
  while (at + 4 <= fileSize) {
    if (!source.Read(at, 4, head)) return {};
    if (head[0] != 0xFF) return {};
    const std::uint8_t marker = head[1];
    // Fill bytes before a marker.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    // The scan starts: no more header segments.
    if (marker == 0xDA || marker == 0xD9) break;
    const std::size_t length = byteorder::GetBE16(&head[2]);
    // The length counts its own two bytes but not the marker's: for 16, the body is 14 bytes at at
    // + 4 and the next segment starts at at + 18.
    if (length < 2 || at + 2 + length > fileSize) return {};
    const std::size_t body = at + 4;
    const std::size_t bodyLength = length - 2;
    Bytes segment;
    // The tag takes 12 bytes and the part's number and the count one each, so at least 14 are
    // needed before those two can be read.
    if (marker == 0xE2 && bodyLength > sizeof kTag + 1) {
      if (!source.Read(body, bodyLength, segment)) return {};
    }
    if (!segment.empty() && std::memcmp(segment.data(), kTag, sizeof kTag) == 0) {
      const int sequence = segment[sizeof kTag];
      const int partsInAll = segment[sizeof kTag + 1];
      // Parts are numbered from 1, and each one must state the same count.
      if (sequence == 0 || partsInAll == 0 || (count != 0 && partsInAll != count)) return {};
      count = partsInAll;
      const std::size_t from = sizeof kTag + 2;
      total += bodyLength - from;
      if (total > kMostIccProfileBytes) return {};
      segment.erase(segment.begin(), segment.begin() + static_cast<std::ptrdiff_t>(from));
      // A repeated number replaces the earlier part, though `total` has counted both.
      parts[sequence] = std::move(segment);
    }
    at += 2 + length;
  }
  if (count == 0 || static_cast<int>(parts.size()) != count) return {};
  Bytes profile;
  for (int i = 1; i <= count; ++i) {
    auto it = parts.find(i);
    // The right number of parts does not prove the right numbers: parts 1 and 3 of a stated 2 pass
    // the size check but fail here at 2.
    if (it == parts.end()) return {};
    profile.insert(profile.end(), it->second.begin(), it->second.end());
  }
  return profile;
}

// The first APP1 segment that starts with "Exif" and two zero bytes, without
// them; the walk stops at the scan.
Bytes ExifBlock(ProbeSource& source) {
  static constexpr std::uint8_t kExifTag[6] = {'E', 'x', 'i', 'f', 0, 0};
  const std::size_t fileSize = source.size();
  Bytes head;
  if (fileSize < 4 || !source.Read(0, 2, head) || head[0] != 0xFF || head[1] != 0xD8) return {};
  std::size_t at = 2;
  while (at + 4 <= fileSize) {
    if (!source.Read(at, 4, head) || head[0] != 0xFF) return {};
    const std::uint8_t marker = head[1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return {};
    const std::size_t length = byteorder::GetBE16(&head[2]);
    if (length < 2 || at + 2 + length > fileSize) return {};
    if (marker == 0xE1 && length - 2 > sizeof kExifTag) {
      Bytes segment;
      if (!source.Read(at + 4, length - 2, segment)) return {};
      // APP1 is used for other data too, such as XMP, so a segment without the tag is passed over
      // and the walk goes on.
      if (std::memcmp(segment.data(), kExifTag, sizeof kExifTag) == 0) {
        segment.erase(segment.begin(), segment.begin() + sizeof kExifTag);
        return segment;
      }
    }
    at += 2 + length;
  }
  return {};
}

}  // namespace

void ProbeJpeg(ProbeSource& source, ProbeFor what, ImageProbe& probe) {
  if (Wants(what, ProbeFor::kColour)) probe.colourProfile = ColourProfile(source);
  if (Wants(what, ProbeFor::kExif)) probe.exif = ExifBlock(source);
}
