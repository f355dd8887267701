/*
 * Builds brushes from a description; Create first asks the fault hooks whether this call must
 * fail, and then returns null.
 */
#include "platform/graphics/drawing_tools.h"

#include "platform/graphics/graphics_faults.h"

namespace platform {

Brush::Brush(LogicalBrush description)
    : GraphicsObject(false), description_(std::move(description)) {}

Brush::~Brush() = default;

std::unique_ptr<Brush> Brush::CreateSolid(COLORREF colour) {
  LogicalBrush description;
  description.style = BrushStyle::kSolid;
  // The top byte is dropped, so 0x01123456 is stored as 0x123456.
  description.colour = colour & 0xFFFFFF;
  return Create(description);
}

std::unique_ptr<Brush> Brush::Create(const LogicalBrush& description) {
  if (graphics_internal::ShouldFail(GraphicsCall::kCreateBrush)) return nullptr;
  return std::unique_ptr<Brush>(new Brush(description));
}

}  // namespace platform
