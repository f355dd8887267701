// The device context: a QPainter on a target (the bitmap selected into a memory
// context, a widget while it paints, a printer page), with the context's pixels
// per inch, depth and raster capabilities, its selected bitmap, palette and
// font, its pen and brush, its text and background state, its mapping from
// logical to device coordinates and its clipping region.
//
// Contexts come from three places:
//   DeviceContext::Screen()            the display (no surface of its own)
//   DeviceContext::CreateMemory(ref)   draws into the bitmap selected into it
//   DeviceContext::ForPainter(p, d)    wraps a painter that is already active
// The third is how the viewer draws: in its paint event it wraps the widget's
// painter, when printing the printer's, e.g.
//   QPainter painter(this);
//   auto dc = platform::DeviceContext::ForPainter(
//       painter, {platform::DeviceKind::kWindow, width(), height(), 96, 96, 32,
//                 platform::kTrueColourRasterCaps});
//   DrawImage(dc.get(), ...);
// and for a printer without stretching support passes rasterCaps without
// RC_STRETCHDIB. Device coordinates of such a context are the painter's
// coordinates as the caller left them; the painter's state is saved when the
// context is made and restored when it goes.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/colour_types.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/drawing_tools.h"
#include "platform/graphics/font.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/raster_caps.h"

class QPainter;

namespace platform {

enum class MapMode {
  kText = 1,       // one logical unit is one device pixel, y down
  kLoMetric = 2,   // 0.1 mm, y up
  kHiMetric = 3,   // 0.01 mm, y up
  kLoEnglish = 4,  // 0.01 inch, y up
  kHiEnglish = 5,  // 0.001 inch, y up
  kTwips = 6,      // 1/1440 inch, y up
  kIsotropic = 7,  // window and viewport extents, equal scales on both axes
  kAnisotropic = 8,
};

enum class BackgroundMode { kTransparent = 1, kOpaque = 2 };
enum class PolyFillMode { kAlternate = 1, kWinding = 2 };

// Text alignment flags.
inline constexpr unsigned kAlignUpdateCp = 0x01;
inline constexpr unsigned kAlignRight = 0x02;
inline constexpr unsigned kAlignCenter = 0x06;
inline constexpr unsigned kAlignHorizontalMask = 0x06;
inline constexpr unsigned kAlignBottom = 0x08;
inline constexpr unsigned kAlignBaseline = 0x18;
inline constexpr unsigned kAlignVerticalMask = 0x18;

// Options of extended text output.
inline constexpr unsigned kTextOptionOpaque = 0x02;
inline constexpr unsigned kTextOptionClipped = 0x04;

// Mixing of pens and brushes with what is already there (1 black ... 16 white).
inline constexpr int kMixCopyPen = 13;

// Stretch modes; kStretchHalftone smooths, the others take the nearest pixel.
inline constexpr int kStretchBlackOnWhite = 1;
inline constexpr int kStretchHalftone = 4;

// Raster operations of block transfers (source, destination, pattern).
inline constexpr std::uint32_t kRopSourceCopy = 0x00CC0020;
inline constexpr std::uint32_t kRopSourcePaint = 0x00EE0086;
inline constexpr std::uint32_t kRopSourceAnd = 0x008800C6;
inline constexpr std::uint32_t kRopSourceInvert = 0x00660046;
inline constexpr std::uint32_t kRopNotSourceCopy = 0x00330008;
inline constexpr std::uint32_t kRopPatternCopy = 0x00F00021;
inline constexpr std::uint32_t kRopPatternInvert = 0x005A0049;
inline constexpr std::uint32_t kRopDestinationInvert = 0x00550009;
inline constexpr std::uint32_t kRopBlackness = 0x00000042;
inline constexpr std::uint32_t kRopWhiteness = 0x00FF0062;

struct DeviceDescription {
  DeviceKind kind = DeviceKind::kWindow;
  int width = 0;  // device pixels
  int height = 0;
  int dpiX = 96;
  int dpiY = 96;
  int bitsPerPixel = 32;
  unsigned rasterCaps = kTrueColourRasterCaps;
};

class DeviceContext {
 public:
  // The screen context, described by CurrentDisplay(); null when it cannot be
  // obtained.
  [[nodiscard]] static std::unique_ptr<DeviceContext> Screen();

