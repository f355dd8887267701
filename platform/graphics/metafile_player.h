// Playback of old-style Windows metafiles: the 18-byte header and the records
// after it, played onto a device context. The player keeps its own table of
// pens, brushes, fonts, palettes and regions, maps the picture's logical
// frame onto the target rectangle, skips records it does not know by their
// size, and stops at the end record, at a record that runs past the data and
// at a record too short to be one (so a size of 0 can never loop).
#pragma once

#include <QRect>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/graphics/device_context.h"

namespace platform {

inline constexpr std::size_t kMetafileHeaderBytes = 18;

struct MetafileHeader {
  std::uint16_t type = 0;         // 1 in memory, 2 on disk
  std::uint16_t headerWords = 0;  // 9
  std::uint16_t version = 0;      // 0x0100 or 0x0300
  std::uint32_t sizeWords = 0;    // the whole metafile, in 16-bit words
  std::uint16_t objects = 0;      // entries of the object table
  std::uint32_t largestRecordWords = 0;
};

// The header fields of the first 18 bytes; null when there are fewer.
std::optional<MetafileHeader> ReadMetafileHeader(std::span<const std::uint8_t> data);

// True when `data` (starting at the header) is a metafile that can be played:
// type 1 or 2, a 9-word header, version 0x0100 or 0x0300, and a first record
// that is complete.
bool IsPlayableMetafile(std::span<const std::uint8_t> data);

// The picture's rectangle in its own logical units (the placeable header's box).
struct MetafileFrame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

enum class PlaybackEnd {
  kEndRecord,   // the end record was reached
  kEndOfData,   // the data ended between records
  kBadRecord,   // a record ran past the data or was too short to be one
  kNotPlayable  // IsPlayableMetafile is false; nothing was drawn
};

struct PlaybackReport {
  PlaybackEnd end = PlaybackEnd::kNotPlayable;
  std::size_t records = 0;  // records played, the end record included
};

// Plays the metafile into the device rectangle `target` of `dc`. The picture's
// frame is `frame` when given, else the window set by its first records, else
// the box its drawing covers; the frame fills the target. The context's state
// is as before when the call returns.
PlaybackReport PlayMetafile(DeviceContext& dc, std::span<const std::uint8_t> data,
                            const QRect& target, const std::optional<MetafileFrame>& frame);

}  // namespace platform
