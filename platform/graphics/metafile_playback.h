// The player of metafile records onto a device context: its table of the
// objects the records make (pens, brushes, fonts, palettes, regions) and what
// each kind of record does, which metafile_record_table.cpp holds.
#pragma once

#include <QRegion>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/graphics/device_context.h"
#include "platform/graphics/metafile_player.h"
#include "platform/graphics/metafile_record_walk.h"

namespace platform::metafile {

// More objects than any real picture creates; it bounds the object table.
inline constexpr std::size_t kMaxObjects = 65536;

struct PaletteObject {
  std::unique_ptr<Palette> palette;
};
struct RegionObject {
  QRegion region;  // logical
};
struct OtherObject {};

using Object =
    std::variant<LogicalPen, LogicalBrush, LogicalFont, PaletteObject, RegionObject, OtherObject>;

class Player {
 public:
  Player(DeviceContext& dc, std::size_t objects) : dc_(dc) {
    objects_.resize(std::clamp<std::size_t>(objects, 1, kMaxObjects));
  }

  // Plays records from `data` (past the header); returns how the records ended.
  PlaybackReport Run(std::span<const std::uint8_t> data, std::size_t start);

 private:
  void Play(std::uint16_t function, const Params& p);

  // Puts an object in the lowest free slot; objects beyond the table are dropped.
  void AddObject(Object object) {
    for (auto& slot : objects_) {
      if (!slot) {
        slot = std::move(object);
        return;
      }
    }
    if (objects_.size() < kMaxObjects) objects_.push_back(std::move(object));
  }

  Object* ObjectAt(unsigned index) {
    if (index >= objects_.size() || !objects_[index]) return nullptr;
    return &*objects_[index];
  }

  void SelectObject(unsigned index) {
    Object* object = ObjectAt(index);
    if (object == nullptr) return;
    if (auto* pen = std::get_if<LogicalPen>(object)) {
      dc_.SetPen(*pen);
    } else if (auto* brush = std::get_if<LogicalBrush>(object)) {
      dc_.SetBrush(*brush);
    } else if (auto* font = std::get_if<LogicalFont>(object)) {
      dc_.SetFontDescription(*font);
    } else if (auto* region = std::get_if<RegionObject>(object)) {
      SelectClip(&region->region);
    }
  }

  void DeleteObject(unsigned index) {
    if (index >= objects_.size() || !objects_[index]) return;
    if (auto* palette = std::get_if<PaletteObject>(&*objects_[index])) {
      // A palette that is still selected goes back to the default first.
      if (dc_.selectedPalette() == palette->palette.get()) {
        dc_.SelectPalette(Palette::Default(), false);
      }
    }
    objects_[index].reset();
  }

  void SelectClip(const QRegion* logical) {
    if (logical == nullptr) {
      dc_.SelectClipRegion(nullptr);
      return;
    }
    QRegion device;
    for (const QRect& r : *logical) {
      const QRectF d = QRectF(dc_.LogicalToDevice(QPointF(r.left(), r.top())),
                              dc_.LogicalToDevice(QPointF(r.right() + 1, r.bottom() + 1)))
                           .normalized();
      device += d.toAlignedRect();
    }
    dc_.SelectClipRegion(&device);
  }

  QRegion* RegionAt(unsigned index) {
    Object* object = ObjectAt(index);
    if (object == nullptr) return nullptr;
    auto* region = std::get_if<RegionObject>(object);
    return region != nullptr ? &region->region : nullptr;
  }

  std::vector<QPoint> Points(const Params& p, std::size_t at, std::size_t count) const {
    std::vector<QPoint> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
      points.emplace_back(p.s(at + 2 * i), p.s(at + 2 * i + 1));
    return points;
  }

  struct RecordType;
  static std::span<const RecordType> RecordTypes();

  // The records that take more than a few lines, in the shape of the table.
  static void ArcRecord(Player& self, std::uint16_t function, const Params& p);
  static void PolyRecord(Player& self, std::uint16_t function, const Params& p);
  static void PolyPolygonRecord(Player& self, std::uint16_t function, const Params& p);
  static void DibPatternBrushRecord(Player& self, std::uint16_t function, const Params& p);
  static void FontRecord(Player& self, std::uint16_t function, const Params& p);
  void DibRecord(std::uint16_t function, const Params& p);
  void OldBitmapRecord(std::uint16_t function, const Params& p);
  void TextOutRecord(const Params& p);
  void ExtTextOutRecord(const Params& p);
  void DrawText(int x, int y, unsigned options, const QRect* rect, std::string_view bytes,
                std::span<const std::int16_t> dx);

  DeviceContext& dc_;
  std::vector<std::optional<Object>> objects_;
  int depth_ = 0;  // states saved by the records
};

// A record type the player draws or keeps: its function, the parameter words
// it needs, and what it does. A record with fewer words is skipped, except
// that one which makes an object still takes a slot of the object table (as
// an empty object), so that the indices of later objects stay right.
}  // namespace platform::metafile