  // A memory context compatible with `reference` (the screen when null): the
  // same pixels per inch, depth and capabilities. It holds the stock 1 x 1
  // monochrome bitmap until another is selected. Null when creation fails.
  [[nodiscard]] static std::unique_ptr<DeviceContext> CreateMemory(const DeviceContext* reference);

  // Wraps a painter that is active on a widget, printer or image for as long as
  // the context lives (see the top of this file).
  [[nodiscard]] static std::unique_ptr<DeviceContext> ForPainter(
      QPainter& painter, const DeviceDescription& description);

  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  ~DeviceContext();

  [[nodiscard]] DeviceKind kind() const { return kind_; }
  [[nodiscard]] int dpiX() const { return dpiX_; }
  [[nodiscard]] int dpiY() const { return dpiY_; }
  [[nodiscard]] int bitsPerPixel() const { return bitsPerPixel_; }
  [[nodiscard]] unsigned rasterCaps() const { return rasterCaps_; }
  [[nodiscard]] bool hasCaps(unsigned caps) const { return (rasterCaps_ & caps) == caps; }
  // Changes what the context reports, so tests can stand in for devices.
  void setRasterCaps(unsigned caps) { rasterCaps_ = caps; }
  // Pixels of the drawing surface (the selected bitmap of a memory context).
  [[nodiscard]] QSize deviceSize() const;

  // ---- selected objects -------------------------------------------------
  // Memory contexts only. Returns the bitmap selected before, or null when the
  // bitmap is refused: not a memory context, a null bitmap, a bitmap selected
  // into another context, a colour bitmap of a depth other than the context's,
  // or a failed selection. Pixels drawn are in the bitmap when it is selected
  // out again (or read through ReadSurface).
  Bitmap* SelectBitmap(Bitmap* bitmap);
  [[nodiscard]] Bitmap* selectedBitmap() const { return bitmap_; }

  // Returns the palette selected before (null for a null palette). The palette
  // takes effect when it is realised.
  Palette* SelectPalette(Palette* palette, bool forceBackground);
  [[nodiscard]] Palette* selectedPalette() const { return state_.palette; }
  // Maps the selected palette into the system palette of a palette display;
  // returns the number of entries mapped (0 on other devices).
  int RealizePalette();

  // Returns the font selected before, or null when the selection fails.
  Font* SelectFont(Font* font);
  [[nodiscard]] Font* selectedFont() const { return state_.fontObject; }
  // Selects a font by description (metafile playback keeps its own objects).
  void SetFontDescription(const LogicalFont& font);
  [[nodiscard]] const LogicalFont& fontDescription() const { return state_.font; }

  void SetPen(const LogicalPen& pen) { state_.pen = pen; }
  [[nodiscard]] const LogicalPen& pen() const { return state_.pen; }
  void SetBrush(const LogicalBrush& brush) { state_.brush = brush; }
  [[nodiscard]] const LogicalBrush& brush() const { return state_.brush; }

  // ---- attributes (each returns the previous value) -----------------------
  COLORREF SetTextColour(COLORREF colour);
  COLORREF SetBackgroundColour(COLORREF colour);
  BackgroundMode SetBackgroundMode(BackgroundMode mode);
  unsigned SetTextAlign(unsigned align);
  int SetTextCharacterExtra(int extra);
  PolyFillMode SetPolyFillMode(PolyFillMode mode);
  int SetMixMode(int mix);  // 1 to 16; others are ignored
  int SetStretchMode(int mode);
  [[nodiscard]] COLORREF textColour() const { return state_.textColour; }
  [[nodiscard]] COLORREF backgroundColour() const { return state_.bkColour; }
  [[nodiscard]] BackgroundMode backgroundMode() const { return state_.bkMode; }
  [[nodiscard]] unsigned textAlign() const { return state_.textAlign; }
  [[nodiscard]] int stretchMode() const { return state_.stretchMode; }

  // ---- mapping ------------------------------------------------------------
  MapMode SetMapMode(MapMode mode);
  [[nodiscard]] MapMode mapMode() const { return state_.mapMode; }
  void SetWindowOrg(int x, int y);
  void SetWindowExt(int x, int y);  // zero extents are ignored
  void SetViewportOrg(int x, int y);
  void SetViewportExt(int x, int y);
  void OffsetWindowOrg(int dx, int dy);
  void OffsetViewportOrg(int dx, int dy);
  void ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
  void ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
  // A transform applied after the window-to-viewport mapping; metafile
  // playback uses it to place the picture in its rectangle.
  void SetPlaybackTransform(const QTransform& transform) { playback_ = transform; }
  [[nodiscard]] const QTransform& playbackTransform() const { return playback_; }

