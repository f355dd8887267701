// Pens and brushes: the outline and fill a context draws shapes with.
#pragma once

#include <QImage>
#include <memory>

#include "platform/colour_types.h"
#include "platform/graphics/graphics_object.h"

namespace platform {

// Pen styles (the low four bits of LogicalPen::style) and the end-cap and join
// bits above them.
inline constexpr int kPenSolid = 0;
inline constexpr int kPenDash = 1;
inline constexpr int kPenDot = 2;
inline constexpr int kPenDashDot = 3;
inline constexpr int kPenDashDotDot = 4;
inline constexpr int kPenNull = 5;
inline constexpr int kPenInsideFrame = 6;
inline constexpr int kPenStyleMask = 0x000F;
inline constexpr int kPenEndCapSquare = 0x0100;
inline constexpr int kPenEndCapFlat = 0x0200;
inline constexpr int kPenEndCapMask = 0x0F00;
inline constexpr int kPenJoinBevel = 0x1000;
inline constexpr int kPenJoinMiter = 0x2000;
inline constexpr int kPenJoinMask = 0xF000;

struct LogicalPen {
  int style = kPenSolid;
  int width = 0;  // logical units; 0 is one device pixel
  COLORREF colour = 0;
};

enum class BrushStyle {
  kSolid,
  kNull,
  kHatched,
  kPattern,  // `pattern` tiles the area
};

// Hatch styles of hatched brushes.
inline constexpr int kHatchHorizontal = 0;
inline constexpr int kHatchVertical = 1;
inline constexpr int kHatchForwardDiagonal = 2;
inline constexpr int kHatchBackwardDiagonal = 3;
inline constexpr int kHatchCross = 4;
inline constexpr int kHatchDiagonalCross = 5;

struct LogicalBrush {
  BrushStyle style = BrushStyle::kSolid;
  COLORREF colour = 0xFFFFFF;
  int hatch = kHatchHorizontal;
  QImage pattern;  // RGB32, for kPattern
};

class Brush : public GraphicsObject {
 public:
  // Null when creation fails.
  [[nodiscard]] static std::unique_ptr<Brush> CreateSolid(COLORREF colour);
  [[nodiscard]] static std::unique_ptr<Brush> Create(const LogicalBrush& description);
  ~Brush();

  [[nodiscard]] const LogicalBrush& description() const { return description_; }

 private:
  explicit Brush(LogicalBrush description);
  LogicalBrush description_;
};

}  // namespace platform
