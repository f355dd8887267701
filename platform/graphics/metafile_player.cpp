/*
 * Plays a metafile onto a device context by settling a source frame, mapping it to the target and
 * then walking the records. PlayMetafile takes the caller's frame, else the one WindowFromRecords
 * finds, else the bounds measured by a trial playback. The frame becomes both window and viewport,
 * while the scaling to the target sits in the playback transform. Run hands records to Play, which
 * changes the same context, so the setup has to come before it and the restore after it.
 */
#include "platform/graphics/metafile_player.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/byte_order.h"
#include "platform/graphics/metafile_playback.h"
#include "platform/graphics/metafile_record_walk.h"
#include "platform/graphics/metafile_records.h"

namespace platform {
namespace metafile {

PlaybackReport Player::Run(std::span<const std::uint8_t> data, std::size_t start) {
  return WalkRecords(data, start, [this](const Record& record) {
    Play(record.function, record.params);
    return true;
  });
}

}  // namespace metafile

namespace {

using byteorder::GetLE16;
using byteorder::GetLE32;
using metafile::Player;

// A later origin replaces an earlier one, but the first usable extent is kept. An origin without
// an extent gives no frame, since it has no size.
std::optional<MetafileFrame> WindowFromRecords(std::span<const std::uint8_t> data,
                                               std::size_t start) {
  std::optional<QPoint> org;
  std::optional<QPoint> ext;
  metafile::WalkRecords(data, start, [&org, &ext](const metafile::Record& record) {
    const std::uint16_t function = record.function;
    const metafile::Params& p = record.params;
    if (function == wmf::kSetWindowOrg && p.has(2)) {
      org = QPoint(p.s(1), p.s(0));
    } else if (function == wmf::kSetWindowExt && p.has(2) && p.s(0) != 0 && p.s(1) != 0) {
      // Extents with a zero side do not get here, because PlayMetafile divides by the frame's
      // width and height.
      if (!ext) ext = QPoint(p.s(1), p.s(0));
    } else {
      // Drawing records end the search; state records go on.
      const bool draws =
          function == wmf::kLineTo || function == wmf::kPolygon || function == wmf::kPolyline ||
          function == wmf::kPolyPolygon || function == wmf::kRectangle ||
          function == wmf::kEllipse || function == wmf::kRoundRect || function == wmf::kArc ||
          function == wmf::kPie || function == wmf::kChord || function == wmf::kTextOut ||
          function == wmf::kExtTextOut || function == wmf::kSetPixel || function == wmf::kPatBlt ||
          function == wmf::kDibBitBlt || function == wmf::kDibStretchBlt ||
          function == wmf::kStretchDib || function == wmf::kSetDibToDev;
      if (draws) return false;
    }
    return true;
  });
  if (!ext) return std::nullopt;
  const QPoint o = org.value_or(QPoint(0, 0));
  // Origin (10, 20) with extent (100, -50) gives left 10, top 20, right 110, bottom -30, so a
  // negative extent survives as a reversed frame.
  return MetafileFrame{o.x(), o.y(), o.x() + ext->x(), o.y() + ext->y()};
}

}  // namespace

std::optional<MetafileHeader> ReadMetafileHeader(std::span<const std::uint8_t> data) {
  if (data.size() < kMetafileHeaderBytes) return std::nullopt;
  MetafileHeader h;
  h.type = GetLE16(data.data());
  h.headerWords = GetLE16(data.data() + 2);
  h.version = GetLE16(data.data() + 4);
  h.sizeWords = GetLE32(data.data() + 6);
  h.objects = GetLE16(data.data() + 10);
  h.largestRecordWords = GetLE32(data.data() + 12);
  return h;
}

bool IsPlayableMetafile(std::span<const std::uint8_t> data) {
  const std::optional<MetafileHeader> h = ReadMetafileHeader(data);
  if (!h) return false;
  if (h->type != 1 && h->type != 2) return false;
  if (h->headerWords != 9) return false;
  if (h->version != 0x0100 && h->version != 0x0300) return false;
  // The header length is 9 words by now, so this offset of 18 bytes equals the start that
  // PlayMetafile computes as 9 * 2.
  return metafile::RecordAt(data, kMetafileHeaderBytes).has_value();
}

PlaybackReport PlayMetafile(DeviceContext& dc, std::span<const std::uint8_t> data,
                            const QRect& target, const std::optional<MetafileFrame>& given) {
  PlaybackReport report;
  if (!IsPlayableMetafile(data)) return report;
  const MetafileHeader header = *ReadMetafileHeader(data);
  const std::size_t start = static_cast<std::size_t>(header.headerWords) * 2;

  std::optional<MetafileFrame> frame = given;
  if (frame && (frame->left == frame->right || frame->top == frame->bottom)) frame.reset();
  if (!frame) frame = WindowFromRecords(data, start);

  const int base = dc.Save();
  // The playback transform is not part of the saved state.
  const QTransform previousPlayback = dc.playbackTransform();

  // Window and viewport get the same rectangle, so the logical mapping starts out as one to one
  // and the transform alone does the placing. The attributes are reset as well, so the caller's
  // pen, brush or colours do not leak into the picture.
  auto setUp = [&dc](const MetafileFrame& f, const QTransform& transform) {
    dc.SetMapMode(MapMode::kAnisotropic);
    dc.SetWindowOrg(f.left, f.top);
    dc.SetWindowExt(f.right - f.left, f.bottom - f.top);
    dc.SetViewportOrg(f.left, f.top);
    dc.SetViewportExt(f.right - f.left, f.bottom - f.top);
    dc.SetPlaybackTransform(transform);
    dc.SetTextAlign(0);
    dc.SetBackgroundMode(BackgroundMode::kOpaque);
    dc.SetBackgroundColour(0xFFFFFF);
    dc.SetTextColour(0x000000);
    dc.SetPen(LogicalPen{});
    dc.SetBrush(LogicalBrush{});
    dc.SetFontDescription(LogicalFont{});
    dc.SetPolyFillMode(PolyFillMode::kAlternate);
    dc.SetMixMode(kMixCopyPen);
  };

  if (!frame) {
    // No window: the frame is the box that the drawing covers.
    setUp(MetafileFrame{0, 0, 1, 1}, QTransform());
    dc.BeginBoundsAccumulation();
    Player(dc, header.objects).Run(data, start);
    const std::optional<QRectF> bounds = dc.EndBoundsAccumulation();
    if (bounds && bounds->width() >= 1 && bounds->height() >= 1) {
      // toAlignedRect rounds outwards, so 0.4 to 9.6 becomes 0 to 10. The far edges are left +
      // width and top + height because QRect::right() and bottom() are one less.
      const QRect r = bounds->toAlignedRect();
      frame = MetafileFrame{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    } else {
      frame = MetafileFrame{0, 0, std::max(1, target.width()), std::max(1, target.height())};
    }
    // The trial run has changed the context, so it goes back to the saved state and saves again,
    // which leaves a level for the final Restore(base).
    if (base != 0) {
      dc.Restore(base);
      dc.Save();
    }
  }

  // Logical frame coordinates to the target rectangle, whichever way up the
  // frame is given.
  const double left = std::min(frame->left, frame->right);
  const double top = std::min(frame->top, frame->bottom);
  const double width = std::abs(static_cast<double>(frame->right) - frame->left);
  const double height = std::abs(static_cast<double>(frame->bottom) - frame->top);
  const MetafileFrame normal{static_cast<int>(left), static_cast<int>(top),
                             static_cast<int>(left + width), static_cast<int>(top + height)};
  QTransform placement;
  // QTransform applies the last call first: shift to the origin, scale, then move. With a frame 0
  // to 1000 wide and a target 200 wide at x 50, x 500 becomes 100 and then 150.
  placement.translate(target.left(), target.top());
  placement.scale(target.width() / width, target.height() / height);
  placement.translate(-left, -top);
  setUp(normal, placement);
  // A frame given the other way up is a window with a negative extent.
  if (frame->right < frame->left || frame->bottom < frame->top) {
    // The viewport stays the normalised one from setUp, so the picture is mirrored. With top 100
    // and bottom 0, logical y 100 lands on viewport y 0 and y 0 on 100.
    dc.SetWindowOrg(frame->left, frame->top);
    dc.SetWindowExt(frame->right - frame->left, frame->bottom - frame->top);
  }
  report = Player(dc, header.objects).Run(data, start);
  if (base != 0) dc.Restore(base);
  dc.SetPlaybackTransform(previousPlayback);
  return report;
}

}  // namespace platform