  [[nodiscard]] QPointF LogicalToDevice(QPointF point) const;
  [[nodiscard]] QPointF DeviceToLogical(QPointF point) const;
  // Converts points in place, rounding; false when the mapping cannot be inverted.
  bool DeviceToLogical(QPoint* points, int count) const;
  // Device pixels per logical unit along each axis (absolute values).
  [[nodiscard]] double ScaleX() const;
  [[nodiscard]] double ScaleY() const;

  // ---- saved states -------------------------------------------------------
  // Returns the new depth, or 0 when too many states are saved.
  int Save();
  // A negative level counts back from the newest state; a positive one names
  // a depth returned by Save. False when there is no such state.
  bool Restore(int level);

  // ---- clipping (rectangles in logical coordinates) -----------------------
  void IntersectClipRect(int left, int top, int right, int bottom);
  void ExcludeClipRect(int left, int top, int right, int bottom);
  void OffsetClipRegion(int dx, int dy);
  // Replaces the clipping region (device coordinates); null removes it.
  void SelectClipRegion(const QRegion* deviceRegion);
  [[nodiscard]] const std::optional<QRegion>& clipRegion() const { return state_.clip; }

  // ---- drawing (logical coordinates; false when nothing can be drawn) -----
  void MoveTo(int x, int y);
  bool LineTo(int x, int y);
  bool Polyline(std::span<const QPoint> points);
  bool Polygon(std::span<const QPoint> points);
  bool PolyPolygon(std::span<const std::vector<QPoint>> polygons);
  bool Rectangle(int left, int top, int right, int bottom);
  bool RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
  bool Ellipse(int left, int top, int right, int bottom);
  bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  bool Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  bool SetPixel(int x, int y, COLORREF colour);
  // Fills [left, right) x [top, bottom) with the brush; no outline.
  bool FillRect(const QRect& rect, const LogicalBrush& brush);
  bool FillRect(const QRect& rect, const Brush& brush);
  // The rectangle at (x, y) of width x height with the selected brush and a
  // raster operation that uses no source.
  bool PatternBlit(int x, int y, int width, int height, std::uint32_t rop);
  // Regions are in logical coordinates.
  bool FillRegion(const QRegion& region, const LogicalBrush& brush);
  bool FrameRegion(const QRegion& region, const LogicalBrush& brush, int width, int height);
  bool InvertRegion(const QRegion& region);

  // ---- text (UTF-8) ---------------------------------------------------------
  // Width and height of one line in the selected font, in logical units.
  [[nodiscard]] QSize MeasureText(std::string_view text);
  bool TextOut(int x, int y, std::string_view text);
  // `rect` (logical) is filled with the background colour for
  // kTextOptionOpaque and clips for kTextOptionClipped; `advances` gives the
  // logical distance from each character to the next.
  bool ExtTextOut(int x, int y, unsigned options, const QRect* rect, std::string_view text,
                  std::span<const int> advances);

  // ---- bounds ---------------------------------------------------------------
  // While accumulating, drawing calls paint nothing and only grow the device
  // rectangle they would touch.
  void BeginBoundsAccumulation();
  [[nodiscard]] std::optional<QRectF> EndBoundsAccumulation();

  // ---- pixels ---------------------------------------------------------------
  // The device pixels of the rectangle as RGB32 (clipped to the surface, the
  // rest black), or a null image when the context has no readable surface.
  [[nodiscard]] QImage ReadSurface(const QRect& deviceRect);
  // Puts `image` (RGB32) onto the device rectangle `target`, scaled when the
  // sizes differ (smoothly when `smooth`), combined by the raster operation
  // with the selected brush and what is there, within the clipping region.
  // False when the context has no surface to draw on.
  bool PutImage(const QRectF& target, const QImage& image, std::uint32_t rop, bool smooth);
  // The same for the part `sourceRect` of `image` (within it).
  bool PutImage(const QRectF& target, const QImage& image, const QRect& sourceRect,
                std::uint32_t rop, bool smooth);
  // The surface itself, once drawing on it is finished, when its pixels can be
  // painted from as they stand (an RGB888 or RGB32 bitmap of a memory context),
  // so that a copy need not be read out first; null otherwise.
  [[nodiscard]] const QImage* PaintableSurface();

