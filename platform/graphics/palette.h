// Logical palettes: the colours a context asks a palette-based display for, the
// stock default palette of the 20 reserved colours, and nearest-colour look-up.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/colour_types.h"
#include "platform/graphics/graphics_object.h"

namespace platform {

struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t flags = 0;
};

class Palette : public GraphicsObject {
 public:
  // Largest number of entries a logical palette may have.
  static constexpr std::size_t kMaxEntries = 1024;

  // A palette of 1 to kMaxEntries colours; null when there are none or too many,
  // or when creation fails.
  [[nodiscard]] static std::unique_ptr<Palette> Create(std::span<const PaletteEntry> entries);

  // The stock palette every context starts with: the 20 reserved colours of a
  // palette display, in system order.
  static Palette* Default();

  ~Palette();

  [[nodiscard]] std::span<const PaletteEntry> entries() const { return entries_; }

  // Index of the entry closest to the colour (squared distance; the first of
  // equals wins).
  [[nodiscard]] int NearestIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;

 private:
  Palette(std::vector<PaletteEntry> entries, bool stock);
  std::vector<PaletteEntry> entries_;
};

// Index of the colour closest to (red, green, blue) among `entries`; 0 when empty.
int NearestPaletteIndex(std::span<const PaletteEntry> entries, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue);

}  // namespace platform