  // Copies what was painted into the selected bitmap (memory contexts whose
  // bitmap cannot be painted directly).
  void FlushToBitmap();

  // The system palette index a colour takes when it is drawn into an 8-bit
  // bitmap through this context: the closest colour of the realised palette,
  // or of the reserved colours when none is realised.
  [[nodiscard]] std::uint8_t SystemIndexFor(QRgb colour) const;

 private:
  friend class GraphicsObject;
  struct State {
    LogicalPen pen;
    LogicalBrush brush;
    LogicalFont font;
    Font* fontObject = nullptr;
    Palette* palette = nullptr;
    std::vector<std::uint8_t> paletteMapping;  // logical index to system index once realised
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    BackgroundMode bkMode = BackgroundMode::kOpaque;
    unsigned textAlign = 0;
    int charExtra = 0;
    PolyFillMode fillMode = PolyFillMode::kAlternate;
    int mix = kMixCopyPen;
    int stretchMode = kStretchBlackOnWhite;
    MapMode mapMode = MapMode::kText;
    QPoint windowOrg{0, 0};
    QPoint windowExt{1, 1};
    QPoint viewportOrg{0, 0};
    QPoint viewportExt{1, 1};
    QPointF position;             // current position, logical
    std::optional<QRegion> clip;  // device coordinates
  };

  DeviceContext(DeviceKind kind, int dpiX, int dpiY, int bitsPerPixel, unsigned caps);
  void ObjectDestroyed(GraphicsObject* object);
  // Registers this context with an object it selects, so either side can go first.
  void Hold(GraphicsObject* object);

  // Painting machinery (device_drawing.cpp).
  enum class ArcKind { kArc, kPie, kChord };
  QPainter* BeginPaint();
  void EndPaint();
  [[nodiscard]] bool HasSurface() const;
  [[nodiscard]] QRect SurfaceRect() const;
  // The painter, set up with the clipping region, for one drawing call; null
  // when there is nothing to draw on.
  QPainter* Prepare();
  [[nodiscard]] QPen MakePen() const;
  [[nodiscard]] QBrush MakeBrush(const LogicalBrush& brush) const;
  // Sets the painter up for the pen and brush mix mode; false when the mix
  // leaves the destination as it is.
  bool ApplyMix(QPainter& painter, QColor* overrideColour) const;
  void DrawShape(const QPainterPath& fillPath, const QPainterPath& outlinePath, bool fill);
  [[nodiscard]] QPointF Map(int x, int y) const;
  [[nodiscard]] QRectF MapRect(int left, int top, int right, int bottom) const;
  [[nodiscard]] QRegion MapRegion(const QRegion& logical) const;
  void Accumulate(const QRectF& deviceRect);
  bool DrawArcShape(ArcKind kind, int left, int top, int right, int bottom, int xStart, int yStart,
                    int xEnd, int yEnd);
  bool DrawText(QPointF origin, unsigned options, const QRect* rect, std::string_view text,
                std::span<const int> advances, bool updateCurrentPosition);
  void StoreShadow();
  // Combines `source` (RGB32, the size of `deviceRect`, or null) with the
  // selected brush and the pixels of `deviceRect` by a raster operation.
  bool MixPixels(const QRect& deviceRect, const QImage* source, std::uint32_t rop);
  // A raster operation without source on a device rectangle.
  bool BlitWithoutSource(const QRectF& box, std::uint32_t rop);

  void MappingScales(double& sx, double& sy) const;
  struct TextScales {
    double x = 1;          // glyph units per logical unit along the baseline
    double y = 1;          // glyph units per logical unit across it
    double playbackY = 1;  // device pixels per glyph unit
    double stretch = 1;    // the playback transform's horizontal stretch
  };
  [[nodiscard]] TextScales TextScalesNow() const;

  DeviceKind kind_;
  int dpiX_;
  int dpiY_;
  int bitsPerPixel_;
  unsigned rasterCaps_;

  Bitmap* bitmap_ = nullptr;  // memory contexts
  QImage shadow_;             // RGB32 working copy for 1- and 8-bit bitmaps
  bool shadowDirty_ = false;
  QPainter* external_ = nullptr;
  QSize externalSize_;
  std::unique_ptr<QPainter> ownPainter_;

  State state_;
  std::vector<State> saved_;
  std::vector<GraphicsObject*> held_;
  QTransform playback_;
  std::optional<QRectF> bounds_;
  bool accumulating_ = false;
};

}  // namespace platform
